/*
 * Builds materials and decides which of them count as transparent.
 */
#include "engine/render/Material.h"

#include "engine/render/Texture.h"

namespace engine {

Material::Material(std::string name, const Color& color, MaterialKind kind)
    : name(std::move(name)), kind(kind), tint(color) {}

bool Material::IsTransparent() const {
    switch (blend) {
    case BlendMode::Opaque:
        return false;
    case BlendMode::Transparent:
    case BlendMode::Additive:
        return true;
    case BlendMode::Auto:
        break;
    }
    // Auto looks at the tint first, then the texture; an alpha of 0.9995 still counts as opaque.
    return tint.a < 0.999f || (picture && picture->HasTransparency());
}

} // namespace engine
