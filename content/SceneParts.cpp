/*
 * Small helpers for assembling scenes in code: one creates and places an object, one makes a
 * material, and one attaches the renderer that joins a mesh and a material to that object.
 */
#include "content/SceneParts.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace SceneParts {

engine::GameObject* Make(const char* name, engine::Transform* parent, const engine::Vector3& position) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    // Relative to the parent given above, not to the world.
    object->transform()->SetLocalPosition(position);
    return object;
}

std::shared_ptr<engine::Material> Unlit(const char* name, const engine::Color& color) {
    return std::make_shared<engine::Material>(name, color, engine::MaterialKind::Unlit);
}

engine::MeshRenderer* DrawMesh(engine::GameObject* object, std::shared_ptr<engine::Mesh> mesh,
                               std::shared_ptr<engine::Material> material) {
    // Both pointers are moved on; a caller that passed a copy still holds its share.
    return object->AddComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
}

} // namespace SceneParts
