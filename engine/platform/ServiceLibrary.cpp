/*
 * Runs the local backends for the dependency check, deep links and push messaging on one
 * process-wide state behind one mutex. An incoming link goes to the registered handler or waits in
 * a queue until SetHandler supplies one, while a push message without a handler is logged and
 * dropped. Handlers are called only after the lock is released: std::mutex is not recursive, so a
 * handler calling back into these classes would otherwise lock it twice. They run on the thread
 * that made the call.
 */
#include "engine/platform/ServiceLibrary.h"

#include "engine/core/Log.h"

#include <cctype>
#include <mutex>
#include <random>
#include <vector>

namespace engine {

namespace {

struct ServiceState {
    std::mutex mutex;
    std::optional<DependencyStatus> forcedStatus;
    ServiceApp app;
    DeepLinks::Handler linkHandler;
    std::vector<std::string> waitingLinks;
    PushMessaging::TokenHandler tokenHandler;
    PushMessaging::MessageHandler messageHandler;
    std::string token;
};

ServiceState& State() {
    static ServiceState state;
    return state;
}

std::string NewToken() {
    // Not the game's random numbers: a token must not change what a seed replays.
    std::random_device device;
    const char* digits = "0123456789abcdef";
    std::string token;
    // 32 digits of four bits each make 128 bits. The device's range is a multiple of 16, so the
    // remainder favours no digit.
    for (int i = 0; i < 32; ++i) {
        token += digits[device() % 16];
    }
    return token;
}

std::string Lower(std::string text) {
    for (char& c : text) {
        // tolower accepts only values an unsigned char can hold, or EOF; a plain char above 127
        // may be negative, hence the cast.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

} // namespace

// The switch has no default label, so a compiler can warn when a new status lacks a case. The last
// return also covers values outside the enum.
const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
    case DependencyStatus::Available:
        return "Available";
    case DependencyStatus::UnavailableDisabled:
        return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
        return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
        return "UnavailableMissing";
    case DependencyStatus::UnavailableOther:
        break;
    }
    return "UnavailableOther";
}

DependencyStatus ServiceLibrary::CheckDependencies() {
    std::lock_guard lock(State().mutex);
    // The local backends need nothing beyond this program.
    return State().forcedStatus.value_or(DependencyStatus::Available);
}

ServiceApp* ServiceLibrary::DefaultApp() {
    return &State().app;
}

void ServiceLibrary::SetStatusForTesting(std::optional<DependencyStatus> status) {
    std::lock_guard lock(State().mutex);
    State().forcedStatus = status;
}

DeepLink DeepLink::Parse(const std::string& text) {
    DeepLink link;
    link.originalString = text;
    std::size_t colon = text.find(':');
    bool schemed =
        colon != std::string::npos && colon > 0 && std::isalpha(static_cast<unsigned char>(text[0]));
    for (std::size_t i = 0; schemed && i < colon; ++i) {
        char c = text[i];
        schemed = std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
    }
    if (!schemed) {
        return link;
    }
    link.scheme = Lower(text.substr(0, colon));
    std::string rest = text.substr(colon + 1);
    // The fragment is cut off before the query because it may hold a '?' itself: in "a#b?c" the
    // fragment is "#b?c" and the query stays empty.
    if (std::size_t hash = rest.find('#'); hash != std::string::npos) {
        link.fragment = rest.substr(hash);
        rest.resize(hash);
    }
    if (std::size_t question = rest.find('?'); question != std::string::npos) {
        link.query = rest.substr(question);
        rest.resize(question);
    }
    std::string authority;
    bool hierarchical = rest.rfind("//", 0) == 0;
    if (hierarchical) {
        // The search starts behind the two leading slashes. An authority with no slash after it
        // gets the path "/".
        std::size_t slash = rest.find('/', 2);
        authority = Lower(rest.substr(2, slash == std::string::npos ? std::string::npos : slash - 2));
        rest = slash == std::string::npos ? "/" : rest.substr(slash);
    }
    link.absolutePath = rest;
    link.absoluteUri =
        link.scheme + ":" + (hierarchical ? "//" + authority : "") + rest + link.query + link.fragment;
    return link;
}

void DeepLinks::Receive(const std::string& text) {
    Handler handler;
    {
        std::lock_guard lock(State().mutex);
        if (!State().linkHandler) {
            State().waitingLinks.push_back(text);
            return;
        }
        handler = State().linkHandler;
    }
    handler(DeepLink::Parse(text));
}

void DeepLinks::SetHandler(Handler handler) {
    std::vector<std::string> waiting;
    {
        std::lock_guard lock(State().mutex);
        State().linkHandler = handler;
        // A null handler leaves the queue alone, so the links go on waiting for the next real one.
        if (handler) {
            waiting.swap(State().waitingLinks);
        }
    }
    for (const std::string& text : waiting) {
        handler(DeepLink::Parse(text));
    }
}

bool DeepLinks::hasHandler() {
    std::lock_guard lock(State().mutex);
    return static_cast<bool>(State().linkHandler);
}

void DeepLinks::Reset() {
    std::lock_guard lock(State().mutex);
    State().linkHandler = nullptr;
    State().waitingLinks.clear();
}

void PushMessaging::SetTokenHandler(TokenHandler handler) {
    std::string token;
    {
        std::lock_guard lock(State().mutex);
        State().tokenHandler = handler;
        // The first registration issues the token, even with a null handler. Reset keeps it, so
        // later handlers in the same run receive the same one.
        if (State().token.empty()) {
            State().token = NewToken();
            Log::Message("push messaging: the local service issued a registration token");
        }
        token = State().token;
    }
    if (handler) {
        handler(token);
    }
}

void PushMessaging::SetMessageHandler(MessageHandler handler) {
    std::lock_guard lock(State().mutex);
    State().messageHandler = std::move(handler);
}

bool PushMessaging::hasTokenHandler() {
    std::lock_guard lock(State().mutex);
    return static_cast<bool>(State().tokenHandler);
}

bool PushMessaging::hasMessageHandler() {
    std::lock_guard lock(State().mutex);
    return static_cast<bool>(State().messageHandler);
}

void PushMessaging::Deliver(const std::string& from, const std::string& body) {
    MessageHandler handler;
    {
        std::lock_guard lock(State().mutex);
        handler = State().messageHandler;
    }
    Log::Message("push messaging: a message from " + from);
    if (handler) {
        handler(from, body);
    }
}

void PushMessaging::Reset() {
    std::lock_guard lock(State().mutex);
    State().tokenHandler = nullptr;
    State().messageHandler = nullptr;
}

} // namespace engine
