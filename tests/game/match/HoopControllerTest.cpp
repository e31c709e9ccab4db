#include "game/match/HoopController.h"

#include <gtest/gtest.h>

TEST(HoopController, ZoneProgressFollowsTheTableOfTheZones) {
    // Rows: progress before (0 to 3); columns: the zone entered (top, middle, bottom).
    const int expected[4][3] = {{1, 0, 0}, {1, 2, 0}, {1, 2, 3}, {0, 2, 3}};
    for (int progress = 0; progress < 4; ++progress) {
        for (int zone = 1; zone <= 3; ++zone) {
            SCOPED_TRACE("progress " + std::to_string(progress) + " enters zone " + std::to_string(zone));
            EXPECT_EQ(HoopController::NextZoneProgress(progress, zone), expected[progress][zone - 1]);
        }
    }
    // Nothing outside the table advances anyone.
    EXPECT_EQ(HoopController::NextZoneProgress(4, 1), 0);
    EXPECT_EQ(HoopController::NextZoneProgress(1, 0), 0);
}
