#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<MeshRenderer*>& Registry() {
    static std::vector<MeshRenderer*> list;
    return list;
}
} // namespace

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
    : drawnMesh(std::move(mesh)), drawnMaterial(std::move(material)) {}

MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Component(other), sortingOrder(other.sortingOrder), drawnMesh(other.drawnMesh),
      drawnMaterial(other.drawnMaterial), inPlace(other.inPlace) {}

MeshRenderer::~MeshRenderer() {
    if (listed) {
        std::erase(Registry(), this);
    }
}

Material* MeshRenderer::material() {
    if (!ownMaterial) {
        drawnMaterial =
            drawnMaterial ? std::make_shared<Material>(*drawnMaterial) : std::make_shared<Material>();
        drawnMaterial->name += " (Instance)";
        ownMaterial = true;
    }
    return drawnMaterial.get();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    drawnMaterial = std::move(material);
    ownMaterial = false;
}

Matrix4x4 MeshRenderer::drawMatrix() const {
    return transform()->localToWorldMatrix();
}

const std::vector<MeshRenderer*>& MeshRenderer::All() {
    return Registry();
}

void MeshRenderer::OnEnable() {
    if (!listed) {
        Registry().push_back(this);
        listed = true;
    }
}

void MeshRenderer::OnDisable() {
    if (listed) {
        std::erase(Registry(), this);
        listed = false;
    }
}

} // namespace engine
