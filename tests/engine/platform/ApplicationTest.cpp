/*
 * Puts a table of addresses through the check for web addresses and then through the opener with
 * headless mode on, and reads from the captured log which of two reasons stopped each one.
 */
#include "engine/platform/Application.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

TEST(Application, OnlyHttpAndHttpsAddressesOpenAndHeadlessOpensNone) {
    struct Case {
        const char* address;
        bool web;
    };
    const Case cases[] = {
        {"https://floppyhoops.example/privacy", true},
        {"HTTP://floppyhoops.example/terms?lang=en", true},
        {"file:///etc/passwd", false},
        {"floppyhoops:play", false},
        {"javascript:alert(1)", false},
        {"https://floppyhoops.example/a b", false},
        {"https://floppyhoops.example/\n--flag", false},
        {"https://", false},
        {"", false},
    };
    engine::App::SetHeadless(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        engine::LogCapture log;
        EXPECT_EQ(engine::Application::IsWebAddress(c.address), c.web);
        EXPECT_FALSE(engine::Application::OpenURL(c.address));
        // OpenURL returns false for all nine rows, so only the log tells them apart: the https
        // address with a space must log "refused" and not the headless message.
        EXPECT_EQ(log.Contains("headless, not opened"), c.web);
        EXPECT_EQ(log.Contains("refused"), !c.web);
    }
}
