#pragma once

#include <functional>
#include <string>

namespace engine {

class GameObject;
class Transform;

/// A named template: a builder that makes a fresh hierarchy each time it is instantiated.
class Prefab {
public:
    using Builder = std::function<GameObject*(Transform* parent)>;

    Prefab() = default;
    Prefab(std::string name, Builder builder) : prefabName(std::move(name)), builder(std::move(builder)) {}

    const std::string& name() const { return prefabName; }
    bool valid() const { return static_cast<bool>(builder); }

private:
    friend GameObject* Instantiate(const Prefab& prefab, Transform* parent);
    std::string prefabName;
    Builder builder;
};

/// Builds the template under `parent` (a scene root when null). Null, with an error, for an empty prefab.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
/// Deep-copies a live hierarchy under `parent`, keeping its local pose; references that point inside the
/// copied hierarchy point to the copies.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);

} // namespace engine
