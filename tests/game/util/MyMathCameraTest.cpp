/*
 * Checks the MyMath functions that need a camera: the on-screen distance to a rectangle in the
 * world, and carrying a point from one camera's view into another's. Each test makes its TestWorld
 * first, since the cameras and objects are created in it. Mapped points are checked by projecting
 * them back rather than against fixed numbers.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/util/MyMath.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

Camera* MakeCamera(const char* name, bool orthographic, const Vector3& position) {
    GameObject* object = GameObject::Create(name);
    auto* camera = object->AddComponent<Camera>();
    camera->orthographic = orthographic;
    camera->orthographicSize = 5.0f;
    object->transform()->SetPosition(position);
    return camera;
}

} // namespace

TEST(MyMathCamera, DistanceToRectangleMeasuresOnScreen) {
    TestWorld world;
    // Orthographic, 5 units up and down over 960 pixels: 96 pixels a unit, the centre at (270, 480).
    Camera* camera = MakeCamera("Camera", true, {0, 0, -10});
    const std::array<Vector3, 4> square = {Vector3(-1, -1, 0), Vector3(1, -1, 0), Vector3(1, 1, 0),
                                           Vector3(-1, 1, 0)};
    struct Case {
        Vector2 mouse;
        float expected;
    };
    // The square covers pixels 174 to 366 across and 384 to 576 up. A mouse at x 416 is 50 from
    // the right edge, one at y 364 is 20 below the bottom, and the last is 30 and 40 off a corner,
    // so 50 away.
    const Case cases[] = {
        {{270, 480}, 0.0f},
        {{270 + 96 + 50, 480}, 50.0f},
        {{270, 480 - 96 - 20}, 20.0f},
        {{270 + 96 + 30, 480 + 96 + 40}, 50.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_NEAR(MyMath::DistanceToRectangle(square, c.mouse, *camera), c.expected, 0.01f);
    }
}

TEST(MyMathCamera, WorldToLocalPointKeepsTheViewportPoint) {
    TestWorld world;
    Camera* court = MakeCamera("Court", false, {0, 3, -10});
    Camera* ui = MakeCamera("Interface", true, {100, 0, -10});
    Vector3 worldPoint(2, 4, 5);
    Vector3 onUi = MyMath::WorldToLocalPoint(worldPoint, *court, *ui, nullptr);
    Vector3 a = court->WorldToViewportPoint(worldPoint);
    Vector3 b = ui->WorldToViewportPoint(onUi);
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);

    // Moved and scaled, so a result left in world space would not pass: the local y has to be
    // (onUi.y - 1) / 2.
    GameObject* panel = GameObject::Create("Panel");
    panel->transform()->SetPosition({100, 1, 0});
    panel->transform()->SetLocalScale({2, 2, 2});
    GameObject* marker = GameObject::Create("Marker", panel->transform());
    // The result is relative to the parent of the transform passed in, so it is the panel that
    // turns it back into a world point.
    Vector3 local = MyMath::WorldToLocalPoint(worldPoint, *court, *ui, marker->transform());
    Vector3 back = panel->transform()->TransformPoint(local);
    EXPECT_NEAR(back.x, onUi.x, 1e-3f);
    EXPECT_NEAR(back.y, onUi.y, 1e-3f);
    // Without a parent the point stays in the world.
    EXPECT_EQ(MyMath::WorldToLocalPoint(worldPoint, *court, *ui, panel->transform()), onUi);
}
