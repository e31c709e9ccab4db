/*
 * Boots the game's services in a test world and checks what start-up leaves behind: events raised,
 * handlers registered, log lines and their order, pending reminders, and which services object
 * survives. Start-up is spread over frames, so the tests drive it with world.Step or StepUntil and
 * then look at the result. The library status, deep links, push messaging and the clock live
 * outside the world, so the fixture puts them back after each test. A waiting link or a forced
 * status has to be set before the scene is loaded, since start-up reads it.
 */
#include "game/services/AnalyticsManager.h"
#include "game/services/LocalPushNotifications.h"
#include "game/services/MultiObjectChecker.h"
#include "game/services/ServicesManager.h"
#include "tests/support/AnalyticsFiles.h"
#include "tests/support/TestWorld.h"

#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/ServiceLibrary.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <thread>

namespace {

// Removes an environment variable for one scope and restores its value at the end. A variable that
// was not set beforehand is left alone by the destructor. Only the name's pointer is kept, so the
// name must outlive the object, as a string literal does.
class ScopedUnset {
public:
    explicit ScopedUnset(const char* name) : variable(name) {
        if (const char* value = std::getenv(name)) {
            // Copied into a string before unsetenv, because the pointer from getenv need not stay
            // valid once the environment changes.
            saved = value;
        }
        unsetenv(name);
    }
    ~ScopedUnset() {
        if (saved) {
            setenv(variable, saved->c_str(), 1);
        }
    }

private:
    const char* variable;
    std::optional<std::string> saved;
};

class Services : public ::testing::Test {
protected:
    // The body runs before the world member is destroyed, so the handlers are dropped while the
    // objects in the world still exist. Without these resets a forced status or a fixed clock
    // would reach the next test in the same process.
    ~Services() override {
        engine::ServiceLibrary::SetStatusForTesting(std::nullopt);
        engine::DeepLinks::Reset();
        engine::PushMessaging::Reset();
        engine::DateTime::SetNowForTesting(std::nullopt);
    }

    // Hands the component back before servicesInit has been raised, so a test can still subscribe
    // in time. The result is null if the scene has no "Services" object or the object lacks the
    // component, so tests that use it assert on it first.
    ServicesManager* BootServices() {
        world.LoadGameScene("Boot");
        engine::GameObject* services = engine::GameObject::Find("Services");
        return services ? services->GetComponent<ServicesManager>() : nullptr;
    }

    // Index of the first log line holding `text`, or -1.
    int LineOf(const std::string& text) {
        const auto& lines = world.log().entries();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].text.find(text) != std::string::npos) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    TestWorld world;
};

} // namespace

TEST_F(Services, StartUpRaisesServicesInitOnceOnTheMainThreadThenRegistersPushAndDeepLinks) {
    // Received before the scene exists, so no handler is there yet and the link has to be kept
    // until one is registered.
    engine::DeepLinks::Receive("floppyhoops://play/city?n=3#top");
    ServicesManager* services = BootServices();
    ASSERT_NE(services, nullptr);
    int raised = 0;
    // Starts at the failing value, so only a callback that really saw no handler can make the
    // later check pass.
    bool linkHandlerBefore = true;
    std::thread::id raisedOn;
    // The handler state is sampled inside the callback, because once both steps are done their
    // order can no longer be seen.
    services->servicesInit.Subscribe([&] {
        ++raised;
        raisedOn = std::this_thread::get_id();
        linkHandlerBefore = engine::DeepLinks::hasHandler();
    });
    ASSERT_TRUE(world.StepUntil([&] { return raised > 0; }, 120));
    // The extra frames give a second raise the chance to show up, and let the registrations and
    // the link's log lines finish.
    world.Step(30);

    EXPECT_EQ(raised, 1);
    // The test's own thread steps the world, so it counts as the main thread here.
    EXPECT_EQ(raisedOn, std::this_thread::get_id());
    EXPECT_TRUE(services->servicesReady);
    EXPECT_EQ(services->app.load(), engine::ServiceLibrary::DefaultApp());
    EXPECT_FALSE(linkHandlerBefore) << "the deep-link handler comes after servicesInit";
    EXPECT_TRUE(engine::DeepLinks::hasHandler());
    EXPECT_TRUE(engine::PushMessaging::hasTokenHandler());
    EXPECT_TRUE(engine::PushMessaging::hasMessageHandler());
    // The link given at launch waited for its handler.
    int init = LineOf("Services initialised");
    int token = LineOf("Received Registration Token");
    int link = LineOf("Received dynamic link");
    EXPECT_TRUE(init >= 0 && init < token && token < link) << init << " " << token << " " << link;
    const auto& lines = world.log().entries();
    // The link's report is nine lines, from link to link + 8. The assert stops the test before the
    // loop could read past the end of the log.
    ASSERT_LT(link + 8, static_cast<int>(lines.size()));
    std::vector<std::string> reported;
    for (int i = link; i <= link + 8; ++i) {
        reported.push_back(lines[static_cast<std::size_t>(i)].text);
    }
    EXPECT_EQ(reported, (std::vector<std::string>{
                            "Received dynamic link",
                            " Original String : floppyhoops://play/city?n=3#top",
                            " Absolute Path : /city",
                            " Absolute URI : floppyhoops://play/city?n=3#top",
                            " Fragment : #top",
                            " Query: ?n=3",
                            " Scheme: floppyhoops",
                            "----------------------- ON DYNAMIC LINK",
                            "---------------------- DEEP LINK RECIEVED : floppyhoops://play/city?n=3#top",
                        }));
    // The trailing space matters: the plain line was found above, and a token printed after it
    // would follow a space.
    EXPECT_FALSE(world.log().Contains("Received Registration Token ")) << "the token itself is never logged";
}

TEST_F(Services, AnEmptyDeepLinkLogsItsPartsButNotThatALinkWasReceived) {
    // The handler is static, so it can be called without loading a scene or starting the services.
    ServicesManager::OnDynamicLink(engine::DeepLink::Parse(""));
    EXPECT_EQ(world.log().Count("----------------------- ON DYNAMIC LINK"), 1);
    EXPECT_EQ(world.log().Count(" Scheme: "), 1);
    EXPECT_FALSE(world.log().Contains("DEEP LINK RECIEVED"));
}

TEST_F(Services, AFailedDependencyCheckLeavesTheServicesOffButSchedulesTheReminderAndKeepsTheEvents) {
    engine::ServiceLibrary::SetStatusForTesting(engine::DependencyStatus::UnavailableMissing);
    // Opened by the test in the world's own data directory, so the events can be read back from a
    // known path.
    engine::Analytics::Open(world.dataDir() + "/analytics");
    engine::DeepLinks::Receive("floppyhoops:play");
    ServicesManager* services = BootServices();
    ASSERT_NE(services, nullptr);
    int raised = 0;
    services->servicesInit.Subscribe([&] { ++raised; });
    // servicesInit is not expected to come in this case, so the wait is for the logged status
    // instead.
    ASSERT_TRUE(world.StepUntil([&] { return world.log().Contains("UnavailableMissing"); }, 120));
    world.Step(30);

    EXPECT_EQ(raised, 0);
    EXPECT_FALSE(services->servicesReady);
    EXPECT_EQ(world.log().Count("Could not resolve all service dependencies: UnavailableMissing"), 1);
    EXPECT_FALSE(engine::DeepLinks::hasHandler());
    EXPECT_FALSE(engine::PushMessaging::hasTokenHandler());
    EXPECT_FALSE(engine::PushMessaging::hasMessageHandler());
    EXPECT_FALSE(world.log().Contains("Received dynamic link"));
    auto pending = engine::LocalNotifications::Pending();
    // The reminder does not depend on the dependency check, so exactly one is scheduled even
    // though push messaging stayed off.
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].id, LocalPushNotifications::RETURN_MESSAGE_2_DAYS_ID);

    AnalyticsManager::LogCustomEvent("NoTrophyWon");
    // Flushed so that the event is in the file before it is read, while analytics is still open.
    // Only the last event is compared, so earlier ones do not matter.
    engine::Analytics::Flush();
    EXPECT_EQ(ReadAnalyticsEvents(world.dataDir() + "/analytics/service.jsonl").back(),
              R"("event":"NoTrophyWon","params":{})");
    engine::Analytics::Close();
}

TEST_F(Services, TheBootSceneLoadedAgainKeepsTheFirstServicesObject) {
    BootServices();
    world.Step(5);
    MultiObjectChecker* guard = MultiObjectChecker::instance;
    AnalyticsManager* analytics = AnalyticsManager::instance;
    ASSERT_NE(guard, nullptr);
    ASSERT_NE(analytics, nullptr);
    // The Ref turns false once its object is destroyed, so it can be tested after the reload,
    // which a raw pointer could not.
    engine::Ref<engine::GameObject> first = guard->gameObject();
    EXPECT_TRUE(first->dontDestroyOnLoad());

    engine::SceneManager::LoadScene("Boot");
    world.Step(5);
    EXPECT_TRUE(first);
    EXPECT_EQ(MultiObjectChecker::instance, guard);
    EXPECT_EQ(AnalyticsManager::instance, analytics);
    EXPECT_EQ(engine::GameObject::Find("Services"), first.get());
    // The static call goes through whichever instance is current, so the event arriving at the
    // first manager shows that it is still the one in use.
    AnalyticsManager::LogCustomEvent("NoTrophyWon");
    EXPECT_EQ(analytics->lastEventLogged, "NoTrophyWon");
}

TEST_F(Services, ALaterGuardSwitchesOffItsObjectsServicesAndDestroysIt) {
    auto makeServices = [] {
        engine::GameObject* object = engine::GameObject::Create("Services");
        object->AddComponent<ServicesManager>();
        object->AddComponent<LocalPushNotifications>();
        object->AddComponent<MultiObjectChecker>();
        return object;
    };
    engine::GameObject* first = makeServices();
    // The first guard gets a frame of its own, so it already holds the instance when the second
    // object appears.
    world.Step();
    engine::Ref<engine::GameObject> second = makeServices();
    ServicesManager* secondServices = second->GetComponent<ServicesManager>();
    int raised = 0;
    // Subscribed before the second object has had a frame, so an early raise would be counted too.
    secondServices->servicesInit.Subscribe([&] { ++raised; });
    world.Step();
    EXPECT_FALSE(second) << "the second services object is gone";
    EXPECT_EQ(MultiObjectChecker::instance, first->GetComponent<MultiObjectChecker>());
    EXPECT_TRUE(first->dontDestroyOnLoad());
    // Long enough for services that had not been switched off in time to finish starting and raise
    // the event.
    world.Step(30);
    EXPECT_EQ(raised, 0);
}

TEST_F(Services, EachLaunchReplacesTheReturnReminderTwoDaysAhead) {
    const std::int64_t firstLaunch = 1'800'000'000;
    const std::int64_t day = 24 * 60 * 60;
    // Each pass stands for one launch, the second a day after the first. Shutting the
    // notifications down and reopening the store means that the reminder can only survive through
    // what was saved.
    for (std::int64_t launch : {firstLaunch, firstLaunch + day}) {
        engine::DateTime::SetNowForTesting(launch);
        engine::GameObject* object = engine::GameObject::Create("Services");
        object->AddComponent<LocalPushNotifications>();
        world.Step();
        engine::Destroy(object);
        world.Step();
        engine::LocalNotifications::Shutdown();
        world.ReopenStore();
    }
    // Read back as a third launch would find it, before it schedules its own.
    ASSERT_TRUE(engine::LocalNotifications::Initialize({}));
    auto pending = engine::LocalNotifications::Pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].id, 1);
    // The second launch is at firstLaunch + 1 day and adds 2 days, which gives 3. A leftover from
    // the first launch would be due at firstLaunch + 2 days and would make the list two long.
    EXPECT_EQ(pending[0].dueUnixSeconds, firstLaunch + 3 * day);
    EXPECT_EQ(pending[0].title, "Keep on dunking!");
    EXPECT_EQ(pending[0].text, "Don\u2019t let the brothers down. Come back and dunk them again!");
    engine::LocalNotifications::Shutdown();
}

TEST_F(Services, AReminderThatFallsDueWhileTheGameRunsIsShownOnceAndLeavesTheSchedule) {
    // No session bus here, whatever the machine running the test has.
    ScopedUnset bus("DBUS_SESSION_BUS_ADDRESS");
    // Removed as well, because a session bus can also be found through a socket in the runtime
    // directory when the address variable is missing.
    ScopedUnset runtime("XDG_RUNTIME_DIR");
    engine::DateTime::SetNowForTesting(1'800'000'000);
    engine::GameObject::Create("Services")->AddComponent<LocalPushNotifications>();
    world.Step(3);
    EXPECT_EQ(engine::LocalNotifications::Pending().size(), 1u);
    // The clock moves to the exact second the reminder is due, so the boundary itself must count
    // as due.
    engine::DateTime::SetNowForTesting(1'800'000'000 + LocalPushNotifications::RETURN_REMINDER_DELAY_SECONDS);
    world.Step(3);
    engine::LocalNotifications::Shutdown();
    EXPECT_TRUE(engine::LocalNotifications::Pending().empty());
    // Without a desktop to show it on, the attempt costs one warning, nothing more.
    EXPECT_EQ(world.log().Count("cannot show \"Keep on dunking!\""), 1);
}
