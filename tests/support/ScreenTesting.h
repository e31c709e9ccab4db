#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

/// Checks that every child path a screen's code looks up exists under the built screen.
inline void ExpectChildrenExist(const engine::GameObject* screen,
                                std::initializer_list<std::string_view> paths) {
    ASSERT_NE(screen, nullptr);
    for (std::string_view path : paths) {
        EXPECT_NE(screen->transform()->Find(path), nullptr)
            << screen->name() << " has no child " << path << ", which its code looks up";
    }
}

/// Checks that no screen looked up a child the scene lacks (BaseMenu::Child logs each miss).
inline void ExpectNoMissingChildren(const engine::LogCapture& log) {
    for (const auto& entry : log.entries()) {
        EXPECT_EQ(entry.text.find(": no child "), std::string::npos) << entry.text;
    }
}
