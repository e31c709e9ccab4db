#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/platform/LocalNotifications.h"

#include <cstdint>

class ServicesManager;

/// Brings a lapsed user back: every launch schedules the return reminder two days ahead (replacing the
/// one of the last launch), and once the services are ready it registers for push-messaging tokens and
/// messages. On the services object, beside the ServicesManager.
class LocalPushNotifications : public engine::Component {
public:
    static constexpr int RETURN_MESSAGE_2_DAYS_ID = 1;
    /// Reserved, not scheduled.
    static constexpr int RETURN_MESSAGE_7_DAYS_ID = 2;
    /// Reserved, not scheduled.
    static constexpr int DAILY_REWARD_ID = 3;

    static constexpr std::int64_t RETURN_REMINDER_DELAY_SECONDS = 2 * 24 * 60 * 60;

    /// The return reminder for a launch at `nowUnixSeconds`.
    static engine::LocalNotification ReturnReminder(std::int64_t nowUnixSeconds);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnServicesInit();

    engine::Ref<ServicesManager> services;
    engine::EventToken servicesInitToken = 0;
};
