/*
 * Ties collider components to the physics world. Enabling hands the collider to the active world;
 * disabling or destroying takes it out of the world named in its record, which need not be the
 * active one any more. While there is a record, the setters store the value and mark the record
 * and its body dirty, which leaves the rebuild to the world; without a record they only store the
 * value.
 */
#include "engine/physics/Collider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
void WarnNoWorld(const Component& component) {
    // One flag serves every collider, so running without a world logs a single line, naming the
    // first component that met it.
    static bool warned = false;
    if (!warned) {
        warned = true;
        Log::Warning("physics: no world is running; " + component.name() + " and the like are not simulated");
    }
}
} // namespace

// The record stays null: a copy is in no world until it is enabled itself.
Collider::Collider(const Collider& other)
    : Component(other), trigger(other.trigger), surface(other.surface), centre(other.centre) {}

Collider::~Collider() {
    if (record) {
        record->world->Remove(this);
    }
}

void Collider::SetIsTrigger(bool isTrigger) {
    if (trigger != isTrigger) {
        trigger = isTrigger;
        ShapeChanged();
    }
}

void Collider::SetMaterial(const PhysicMaterial& material) {
    surface = material;
    ShapeChanged();
}

void Collider::SetCenter(const Vector3& center) {
    centre = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (record) {
        record->dirty = true;
        if (record->body) {
            record->body->dirty = true;
        }
    }
}

Rigidbody* Collider::attachedRigidbody() const {
    for (GameObject* o = gameObject(); o; o = o->ParentObject()) {
        for (const auto& c : o->components()) {
            auto* body = dynamic_cast<Rigidbody*>(c.get());
            if (body && body->alive() && body->isActiveAndEnabled()) {
                return body;
            }
        }
    }
    return nullptr;
}

void Collider::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::active()) {
        world->Add(this);
    } else {
        WarnNoWorld(*this);
    }
}

void Collider::OnDisable() {
    if (record) {
        record->world->Remove(this);
    }
}

void Collider::OnDestroy() {
    PhysicsWorld::Forget(this);
}

void CapsuleCollider::WorldSegment(Vector3& from, Vector3& to, float& worldRadius) const {
    const Transform& t = *transform();
    Vector3 scale = t.lossyScale();
    scale = {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    int index = static_cast<int>(axis);
    Vector3 local = index == 0 ? Vector3::right() : (index == 1 ? Vector3::up() : Vector3::forward());
    float along = scale[index];
    float across = std::max(scale[(index + 1) % 3], scale[(index + 2) % 3]);
    worldRadius = capsuleRadius * across;
    // Half the distance between the two cap centres. With height 2, radius 0.5, axis y and scale
    // (1, 3, 1) it is 2 * 3 * 0.5 - 0.5 = 2.5. At 0 both ends meet and the capsule is a sphere.
    float half = std::max(0.0f, capsuleHeight * along * 0.5f - worldRadius);
    Vector3 middle = t.TransformPoint(center());
    Vector3 direction = t.rotation() * local;
    from = middle - direction * half;
    to = middle + direction * half;
}

} // namespace engine
