/*
 * Plays both ends of the link hand-off in one process: a listener on a Unix socket in a temporary
 * folder, and a sender that reaches it through the same folder as a second launch would. Links
 * wait until the listener's BeginFrame, which brings them to the deep link handler, and the
 * fixture collects their text in order.
 */
#include "engine/platform/LinkHandOff.h"
#include "engine/platform/ServiceLibrary.h"
#include "tests/support/ProgramRunner.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

class LinkHandOffTest : public ::testing::Test {
protected:
    LinkHandOffTest() {
        engine::DeepLinks::SetHandler(
            [this](const engine::DeepLink& link) { links.push_back(link.originalString); });
    }
    // The handler captures this fixture, so it is dealt with here, in the destructor's body, which
    // runs before the list it writes to is destroyed.
    ~LinkHandOffTest() override { engine::DeepLinks::Reset(); }

    TempFolder temp;
    engine::LogCapture log;
    std::vector<std::string> links;
};

} // namespace

TEST_F(LinkHandOffTest, ALinkOfASecondLaunchReachesTheRunningGamesHandlerInItsNextFrame) {
    // A socket left behind by a game that was killed is taken over.
    std::ofstream(temp.path() + "/" + engine::LinkHandOff::SOCKET_NAME) << "stale";
    engine::LinkHandOff running;
    ASSERT_TRUE(running.Listen(temp.path()));
    std::string error;
    // Send has to finish before the listener's frame runs, because this one thread plays both
    // sides and would otherwise wait for itself.
    ASSERT_TRUE(engine::LinkHandOff::Send(temp.path(), "floppyhoops://tour/paris?x=1", error)) << error;
    ASSERT_TRUE(engine::LinkHandOff::Send(temp.path(), "floppyhoops:play", error)) << error;
    EXPECT_TRUE(links.empty()) << "links wait for the frame";
    running.BeginFrame();
    EXPECT_EQ(links, (std::vector<std::string>{"floppyhoops://tour/paris?x=1", "floppyhoops:play"}));
}

TEST_F(LinkHandOffTest, AfterTheFirstFrameTheSocketIsLookedAtOnceAnIntervalHasPassed) {
    engine::LinkHandOff running;
    ASSERT_TRUE(running.Listen(temp.path()));
    running.BeginFrame();
    const auto looked = std::chrono::steady_clock::now();
    std::string error;
    ASSERT_TRUE(engine::LinkHandOff::Send(temp.path(), "floppyhoops:play", error)) << error;
    running.BeginFrame();
    // The check applies only on a quick run. On a slow machine the interval may have passed by
    // now, and the second frame may then rightly have delivered the link.
    if (std::chrono::steady_clock::now() - looked < engine::LinkHandOff::CHECK_INTERVAL) {
        EXPECT_TRUE(links.empty()) << "a frame soon after a look does not look again";
    }
    // After a full interval's sleep the next frame is due to look, whichever of the earlier frames
    // looked last.
    std::this_thread::sleep_for(engine::LinkHandOff::CHECK_INTERVAL);
    running.BeginFrame();
    EXPECT_EQ(links, (std::vector<std::string>{"floppyhoops:play"}));
}

TEST_F(LinkHandOffTest, WhatIsNotALinkIsRefusedOnBothSides) {
    engine::LinkHandOff running;
    ASSERT_TRUE(running.Listen(temp.path()));
    std::string error;
    EXPECT_FALSE(engine::LinkHandOff::Send(temp.path(), "floppyhoops:a\x1b[2Jb", error));
    EXPECT_FALSE(engine::LinkHandOff::Send(temp.path(), std::string(5000, 'x'), error));
    EXPECT_FALSE(engine::LinkHandOff::Send(temp.path(), "", error));

    // A client of its own that writes a control character gets nowhere either.
    int raw = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string path = temp.path() + "/" + engine::LinkHandOff::SOCKET_NAME;
    // Copies at most one byte less than the field holds, and the zeroed structure supplies the
    // ending null.
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    // A connection to a listening Unix socket succeeds without waiting for an accept, so the
    // client can connect, write and close before the game's frame runs.
    ASSERT_EQ(connect(raw, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const char bad[] = "floppyhoops:\x07ring\n";
    // The size less one leaves out the literal's ending null, so the newline is the last byte
    // sent.
    ASSERT_EQ(write(raw, bad, sizeof bad - 1), static_cast<ssize_t>(sizeof bad - 1));
    close(raw);
    running.BeginFrame();
    EXPECT_TRUE(links.empty());
    EXPECT_EQ(log.Count("not a link"), 1);
}

TEST_F(LinkHandOffTest, WithoutARunningGameTheSendSaysSo) {
    std::string error;
    EXPECT_FALSE(engine::LinkHandOff::Send(temp.path(), "floppyhoops:play", error));
    EXPECT_NE(error.find("takes no links"), std::string::npos) << error;
}
