#pragma once

// Local notifications, as a phone schedules them: one per identifier, scheduling again with the same
// identifier replaces it. What is scheduled is kept in the stored settings, so the next launch sees and
// replaces it; a notification that falls due while the game runs is shown through the desktop's
// notification service (freedesktop notifications over the session D-Bus). Nothing is installed into the
// user's session: a reminder due while the game is closed is shown at the next launch, or replaced.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct LocalNotification {
    int id = 0;
    /// Seconds since the Unix epoch.
    std::int64_t dueUnixSeconds = 0;
    std::string title;
    std::string text;
    /// -1 leaves the badge alone.
    int badgeNumber = -1;
};

class LocalNotifications {
public:
    struct InitSettings {
        bool handleReceivedNotifications = false;
        int startId = 0;
        bool incrementalIds = false;
    };

    /// Reads what is scheduled from the data folder (the stored settings' folder). False, and nothing is kept
    /// across launches, when the store is not open.
    static bool Initialize(const InitSettings& settings);
    /// Schedules `notification`, replacing any scheduled one with the same identifier, and stores it.
    static void Schedule(const LocalNotification& notification);
    static void Cancel(int id);
    /// What is scheduled, by identifier.
    static std::vector<LocalNotification> Pending();
    /// Shows every notification that is due (on a worker thread, so a frame never waits for D-Bus) and
    /// removes it from the schedule. Cheap when nothing is due; called once per frame.
    static void ShowDue();
    /// Shows a notification now and waits for the desktop's answer; false with `error` set when the
    /// notification service cannot be reached.
    static bool Show(const LocalNotification& notification, std::string& error);
    /// Waits for a notification being shown and forgets the schedule held in memory (the stored one stays).
    static void Shutdown();

    static const char* APP_NAME;
    static const char* ICON_NAME;
};

} // namespace engine
