#pragma once

// Draws a mesh with a material at its object's transform.
//
//   auto* renderer = object->AddComponent<engine::MeshRenderer>(engine::Mesh::Sphere(0.5f), ballMaterial);
//   renderer->material()->SetColor({1, 1, 1, 0.5f});   // its own copy from now on; others sharing keep
//   theirs renderer->SetSharedMaterial(boardMaterial);        // back to a shared one (the board of an
//   environment)
//
// sharedMaterial() is the material the renderer draws with: the shared one, or its own copy once
// material() has made it. A renderer draws for every camera whose culling mask holds its object's layer.

#include "engine/core/Component.h"
#include "engine/core/Matrix4x4.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Mesh;
class Material;

class MeshRenderer : public Component {
public:
    MeshRenderer();
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);
    /// A copy draws the same mesh with the same material (an own copy included, as shared from then on).
    MeshRenderer(const MeshRenderer& other);
    MeshRenderer& operator=(const MeshRenderer&) = delete;
    ~MeshRenderer() override;

    const std::shared_ptr<Mesh>& mesh() const { return drawnMesh; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { drawnMesh = std::move(mesh); }

    /// This renderer's own material: copied from the shared one at the first call, then kept.
    /// Never null: a renderer without a material gets a plain white one.
    Material* material();
    /// What the renderer draws with (may be null before any material is set).
    const std::shared_ptr<Material>& sharedMaterial() const { return drawnMaterial; }
    /// Draws with this material from now on, shared with whoever else holds it.
    void SetSharedMaterial(std::shared_ptr<Material> material);
    bool hasOwnMaterial() const { return ownMaterial; }

    /// Where the mesh is drawn; the object's transform unless a subclass draws in another space.
    virtual Matrix4x4 drawMatrix() const;

    /// Called once per drawn frame before any camera draws: text and particles build their meshes here.
    virtual void PrepareDraw() {}

    /// Drawn by an interface batch in place, so cameras leave it out.
    bool drawnInPlace() const { return inPlace; }
    void SetDrawnInPlace(bool drawnInPlace) { inPlace = drawnInPlace; }
    /// Among transparent renderers at the same depth, lower draws first.
    int sortingOrder = 0;

    /// Every renderer alive, enabled or not, in no particular order: what may be drawn later.
    static const std::vector<MeshRenderer*>& Everyone();
    /// How many renderers have been made so far; changes whenever Everyone() gains one.
    static std::uint64_t madeCount();

    /// Enabled renderers of active objects, in the order they were enabled.
    static const std::vector<MeshRenderer*>& All();

    /// Subclasses that override these call them too.
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Mesh> drawnMesh;
    std::shared_ptr<Material> drawnMaterial;
    bool ownMaterial = false;
    bool inPlace = false;
    bool listed = false;
    // Where this renderer sits in Everyone().
    std::size_t everyoneIndex = 0;
    void JoinEveryone();
};

} // namespace engine
