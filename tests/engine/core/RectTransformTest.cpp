#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

// An element pinned to its parent's top-right corner stays pinned when the parent grows, while a plain
// local position set by an animation is kept as it is until the parent changes.
TEST(RectTransform, KeepsTheAnchoredPositionWhenTheParentRectangleChanges) {
    TestWorld world;
    engine::GameObject* parent = engine::GameObject::CreateUI("Parent");
    parent->rectTransform()->SetSizeDelta({200, 100});
    engine::GameObject* child = engine::GameObject::CreateUI("Child", parent->transform());
    engine::RectTransform* rt = child->rectTransform();
    rt->SetAnchors({1, 1}, {1, 1});
    rt->SetPivot({1, 1});
    rt->SetSizeDelta({20, 20});
    rt->SetAnchoredPosition({-5, -5});
    EXPECT_FLOAT_EQ(rt->localPosition().x, 95.0f);
    EXPECT_FLOAT_EQ(rt->localPosition().y, 45.0f);

    parent->rectTransform()->SetSizeDelta({300, 200});
    // Until the element is laid out again it reads the anchored position it was given.
    EXPECT_FLOAT_EQ(rt->anchoredPosition().x, -5.0f);
    rt->UpdateAnchoring();
    EXPECT_FLOAT_EQ(rt->localPosition().x, 145.0f);
    EXPECT_FLOAT_EQ(rt->localPosition().y, 95.0f);
    EXPECT_FLOAT_EQ(rt->anchoredPosition().y, -5.0f);

    // A slide-in animation moves the local position; laying out again does not undo it.
    rt->SetLocalPosition({400, 95, 0});
    rt->UpdateAnchoring();
    EXPECT_FLOAT_EQ(rt->localPosition().x, 400.0f);
    EXPECT_FLOAT_EQ(rt->anchoredPosition().x, 250.0f);
}
