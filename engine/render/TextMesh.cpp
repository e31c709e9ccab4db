/*
 * Turns a string into a mesh of textured quads, one for a placed glyph. The setters store a value
 * and raise a flag; the work waits until PrepareDraw, or a measuring call such as layout(), finds
 * the flag up. A full rebuild fetches a font if none is held, lays the text out, works out the
 * anchor offset and refills the mesh, while a change of colour alone rewrites vertex colours. Text
 * drawn from the same atlas shares one material through a weak cache.
 */
#include "engine/render/TextMesh.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

#include <map>

namespace engine {

namespace {

// One material per atlas, shared by every text mesh of that font.
std::shared_ptr<Material> FontMaterial(const std::shared_ptr<Texture>& atlas) {
    static std::map<const Texture*, std::weak_ptr<Material>> materials;
    auto& slot = materials[atlas.get()];
    // The texture is compared too, since the material found under this address may have been given
    // another one; then a new material takes over the slot.
    if (auto existing = slot.lock(); existing && existing->texture() == atlas) {
        return existing;
    }
    auto material = std::make_shared<Material>("Text " + atlas->name, Color::white(), MaterialKind::Unlit);
    material->SetTexture(atlas);
    material->blend = BlendMode::Transparent;
    slot = material;
    return material;
}

} // namespace

TextMesh::TextMesh() {
    auto mesh = std::make_shared<Mesh>();
    mesh->dynamic = true;
    mesh->name = "Text";
    SetMesh(std::move(mesh));
}

// Font, layout and flags keep their defaults here, so the copy starts dirty and lays itself out on
// first use.
TextMesh::TextMesh(const TextMesh& other)
    : MeshRenderer(other), content(other.content), tint(other.tint), style(other.style),
      pixelSize(other.pixelSize), lineSize(other.lineSize), textAnchor(other.textAnchor),
      textAlignment(other.textAlignment), spacing(other.spacing), wrap(other.wrap) {
    // The copy gets a mesh of its own, as its text may change apart from the original's.
    auto mesh = std::make_shared<Mesh>();
    mesh->dynamic = true;
    mesh->name = "Text";
    SetMesh(std::move(mesh));
}

void TextMesh::SetText(std::string text) {
    if (text != content) {
        content = std::move(text);
        dirty = true;
    }
}

void TextMesh::SetColor(const Color& color) {
    if (!(color == tint)) {
        tint = color;
        colourDirty = true;
    }
}

void TextMesh::SetFontStyle(FontStyle s) {
    style = s;
    // Dropping the font makes the next Rebuild fetch one for the new style.
    font = nullptr;
    dirty = true;
}

void TextMesh::SetFontPixelSize(int pixels) {
    pixelSize = pixels;
    font = nullptr;
    dirty = true;
}

void TextMesh::SetCharacterSize(float size) {
    lineSize = size;
    dirty = true;
}

void TextMesh::SetAnchor(TextAnchor anchor) {
    textAnchor = anchor;
    dirty = true;
}

void TextMesh::SetAlignment(TextAlignment alignment) {
    textAlignment = alignment;
    dirty = true;
}

void TextMesh::SetLineSpacing(float s) {
    spacing = s;
    dirty = true;
}

void TextMesh::SetWrapWidth(float width) {
    wrap = width;
    dirty = true;
}

const TextLayout& TextMesh::layout() {
    if (dirty) {
        Rebuild();
    }
    return laidOut;
}

Vector2 TextMesh::blockOrigin() {
    // Called for its side effect: origin is up to date only once a pending rebuild has run.
    layout();
    return origin;
}

Rect TextMesh::localBounds() {
    const TextLayout& l = layout();
    if (l.inkBounds.width <= 0.0f) {
        return {};
    }
    return Rect(l.inkBounds.x + origin.x, l.inkBounds.y + origin.y, l.inkBounds.width, l.inkBounds.height);
}

void TextMesh::PrepareDraw() {
    if (dirty) {
        // Rebuild writes the tint into its new vertices, so a colour change waiting at the same
        // time needs no second pass.
        Rebuild();
    } else if (colourDirty) {
        Recolour();
    }
}

void TextMesh::Recolour() {
    colourDirty = false;
    if (!mesh()) {
        return;
    }
    for (MeshVertex& v : mesh()->vertices) {
        v.color = tint;
    }
    mesh()->MarkChanged();
}

void TextMesh::Rebuild() {
    dirty = false;
    colourDirty = false;
    if (!font) {
        font = Font::Get(style, pixelSize);
    }
    laidOut = {};
    if (font) {
        TextLayoutSettings settings;
        // Font units to world units: a line height of 60 and a character size of 1.2 give a scale
        // of 0.02.
        settings.scale = lineSize / font->lineHeight();
        settings.wrapWidth = wrap;
        settings.alignment = textAlignment;
        settings.lineSpacing = spacing;
        laidOut = font->Layout(content, settings);
    }
    // The anchors are numbered row by row: MiddleRight is 5, so column 2 and row 1, which puts the
    // origin at (-width, height / 2).
    int column = static_cast<int>(textAnchor) % 3;
    int row = static_cast<int>(textAnchor) / 3;
    origin = {column == 0   ? 0.0f
              : column == 1 ? -laidOut.width * 0.5f
                            : -laidOut.width,
              row == 0   ? 0.0f
              : row == 1 ? laidOut.height * 0.5f
                         : laidOut.height};

    if (!mesh()) {
        auto fresh = std::make_shared<Mesh>();
        fresh->dynamic = true;
        SetMesh(fresh);
    }
    Mesh& m = *mesh();
    m.vertices.clear();
    m.indices.clear();
    for (const PlacedGlyph& g : laidOut.glyphs) {
        auto base = static_cast<std::uint32_t>(m.vertices.size());
        float x0 = g.box.xMin() + origin.x, x1 = g.box.xMax() + origin.x;
        float y0 = g.box.yMin() + origin.y, y1 = g.box.yMax() + origin.y;
        Vector3 normal = Vector3::back();
        // Atlas rows run downwards while y runs up, so the top edge y1 takes the smallest v.
        m.vertices.push_back({{x0, y1, 0}, normal, {g.uv.xMin(), g.uv.yMin()}, tint});
        m.vertices.push_back({{x1, y1, 0}, normal, {g.uv.xMax(), g.uv.yMin()}, tint});
        m.vertices.push_back({{x1, y0, 0}, normal, {g.uv.xMax(), g.uv.yMax()}, tint});
        m.vertices.push_back({{x0, y0, 0}, normal, {g.uv.xMin(), g.uv.yMax()}, tint});
        // Clockwise from the front (from -z), as every front face.
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    m.MarkChanged();
    // A material of the object's own is kept even when the atlas differs; a shared one is replaced
    // when the font brings another atlas.
    if (font && (!sharedMaterial() || (!hasOwnMaterial() && materialAtlas != font->atlas().get()))) {
        SetSharedMaterial(FontMaterial(font->atlas()));
        materialAtlas = font->atlas().get();
    }
}

} // namespace engine
