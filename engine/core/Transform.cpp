/*
 * Keeps a tree of poses in which each node stores its local position, rotation and scale and
 * derives world values from its ancestors. Setters convert world input through the parent, store
 * it as local values and call MarkDirty, which flags the subtree; localToWorldMatrix rebuilds a
 * flagged matrix when it is next read. rotation and lossyScale walk the parent chain instead of
 * using that matrix. Links run both ways without ownership, so SetParent and the destructor must
 * keep parentTransform and children in step.
 */
#include "engine/core/Transform.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Copies the local pose and the rectangle flag only; the copy starts with no parent, no children
// and a dirty matrix.
Transform::Transform(const Transform& other)
    : Component(other), isRect(other.isRect), localPos(other.localPos), localRot(other.localRot),
      localScl(other.localScl) {}

// Children are not deleted here; they only lose their parent link.
Transform::~Transform() {
    for (Transform* child : children) {
        child->parentTransform = nullptr;
    }
    if (parentTransform) {
        auto& siblings = parentTransform->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
}

// A dirty node has only dirty descendants, because reading a child's matrix rebuilds its
// ancestors' first. That is why the walk may stop at a node that is already dirty.
void Transform::MarkDirty() {
    if (worldDirty) {
        return;
    }
    worldDirty = true;
    ++version;
    for (Transform* child : children) {
        child->MarkDirty();
    }
}

void Transform::SetLocalPosition(const Vector3& position) {
    localPos = position;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& rotation) {
    // Kept at unit length so that repeated products, as in Rotate, do not let rounding errors
    // grow.
    localRot = rotation.Normalized();
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& scale) {
    localScl = scale;
    MarkDirty();
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    if (worldDirty) {
        Matrix4x4 local = Matrix4x4::TRS(localPos, localRot, localScl);
        world = parentTransform ? parentTransform->localToWorldMatrix() * local : local;
        worldDirty = false;
    }
    return world;
}

Vector3 Transform::position() const {
    const Matrix4x4& m = localToWorldMatrix();
    return {m(0, 3), m(1, 3), m(2, 3)};
}

// Under an unrotated root at x = 10 with scale 2, a world x of 14 is stored as (14 - 10) / 2 = 2.
void Transform::SetPosition(const Vector3& position) {
    SetLocalPosition(parentTransform ? parentTransform->InverseTransformPoint(position) : position);
}

Quaternion Transform::rotation() const {
    return parentTransform ? parentTransform->rotation() * localRot : localRot;
}

void Transform::SetRotation(const Quaternion& rotation) {
    SetLocalRotation(parentTransform ? parentTransform->rotation().Inverse() * rotation : rotation);
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScl;
    for (Transform* p = parentTransform; p; p = p->parentTransform) {
        s = Vector3::Scale(s, p->localScl);
    }
    return s;
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

// Turns the offset from the point as well as the orientation: 180 degrees about the y axis through
// x = 1 takes x = 3 to x = -1, since the offset 2 becomes -2.
void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
    SetRotation(Quaternion::LookRotation(target - position(), up));
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    // Undo the pose step by step, which stays exact for rotations and non-zero scales.
    Vector3 local = p;
    if (parentTransform) {
        local = parentTransform->InverseTransformPoint(p);
    }
    // The point is now in the parent's space, so translation comes off first, then rotation, then
    // scale: the reverse of how the pose is applied.
    local = localRot.Inverse() * (local - localPos);
    // A scale within 1e-8 of zero, of either sign, becomes +1e-8, so a flattened axis gives a
    // large number instead of a division by zero.
    auto safe = [](float v) { return std::fabs(v) > 1e-8f ? v : 1e-8f; };
    return {local.x / safe(localScl.x), local.y / safe(localScl.y), local.z / safe(localScl.z)};
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parentTransform) {
        return;
    }
    if (parent && (parent == this || parent->IsChildOf(this))) {
        Log::Error("cannot parent " + name() + " under its own descendant " + parent->name());
        return;
    }
    World::Get().HierarchyChanged();
    if (isRect) {
        // Only an element's own rectangle, and those below it, depend on its parent.
        World::Get().LayoutChanged();
    }
    // These reads follow the old parent chain, so they must come before the relinking below.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    bool wasActive = gameObject()->activeInHierarchy();
    if (parentTransform) {
        auto& siblings = parentTransform->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parentTransform = parent;
    if (parent) {
        parent->children.push_back(this);
    }
    // MarkDirty returns at once on a dirty node; clearing the flag makes sure the version rises
    // and the subtree is visited.
    worldDirty = false;
    MarkDirty();
    if (worldPositionStays) {
        Vector3 parentScale = parent ? parent->lossyScale() : Vector3::one();
        auto safe = [](float v) { return std::fabs(v) > 1e-8f ? v : 1e-8f; };
        // A world scale of 6 under a parent scale of 2 becomes 3. Plain assignment is enough, as
        // the node is already dirty and neither setter below reads its matrix.
        localScl = {worldScale.x / safe(parentScale.x), worldScale.y / safe(parentScale.y),
                    worldScale.z / safe(parentScale.z)};
        SetRotation(worldRot);
        SetPosition(worldPos);
    }
    bool parentActive = !parent || parent->gameObject()->activeInHierarchy();
    // A null parent counts as active. Only a change is reported, so a move between two active
    // parents sends nothing.
    bool nowActive = gameObject()->activeSelf() && parentActive;
    if (nowActive != wasActive) {
        if (nowActive) {
            World::Get().ObjectBecameActive(gameObject());
        } else {
            World::Get().ObjectBecameInactive(gameObject());
        }
    }
}

RectTransform* Transform::AsRectTransform() const {
    // The cast is unchecked, so the flag may be set only on a real RectTransform.
    return isRect ? static_cast<RectTransform*>(const_cast<Transform*>(this)) : nullptr;
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parentTransform) {
        t = t->parentTransform;
    }
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Log::Error("child index " + std::to_string(index) + " out of range on " + name());
        return nullptr;
    }
    return children[static_cast<std::size_t>(index)];
}

// Takes the first living child with the right name at each level and never backtracks: if two
// children are named A and only the second has a B, "A/B" gives null. An empty path gives this
// transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->children) {
            if (child->gameObject()->alive() && child->name() == part) {
                next = child;
                break;
            }
        }
        if (!next) {
            return nullptr;
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

int Transform::GetSiblingIndex() const {
    if (!parentTransform) {
        return 0;
    }
    const auto& siblings = parentTransform->children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parentTransform) {
        return;
    }
    World::Get().HierarchyChanged();
    auto& siblings = parentTransform->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // Clamped after the removal, to the shortened list: moving A to 2 in A, B, C leaves B, C and
    // inserts at the end. SetAsLastSibling relies on this, as it passes the full count, 3.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(parentTransform ? parentTransform->children.size() : 0));
}

// A transform counts as a child of itself; a null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parentTransform) {
        if (t == ancestor) {
            return true;
        }
    }
    return false;
}

} // namespace engine
