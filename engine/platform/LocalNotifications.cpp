/*
 * Keeps a schedule of notifications in memory, mirrors it to a tab-separated file and shows the
 * due ones over D-Bus. Initialize fills the schedule from the file; Schedule, Cancel and ShowDue
 * change it and rewrite the file through Store. ShowDue moves the due entries out of the schedule
 * and gives a copy to a worker, which calls Show for each. One mutex guards the schedule, the file
 * path and the worker's future. Initialize has to run first: it discards what was scheduled before
 * it, and without a file path Store writes nothing.
 */
#include "engine/platform/LocalNotifications.h"

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/StoredSettings.h"
#include "engine/platform/internal/GioLibrary.h"

#include <gio/gio.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <string_view>
#include <mutex>

namespace engine {

const char* LocalNotifications::APP_NAME = "Floppy Hoops";
const char* LocalNotifications::ICON_NAME = "org.floppyhoops.FloppyHoops";

namespace {

constexpr const char* SCHEDULE_FILE = "notifications.tsv";
// Three seconds at most for the notification service to answer the Notify call; connecting to the
// bus is not covered by it.
constexpr int DBUS_TIMEOUT_MS = 3000;

struct NotificationState {
    std::mutex mutex;
    // Empty while no store is open and after Shutdown; Store then does nothing and the schedule
    // lives in memory alone.
    std::string file;
    std::vector<LocalNotification> scheduled;
    // The latest batch being shown. It is kept because the future of std::async waits in its
    // destructor: dropped at once, it would make ShowDue wait for D-Bus itself.
    std::future<void> showing;
};

NotificationState& State() {
    static NotificationState state;
    return state;
}

// One notification per line: id, due time, title and text, separated by tabs; a tab, a line break or a
// backslash inside a text is escaped.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        // The backslash is escaped too, or a text that really holds a backslash followed by "t"
        // would come back as a tab.
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string Unescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Reverses Escape: after a backslash, "t" gives a tab, "n" a line break and any other
        // character itself. A lone backslash at the very end has nothing to escape and is kept.
        if (text[i] == '\\' && i + 1 < text.size()) {
            char next = text[++i];
            out += next == 't' ? '\t' : next == 'n' ? '\n' : next;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::optional<LocalNotification> ParseLine(const std::string& line) {
    std::vector<std::string_view> fields;
    std::string_view rest(line);
    // Splitting at raw tabs is enough, since Escape leaves none inside a text: a well-formed line
    // has three tabs and so four fields. An empty title or text still counts as a field.
    for (std::size_t tab; (tab = rest.find('\t')) != std::string_view::npos;) {
        fields.push_back(rest.substr(0, tab));
        rest.remove_prefix(tab + 1);
    }
    fields.push_back(rest);
    if (fields.size() != 4) {
        return std::nullopt;
    }
    LocalNotification n;
    auto number = [](std::string_view text, auto& value) {
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole field has to be the number: "12" passes, while "12x", an empty field and a
        // value too large for the type are refused.
        return error == std::errc() && end == text.data() + text.size();
    };
    if (!number(fields[0], n.id) || !number(fields[1], n.dueUnixSeconds)) {
        return std::nullopt;
    }
    n.title = Unescape(fields[2]);
    n.text = Unescape(fields[3]);
    return n;
}

// Written whole to a new file that then takes the old one's place, so a crash leaves one or the other.
void Store(const std::string& file, const std::vector<LocalNotification>& scheduled) {
    if (file.empty()) {
        return;
    }
    std::string temporary = file + ".new";
    std::ofstream out(temporary, std::ios::trunc);
    for (const LocalNotification& n : scheduled) {
        out << n.id << '\t' << n.dueUnixSeconds << '\t' << Escape(n.title) << '\t' << Escape(n.text) << '\n';
    }
    // Closed before the check, because buffered data may reach the disk only now and a full disk
    // would show up here. A file that could not be opened fails the same check.
    out.close();
    std::error_code error;
    if (!out) {
        Log::Warning("local notifications: cannot write " + temporary +
                     "; the schedule is kept for this run only");
        std::filesystem::remove(temporary, error);
        return;
    }
    // The new file lies in the same folder, so the rename replaces the old one in a single step.
    // If it fails, the old schedule stays on disk.
    std::filesystem::rename(temporary, file, error);
    if (error) {
        Log::Warning("local notifications: cannot replace " + file + " (" + error.message() +
                     "); the schedule is kept for this run only");
    }
}

// True when the address variable is set and not empty, or when the user's runtime folder holds an
// entry named "bus", the usual place of the session socket. An error while looking counts as
// absent instead of throwing.
bool SessionBusAvailable() {
    // Without a session bus address GLib would try to start a bus of its own; nothing is started here.
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) {
        return true;
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code error;
    return runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", error);
}

} // namespace

bool LocalNotifications::Initialize(const InitSettings& settings) {
    (void)settings;
    std::lock_guard lock(State().mutex);
    State().scheduled.clear();
    State().file.clear();
    // False leaves the schedule usable but in memory only, as the file path has just been emptied.
    if (!StoredSettings::isOpen()) {
        return false;
    }
    // Beside the stored settings, in the data folder.
    State().file = (std::filesystem::path(StoredSettings::path()).parent_path() / SCHEDULE_FILE).string();
    std::ifstream in(State().file);
    std::string line;
    // On a first launch there is no file: the loop does not run and the schedule starts empty,
    // which is still a success. A line that cannot be read is skipped here and disappears from the
    // file at the next Store.
    while (std::getline(in, line)) {
        if (line.empty()) {
            continue;
        }
        if (std::optional<LocalNotification> n = ParseLine(line)) {
            State().scheduled.push_back(std::move(*n));
        } else {
            Log::Warning("local notifications: " + State().file +
                         " holds a line that is not a notification (\"" + line.substr(0, 40) +
                         "\"); it is dropped");
        }
    }
    return true;
}

void LocalNotifications::Schedule(const LocalNotification& notification) {
    std::lock_guard lock(State().mutex);
    auto& scheduled = State().scheduled;
    std::erase_if(scheduled, [&](const LocalNotification& n) { return n.id == notification.id; });
    scheduled.push_back(notification);
    // Keeps the order by identifier that Pending hands out. The file is written under the same
    // lock, so writes from different threads cannot overtake each other.
    std::sort(scheduled.begin(), scheduled.end(),
              [](const LocalNotification& a, const LocalNotification& b) { return a.id < b.id; });
    Store(State().file, scheduled);
}

// An identifier that is not scheduled is no error; the file is simply written again unchanged.
void LocalNotifications::Cancel(int id) {
    std::lock_guard lock(State().mutex);
    std::erase_if(State().scheduled, [&](const LocalNotification& n) { return n.id == id; });
    Store(State().file, State().scheduled);
}

std::vector<LocalNotification> LocalNotifications::Pending() {
    std::lock_guard lock(State().mutex);
    return State().scheduled;
}

void LocalNotifications::ShowDue() {
    std::vector<LocalNotification> due;
    {
        std::lock_guard lock(State().mutex);
        auto& scheduled = State().scheduled;
        // The usual case on each frame: no clock is read and no file touched.
        if (scheduled.empty()) {
            return;
        }
        // Read once and used for both the copying and the removal. With a second reading, a
        // notification falling due in between would be removed without being shown.
        std::int64_t now = DateTime::NowUnixSeconds();
        for (const LocalNotification& n : scheduled) {
            if (n.dueUnixSeconds <= now) {
                due.push_back(n);
            }
        }
        if (due.empty()) {
            return;
        }
        std::erase_if(scheduled, [now](const LocalNotification& n) { return n.dueUnixSeconds <= now; });
        // Taken off the stored schedule before it is shown, so a notification is tried once: if
        // the desktop refuses it, a warning is logged and it does not return at the next frame or
        // launch.
        Store(State().file, scheduled);
        // An earlier batch finishes before the next starts. This waits with the mutex held, so the
        // worker must never lock it; Show works only on its arguments and keeps clear of State.
        if (State().showing.valid()) {
            State().showing.wait();
        }
        // The batch is captured by copy, because the worker goes on after this function and its
        // local list are gone.
        State().showing = std::async(std::launch::async, [due] {
            for (const LocalNotification& n : due) {
                std::string error;
                if (!Show(n, error)) {
                    Log::Warning("local notifications: cannot show \"" + n.title + "\": " + error);
                }
            }
        });
    }
}

bool LocalNotifications::Show(const LocalNotification& notification, std::string& error) {
    if (!SessionBusAvailable()) {
        error = "there is no session D-Bus (DBUS_SESSION_BUS_ADDRESS is not set)";
        return false;
    }
    // Has to come before the first GLib call below, so that a desktop without the library gives an
    // error text instead of a call into something that is not there.
    if (!detail::GioLibrary().Available()) {
        error = "desktop notifications are unavailable (" + detail::GioLibrary().error() + ")";
        return false;
    }
    GError* failure = nullptr;
    // A connection of its own, closed again at once: nothing of GLib's shared bus lingers in the game.
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &failure);
    GDBusConnection* bus =
        address ? g_dbus_connection_new_for_address_sync(
                      address,
                      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                      nullptr, nullptr, &failure)
                : nullptr;
    g_free(address);
    if (!bus) {
        error =
            std::string("cannot reach the session D-Bus: ") + (failure ? failure->message : "unknown error");
        g_clear_error(&failure);
        return false;
    }
    GVariantBuilder actions;
    g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
    GVariantBuilder hints;
    g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
    // ICON_NAME serves twice, as the icon and as the desktop-entry hint, which in the notification
    // specification is the name of the application's desktop file without its ".desktop" ending.
    g_variant_builder_add(&hints, "{sv}", "desktop-entry", g_variant_new_string(ICON_NAME));
    // The 0 asks for a new notification instead of replacing one on screen, the empty list offers
    // no action buttons, and -1 leaves the display time to the desktop. g_variant_new ends both
    // builders and the call takes over the message, so none of them is freed here.
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
        "org.freedesktop.Notifications", "Notify",
        g_variant_new("(susssasa{sv}i)", APP_NAME, 0u, ICON_NAME, notification.title.c_str(),
                      notification.text.c_str(), &actions, &hints, -1),
        G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, DBUS_TIMEOUT_MS, nullptr, &failure);
    // Closed and released before the reply is examined, so the failure path does not leak the
    // connection. The reply stays valid, as it holds its own reference.
    g_dbus_connection_close_sync(bus, nullptr, nullptr);
    g_object_unref(bus);
    if (!reply) {
        error = std::string("the desktop's notification service did not answer: ") +
                (failure ? failure->message : "unknown error");
        g_clear_error(&failure);
        return false;
    }
    guint32 shownId = 0;
    g_variant_get(reply, "(u)", &shownId);
    g_variant_unref(reply);
    Log::Message("local notifications: shown \"" + notification.title + "\" (desktop id " +
                 std::to_string(shownId) + ")");
    return true;
}

void LocalNotifications::Shutdown() {
    std::future<void> showing;
    {
        std::lock_guard lock(State().mutex);
        // The future is moved out and waited for after the lock is released, so other callers are
        // not held up by D-Bus. Clearing the schedule does not disturb the worker, which owns its
        // copy, and with the path emptied a later Schedule leaves the stored file alone.
        showing = std::move(State().showing);
        State().scheduled.clear();
        State().file.clear();
    }
    if (showing.valid()) {
        showing.wait();
    }
}

} // namespace engine
