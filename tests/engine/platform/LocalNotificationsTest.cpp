/*
 * Shows notifications through a fake desktop service and checks which ones reach it and with what
 * text. The clock is set by hand to 1000, so the one scheduled for 900 is due and the one for 1500
 * is not.
 */
#include "engine/platform/LocalNotifications.h"
#include "tests/support/FakeNotificationService.h"

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

TEST(LocalNotifications, ShownThroughTheDesktopsNotificationServiceNowAndWhenDue) {
    FakeNotificationService desktop;
    ASSERT_TRUE(desktop.running()) << desktop.error();
    engine::LogCapture quiet;

    engine::LocalNotification reminder{1, 0, "Keep on dunking!", "Come back \u2019n dunk", -1};
    std::string error;
    ASSERT_TRUE(engine::LocalNotifications::Show(reminder, error)) << error;

    engine::DateTime::SetNowForTesting(1'000);
    engine::LocalNotifications::Schedule({2, 1'500, "Later", "not yet", -1});
    engine::LocalNotifications::Schedule({3, 900, "Due", "now", -1});
    engine::LocalNotifications::ShowDue();
    engine::LocalNotifications::Shutdown();
    // The set time is shared by the process and would otherwise reach later tests.
    engine::DateTime::SetNowForTesting(std::nullopt);

    auto shown = desktop.shown();
    // Stops the test on a wrong count, since the lines below index both entries.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].appName, "Floppy Hoops");
    EXPECT_EQ(shown[0].icon, "org.floppyhoops.FloppyHoops");
    EXPECT_EQ(shown[0].summary, "Keep on dunking!");
    EXPECT_EQ(shown[0].body, "Come back \u2019n dunk");
    EXPECT_EQ(shown[1].summary, "Due") << "only what is due is shown";
}
