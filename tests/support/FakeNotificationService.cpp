/*
 * Runs a private D-Bus daemon and answers the notification interface on it from a thread of its
 * own, keeping what it was asked to show. The constructor starts the daemon, points the
 * environment at it, starts Serve and waits until that reports success or failure. From then on
 * GLib calls HandleMethod on the service thread, which passes each notification to Record, while
 * the test reads copies through shown(). The mutex guards the list and the loop pointer between
 * the two threads.
 */
#include "tests/support/FakeNotificationService.h"

#include <gio/gio.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/types.h>

namespace {

// GDBus checks incoming arguments against this signature, so HandleMethod can unpack them without
// testing the types again. The types here and its format string have to change together.
constexpr const char* INTERFACE_XML = R"(<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/>
    </method>
  </interface>
</node>)";

void HandleMethod(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                  GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self) {
    if (g_strcmp0(method, "Notify") != 0) {
        g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.UnknownMethod",
                                                   method);
        return;
    }
    const gchar* app = nullptr;
    guint32 replaces = 0;
    const gchar* icon = nullptr;
    const gchar* summary = nullptr;
    const gchar* body = nullptr;
    GVariant* actions = nullptr;
    GVariant* hints = nullptr;
    gint32 timeout = 0;
    // The & strings are borrowed from parameters and must not be freed, while the two @ values are
    // references of our own and are released below. Record gets std::string copies, so nothing
    // points into the message afterwards.
    g_variant_get(parameters, "(&su&s&s&s@as@a{sv}i)", &app, &replaces, &icon, &summary, &body, &actions,
                  &hints, &timeout);
    static_cast<FakeNotificationService*>(self)->Record({app, icon, summary, body});
    g_variant_unref(actions);
    g_variant_unref(hints);
    // A reply is needed even though nobody uses the id, since a caller waiting for one would
    // otherwise run into its timeout.
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", 7u));
}

} // namespace

FakeNotificationService::FakeNotificationService() {
    // The forked daemon outlives the pipe and prints its address, then its process id. Errors go
    // into the same pipe, so a failed start leaves its message in the first line and from there in
    // the error text.
    std::FILE* daemon = popen("dbus-daemon --session --fork --print-address=1 --print-pid=1 2>&1", "r");
    char line[512];
    if (daemon && std::fgets(line, sizeof line, daemon)) {
        address = line;
        while (!address.empty() && (address.back() == '\n' || address.back() == '\r')) {
            address.pop_back();
        }
        if (std::fgets(line, sizeof line, daemon)) {
            daemonPid = std::atoi(line);
        }
    }
    if (daemon) {
        pclose(daemon);
    }
    // Returns before the environment is changed and before a thread exists, so the destructor
    // finds nothing to join.
    if (address.rfind("unix:", 0) != 0 || daemonPid <= 0) {
        why = "no private D-Bus could be started (" + address + ")";
        return;
    }
    if (const char* current = std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
        hadAddress = true;
        savedAddress = current;
    }
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    // Started only after address is complete, because Serve reads it without taking the lock.
    server = std::thread([this] { Serve(); });
    std::unique_lock lock(mutex);
    // Waiting for either outcome keeps a failed start from blocking the test for good. The
    // condition also covers a Serve that reported before the wait began.
    started.wait(lock, [this] { return ready || finished; });
}

FakeNotificationService::~FakeNotificationService() {
    {
        // Serve clears loop under this same lock before it releases the main loop, so a pointer
        // that is not null here is still valid.
        std::lock_guard lock(mutex);
        if (loop) {
            g_main_loop_quit(static_cast<GMainLoop*>(loop));
        }
    }
    // Joined before the daemon is stopped, so Serve can close its connection while the bus still
    // answers.
    if (server.joinable()) {
        server.join();
    }
    if (daemonPid > 0) {
        kill(daemonPid, SIGTERM);
    }
    if (hadAddress) {
        setenv("DBUS_SESSION_BUS_ADDRESS", savedAddress.c_str(), 1);
    } else {
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
}

std::vector<FakeNotificationService::Shown> FakeNotificationService::shown() const {
    std::lock_guard lock(mutex);
    return notifications;
}

void FakeNotificationService::Record(Shown notification) {
    std::lock_guard lock(mutex);
    notifications.push_back(std::move(notification));
}

void FakeNotificationService::Serve() {
    // A context of its own makes GLib deliver the calls on this thread. It has to be the thread
    // default before the object is registered, since that is when GDBus picks where to call back.
    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    GError* failure = nullptr;
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &failure);
    GDBusNodeInfo* node = bus ? g_dbus_node_info_new_for_xml(INTERFACE_XML, &failure) : nullptr;
    static const GDBusInterfaceVTable vtable = {HandleMethod, nullptr, nullptr, {}};
    guint registration =
        node ? g_dbus_connection_register_object(bus, "/org/freedesktop/Notifications", node->interfaces[0],
                                                 &vtable, this, nullptr, &failure)
             : 0;
    // Each step runs only if the one before it worked, so failure holds the first error, and the
    // name is requested only once the object can answer calls.
    GVariant* owned = registration
                          ? g_dbus_connection_call_sync(
                                bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                "RequestName", g_variant_new("(su)", "org.freedesktop.Notifications", 4u),
                                G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 3000, nullptr, &failure)
                          : nullptr;
    GMainLoop* mainLoop = g_main_loop_new(context, FALSE);
    {
        std::lock_guard lock(mutex);
        if (owned) {
            ready = true;
            loop = mainLoop;
        } else {
            why = std::string("the stand-in notification service did not start: ") +
                  (failure ? failure->message : "unknown error");
            finished = true;
        }
    }
    // Sent for failure too, as the constructor is waiting in both cases. Only a successful start
    // goes on to run the loop.
    started.notify_all();
    if (owned) {
        g_variant_unref(owned);
        g_main_loop_run(mainLoop);
    }
    {
        std::lock_guard lock(mutex);
        loop = nullptr;
    }
    g_clear_error(&failure);
    g_main_loop_unref(mainLoop);
    if (registration) {
        g_dbus_connection_unregister_object(bus, registration);
    }
    if (node) {
        g_dbus_node_info_unref(node);
    }
    if (bus) {
        g_dbus_connection_close_sync(bus, nullptr, nullptr);
        g_object_unref(bus);
    }
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
}
