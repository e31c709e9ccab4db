#pragma once

#include "engine/core/Component.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class RectTransform;

/// Position, rotation and scale of a GameObject, relative to its parent.
class Transform : public Component {
public:
    Transform() = default;
    Transform(const Transform& other);
    ~Transform() override;

    Vector3 localPosition() const { return localPos; }
    void SetLocalPosition(const Vector3& position);
    Quaternion localRotation() const { return localRot; }
    void SetLocalRotation(const Quaternion& rotation);
    Vector3 localScale() const { return localScl; }
    void SetLocalScale(const Vector3& scale);
    Vector3 localEulerAngles() const { return localRot.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

    Vector3 position() const;
    void SetPosition(const Vector3& position);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& rotation);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }
    /// The world scale, ignoring shear.
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 right() const { return rotation() * Vector3::right(); }

    void Translate(const Vector3& delta) { SetPosition(position() + delta); }
    /// Rotates by Euler degrees about the local axes.
    void Rotate(const Vector3& degrees) { SetLocalRotation(localRot * Quaternion::Euler(degrees)); }
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& target, const Vector3& up = Vector3::up());

    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }
    Vector3 TransformPoint(const Vector3& p) const { return localToWorldMatrix().MultiplyPoint(p); }
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return rotation().Inverse() * d; }

    Transform* parent() const { return parentTransform; }
    /// Re-parents; with worldPositionStays the world pose is kept, else the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const { return static_cast<int>(children.size()); }
    Transform* GetChild(int index) const;
    /// A descendant by child path, "A/B/C"; inactive children are found too. Null when absent.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const Transform* ancestor) const;
    const std::vector<Transform*>& Children() const { return children; }
    /// This transform as an interface element's RectTransform, or null for a plain one; a flag, not a cast.
    RectTransform* AsRectTransform() const;

    /// Changes when the world pose changes (itself or an ancestor moved) after it was last read; several
    /// moves before the next read share one new value, so comparing with a remembered value is enough.
    std::uint64_t worldVersion() const { return version; }

protected:
    void MarkDirty();
    /// Set by RectTransform, so per-frame code tells the two apart without a dynamic_cast.
    bool isRect = false;

private:
    friend class GameObject;
    friend class World;

    Vector3 localPos;
    Quaternion localRot;
    Vector3 localScl = Vector3::one();
    Transform* parentTransform = nullptr;
    std::vector<Transform*> children;
    mutable Matrix4x4 world;
    mutable bool worldDirty = true;
    std::uint64_t version = 1;
};

} // namespace engine
