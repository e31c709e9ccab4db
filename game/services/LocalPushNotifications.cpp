/*
 * Schedules a reminder on waking, shows due notifications every frame and sets up push messaging
 * when the services report ready. That report arrives through an event of the ServicesManager on
 * the same object, subscribed to in Start and released in OnDestroy.
 */
#include "game/services/LocalPushNotifications.h"

#include "game/services/ServicesManager.h"

#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/ServiceLibrary.h"

engine::LocalNotification LocalPushNotifications::ReturnReminder(std::int64_t nowUnixSeconds) {
    engine::LocalNotification reminder;
    // The fixed id is what lets a new launch replace the earlier reminder instead of adding
    // another.
    reminder.id = RETURN_MESSAGE_2_DAYS_ID;
    // Two days are 172800 seconds, so a launch at 1000000 is due at 1172800.
    reminder.dueUnixSeconds = nowUnixSeconds + RETURN_REMINDER_DELAY_SECONDS;
    reminder.title = "Keep on dunking!";
    reminder.text = "Don\u2019t let the brothers down. Come back and dunk them again!";
    reminder.badgeNumber = -1;
    return reminder;
}

void LocalPushNotifications::Awake() {
    engine::LocalNotifications::InitSettings settings;
    settings.handleReceivedNotifications = false;
    settings.startId = 0;
    settings.incrementalIds = false;
    if (!engine::LocalNotifications::Initialize(settings)) {
        engine::Log::Error("Local notification service failed to initialise");
    }
    engine::LocalNotifications::Schedule(ReturnReminder(engine::DateTime::NowUnixSeconds()));
}

void LocalPushNotifications::Start() {
    services = gameObject()->GetComponent<ServicesManager>();
    if (services) {
        // The manager raises this event from its Update, so the subscription has to be in place
        // before then.
        servicesInitToken = services->servicesInit.Subscribe([this] { OnServicesInit(); });
    }
}

void LocalPushNotifications::Update() {
    engine::LocalNotifications::ShowDue();
}

void LocalPushNotifications::OnDestroy() {
    // The callback holds a bare this pointer and must not outlive the component. Without a manager
    // there was no subscription to remove.
    if (services) {
        services->servicesInit.Unsubscribe(servicesInitToken);
    }
}

void LocalPushNotifications::OnServicesInit() {
    engine::Log::Message("Services initialised: registering for push messages");
    engine::PushMessaging::SetTokenHandler(
        [](const std::string&) { engine::Log::Message("Received Registration Token"); });
    // The game takes no action on a message's content.
    engine::PushMessaging::SetMessageHandler([](const std::string&, const std::string&) {});
}
