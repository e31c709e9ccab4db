/*
 * Keeps two lists of renderers: the living ones, joined in the constructors and left in the
 * destructor, and the enabled ones, joined and left through OnEnable and OnDisable. Each renderer
 * shares its mesh and material with other holders until material() swaps the material for a
 * private copy.
 */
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

std::vector<MeshRenderer*>& Alive() {
    static std::vector<MeshRenderer*> list;
    return list;
}

std::uint64_t made = 0;
} // namespace

MeshRenderer::MeshRenderer() {
    JoinEveryone();
}

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
    : drawnMesh(std::move(mesh)), drawnMaterial(std::move(material)) {
    JoinEveryone();
}

// ownMaterial and listed keep their false defaults: the copy's first material() call clones again,
// and OnEnable has to list the copy itself.
MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Component(other), sortingOrder(other.sortingOrder), drawnMesh(other.drawnMesh),
      drawnMaterial(other.drawnMaterial), inPlace(other.inPlace) {
    JoinEveryone();
}

MeshRenderer::~MeshRenderer() {
    if (listed) {
        std::erase(Registry(), this);
    }
    // The last one takes this one's place.
    std::vector<MeshRenderer*>& alive = Alive();
    // No search is needed: when B leaves A, B, C, C moves to index 1 and its everyoneIndex becomes
    // 1. If this is the last entry, it overwrites itself and pop_back drops it.
    alive[everyoneIndex] = alive.back();
    alive[everyoneIndex]->everyoneIndex = everyoneIndex;
    alive.pop_back();
}

void MeshRenderer::JoinEveryone() {
    everyoneIndex = Alive().size();
    Alive().push_back(this);
    ++made;
}

const std::vector<MeshRenderer*>& MeshRenderer::Everyone() {
    return Alive();
}

std::uint64_t MeshRenderer::madeCount() {
    return made;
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
        // std::erase closes the gap without reordering, so the rest stay in the order they were
        // enabled.
        std::erase(Registry(), this);
        listed = false;
    }
}

} // namespace engine
