#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"

#include <memory>

namespace engine {
class GameObject;
class Material;
class Mesh;
class MeshRenderer;
class Transform;
} // namespace engine

/// The few lines every built scene repeats: an object placed under its parent, drawn with a material.
namespace SceneParts {

/// A new object at this local position; no parent puts it at the scene's root.
engine::GameObject* Make(const char* name, engine::Transform* parent = nullptr,
                         const engine::Vector3& position = {});

/// A material that ignores the lights.
std::shared_ptr<engine::Material> Unlit(const char* name, const engine::Color& color);

engine::MeshRenderer* DrawMesh(engine::GameObject* object, std::shared_ptr<engine::Mesh> mesh,
                               std::shared_ptr<engine::Material> material);

} // namespace SceneParts
