#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

/// A private session bus (its own dbus-daemon) with a stand-in for the desktop's notification service,
/// which records every notification it is asked to show. While it lives, DBUS_SESSION_BUS_ADDRESS points
/// at its bus.
class FakeNotificationService {
public:
    struct Shown {
        std::string appName;
        std::string icon;
        std::string summary;
        std::string body;
    };

    FakeNotificationService();
    ~FakeNotificationService();
    FakeNotificationService(const FakeNotificationService&) = delete;
    FakeNotificationService& operator=(const FakeNotificationService&) = delete;

    /// False (with `error` saying why) when no bus could be started.
    bool running() const { return ready; }
    const std::string& error() const { return why; }
    std::vector<Shown> shown() const;

    /// Called on the service's thread.
    void Record(Shown notification);

private:
    void Serve();

    std::string address;
    int daemonPid = 0;
    std::string savedAddress;
    bool hadAddress = false;
    std::string why;
    bool ready = false;
    bool finished = false;
    mutable std::mutex mutex;
    std::condition_variable started;
    void* loop = nullptr;
    std::vector<Shown> notifications;
    std::thread server;
};
