#pragma once

// How a surface looks: colour with alpha, an optional texture, lit or unlit, and how it blends.
//
//   auto rubber = std::make_shared<engine::Material>("Ball", engine::Color::Hex(0xF28C28));
//   renderer->SetSharedMaterial(rubber);          // many renderers may share one material
//   renderer->material()->SetColor({1, 1, 1, 0.5f});   // this renderer's own copy: the others keep theirs
//
// Lit materials get the scene's soft cartoon shading (a smooth light band, ambient light and a rim light);
// unlit ones show colour times texture. With BlendMode::Auto a material is drawn as transparent (blended,
// back to front) whenever its alpha is below 1 or its texture has see-through texels.

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Texture;

enum class MaterialKind { Lit, Unlit };
enum class BlendMode { Auto, Opaque, Transparent, Additive };

class Material {
public:
    explicit Material(std::string name = "Material", const Color& color = Color::white(),
                      MaterialKind kind = MaterialKind::Lit);
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    const Color& color() const { return tint; }
    void SetColor(const Color& color) { tint = color; }
    const std::shared_ptr<Texture>& texture() const { return picture; }
    void SetTexture(std::shared_ptr<Texture> texture) { picture = std::move(texture); }

    /// Whether it is drawn blended, after the opaque objects.
    bool IsTransparent() const;

    std::string name;
    MaterialKind kind = MaterialKind::Lit;
    BlendMode blend = BlendMode::Auto;
    /// Both faces drawn (leaves, confetti, nets).
    bool doubleSided = false;
    /// Writes depth even when transparent; off by default so blended things do not hide each other.
    bool transparentDepthWrite = false;
    /// Adds its own light: 0 none, 1 the colour shows at full strength whatever the lighting.
    float emission = 0.0f;
    /// Strength of the rim light on lit materials.
    float rim = 1.0f;
    Vector2 textureScale{1.0f, 1.0f};
    Vector2 textureOffset{0.0f, 0.0f};
    /// Among transparent objects at the same depth, lower draws first; also orders opaque state changes.
    int renderQueue = 0;

    /// The GL context (the renderer's) that has already drawn with this material's state; a copy shares it.
    mutable std::uint64_t warmedIn = 0;

private:
    Color tint;
    std::shared_ptr<Texture> picture;
};

} // namespace engine
