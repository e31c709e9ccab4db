/*
 * Exercises the engine's static services: text resources, dates, input and random numbers. Their
 * state is shared by the whole process, so the first two tests put back the resource root and the
 * clock they replace. Input is queued on a TestWorld and becomes visible through Input only after
 * a Step. The random test depends on the order of draws, since the calls take from one seeded
 * sequence.
 */
#include "engine/core/DateTime.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>

using namespace engine;
namespace fs = std::filesystem;

TEST(Resources, LoadsTextByPathWithOrWithoutItsExtension) {
    std::string pattern = (fs::temp_directory_path() / "floppy-resources-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so it needs the string's own writable
    // buffer.
    std::string root = mkdtemp(pattern.data());
    fs::create_directories(root + "/CSVs");
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(root + "/CSVs/AINames.csv") << "Name\nDunkster\n";
    std::string previous = Resources::root();
    Resources::SetRoot(root);
    EXPECT_EQ(Resources::LoadText("CSVs/AINames").value_or(""), "Name\nDunkster\n");
    EXPECT_EQ(Resources::LoadText("CSVs/AINames.csv").value_or(""), "Name\nDunkster\n");
    LogCapture log;
    EXPECT_FALSE(Resources::LoadText("CSVs/Missing").has_value());
    EXPECT_TRUE(log.Contains("resource CSVs/Missing not found"));
    Resources::SetRoot(previous);
    fs::remove_all(root);
}

TEST(DateTime, TheBinaryLocalDateMarksLocalTimeAndReadsBack) {
    // 2024-03-01 12:00:00 UTC.
    const std::int64_t now = 1709294400;
    std::int64_t binary = DateTime::ToLocalBinary(now);
    EXPECT_LT(binary, 0) << "the top bit is set, so the decimal text is negative";
    // The mask drops the top two bits and leaves the ticks: (62135596800 + 1709294400) s * 10^7 =
    // 638448912000000000.
    EXPECT_EQ(binary & 0x3FFFFFFFFFFFFFFFLL, 638448912000000000LL)
        << "ticks of 100 ns since 1 January of year 1";
    EXPECT_EQ(DateTime::FromBinaryToUnixSeconds(binary), now);
    DateTime::SetNowForTesting(now);
    EXPECT_EQ(DateTime::NowLocalBinary(), binary);
    std::time_t t = static_cast<std::time_t>(now);
    std::tm local{};
    localtime_r(&t, &local);
    EXPECT_EQ(DateTime::LocalWeekday(), local.tm_wday);
    std::tm start{};
    // tm_year counts from 1900 and tm_mon from 0, so this is local midnight on 30 November 2019;
    // tm_isdst of -1 lets mktime work out daylight saving itself.
    start.tm_year = 119;
    start.tm_mon = 10;
    start.tm_mday = 30;
    start.tm_isdst = -1;
    EXPECT_EQ(DateTime::SecondsSinceNov2019Local(), now - static_cast<std::int64_t>(std::mktime(&start)));
    DateTime::SetNowForTesting(std::nullopt);
}

TEST(Input, EventsBecomeThisFrameStateAndLastOneFrame) {
    TestWorld world;
    world.PressKey(Key::D);
    // A click is a press and a release: the pointer reads as down in the first step and up in the
    // second.
    world.Click({100, 200});
    world.Step();
    EXPECT_TRUE(Input::GetKeyDown(Key::D));
    EXPECT_TRUE(Input::PointerWentDown());
    EXPECT_EQ(Input::pointerPosition(), Vector2(100, 200));
    EXPECT_FALSE(Input::backPressed());
    world.Step();
    EXPECT_FALSE(Input::GetKeyDown(Key::D));
    EXPECT_TRUE(Input::GetKeyUp(Key::D));
    EXPECT_FALSE(Input::PointerWentDown());
    EXPECT_TRUE(Input::PointerWentUp());

    // The finger id 7 differs from the index 0 used below, so mixing the two up would show.
    world.Touch({400, 300}, 7);
    world.PressKey(Key::AcBack);
    world.Step();
    EXPECT_TRUE(Input::PointerWentDown()) << "a touch is the primary pointer";
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_TRUE(Input::backPressed()) << "the phone's back key counts as back";
    world.Step(2);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(Random, RangesKeepTheirEndsAndASeedReplays) {
    Random::InitState(42);
    std::vector<float> first;
    std::set<int> ints;
    for (int i = 0; i < 2000; ++i) {
        float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        first.push_back(v);
        int n = Random::Range(2, 5);
        ASSERT_GE(n, 2);
        ASSERT_LT(n, 5) << "the upper end of an int range is excluded";
        ints.insert(n);
        ASSERT_LE(Random::insideUnitSphere().sqrMagnitude(), 1.0f);
        Quaternion q = Random::rotationUniform();
        ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-4f);
    }
    // Over 2000 draws, the chance of one of the three values never coming up is negligible.
    EXPECT_EQ(ints, (std::set<int>{2, 3, 4}));
    // An empty range gives its lower end.
    EXPECT_EQ(Random::Range(3, 3), 3);
    Random::InitState(42);
    // Repeats the calls of the first loop in the same order; leaving one out would shift the
    // values that follow and break the comparison.
    for (float v : first) {
        ASSERT_EQ(Random::value(), v);
        Random::Range(2, 5);
        Random::insideUnitSphere();
        Random::rotationUniform();
    }
    Random::ScriptValues({0.0f, 1.0f});
    EXPECT_EQ(Random::Range(0, 10), 0);
    EXPECT_EQ(Random::Range(0, 10), 9) << "a scripted 1 still stays below the upper end";
}
