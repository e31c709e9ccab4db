#include "engine/core/StoredSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

using engine::StoredSettings;

// A program that exits with the store still open (a library calling exit, an early return from main)
// must neither hang on the way out nor lose what it saved.
TEST(StoredSettingsDeathTest, ExitingWithTheStoreOpenEndsAndKeepsWhatWasSaved) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::filesystem::path folder = std::filesystem::path(FLOPPY_BINARY_DIR) / "Testing" / "store-exit";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "settings.sqlite").string();
    EXPECT_EXIT(
        {
            // A hang on the way out turns into a failure instead of a stuck test.
            alarm(10);
            StoredSettings::Open(path);
            StoredSettings::SetInt("currentDiamonds", 42);
            StoredSettings::Save();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    ASSERT_TRUE(StoredSettings::Open(path));
    EXPECT_EQ(StoredSettings::GetInt("currentDiamonds", 0), 42);
    StoredSettings::Close();
    std::filesystem::remove_all(folder);
}
