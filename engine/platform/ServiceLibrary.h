#pragma once

// The external services a phone build starts through its service SDK (analytics, push messaging, deep
// links). The desktop's backends are local: they need no network and keep nothing outside the state folder.

#include <functional>
#include <optional>
#include <string>

namespace engine {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailableOther
};

/// The name of a status, as the log shows it.
const char* DependencyStatusName(DependencyStatus status);

/// The service library's default application.
struct ServiceApp {
    std::string name = "[DEFAULT]";
};

class ServiceLibrary {
public:
    /// Checks what the services need. Runs on the caller's thread and may take a while: call it from a
    /// worker thread.
    static DependencyStatus CheckDependencies();
    /// The default application; valid for the whole run.
    static ServiceApp* DefaultApp();

    /// Makes every following check report this status (tests); nothing restores the real check.
    static void SetStatusForTesting(std::optional<DependencyStatus> status);
};

/// A link that opened the game, split as the deep-link handler reports it.
struct DeepLink {
    std::string originalString;
    std::string absolutePath;
    std::string absoluteUri;
    /// With its "#", or empty.
    std::string fragment;
    /// With its "?", or empty.
    std::string query;
    std::string scheme;

    /// Splits a URI; a text without a scheme keeps only its original string.
    static DeepLink Parse(const std::string& text);
};

/// Deep links: those given at launch (--link, or the floppyhoops: scheme through the desktop file) wait
/// until a handler is registered, then reach it on the main thread.
class DeepLinks {
public:
    using Handler = std::function<void(const DeepLink&)>;

    /// A link that arrived from outside; delivered at once when a handler is registered.
    static void Receive(const std::string& link);
    /// The handler for every link from now on; links that came before it reach it at once.
    static void SetHandler(Handler handler);
    static bool hasHandler();
    /// Forgets the handler and any waiting links (tests, shutdown).
    static void Reset();
};

/// Push messaging. The local service issues one registration token per run and delivers no messages.
class PushMessaging {
public:
    using TokenHandler = std::function<void(const std::string& token)>;
    using MessageHandler = std::function<void(const std::string& from, const std::string& body)>;

    /// The token reaches the handler at once.
    static void SetTokenHandler(TokenHandler handler);
    static void SetMessageHandler(MessageHandler handler);
    static bool hasTokenHandler();
    static bool hasMessageHandler();
    /// Hands a message to the handler, as the service would when one arrives.
    static void Deliver(const std::string& from, const std::string& body);
    static void Reset();
};

} // namespace engine
