/*
 * Passes static calls on to the active world. With no world the getters answer zero or false,
 * while the setters log a warning and drop the value, so a world created later starts from its own
 * settings and not from what was asked for here.
 */
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"

namespace engine {

Vector3 Physics::gravity() {
    PhysicsWorld* world = PhysicsWorld::active();
    return world ? world->gravity() : Vector3::zero();
}

void Physics::SetGravity(const Vector3& gravity) {
    if (PhysicsWorld* world = PhysicsWorld::active()) {
        world->SetGravity(gravity);
    } else {
        Log::Warning("physics: no world is running; gravity is not set");
    }
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (PhysicsWorld* world = PhysicsWorld::active()) {
        world->IgnoreLayerCollision(layerA, layerB, ignore);
    } else {
        Log::Warning("physics: no world is running; the layer matrix is not set");
    }
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    PhysicsWorld* world = PhysicsWorld::active();
    return world && world->GetIgnoreLayerCollision(layerA, layerB);
}

} // namespace engine
