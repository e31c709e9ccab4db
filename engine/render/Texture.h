#pragma once

// A picture for materials, interface images and font atlases.
//
//   auto checker = engine::Texture::FromPixels(2, 2, {255,255,255,255, 0,0,0,255, 0,0,0,255,
//   255,255,255,255}); auto icon = engine::Texture::LoadPng("icons/ball.png");   // null, with an error in
//   the log, when unreadable material->SetTexture(icon);
//
// The pixels stay in memory (RGBA, 8 bits a channel, rows from the top; one byte a texel for an alpha
// texture), so headless runs and tests can read what would be drawn. The renderer uploads a texture the first
// time it draws it and again after SetPixels. Textures are shared by std::shared_ptr; they may be made before
// or without a window.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class TextureFilter { Linear, Nearest };
enum class TextureWrap { Clamp, Repeat };
/// Rgba: four bytes a texel. Alpha: one byte a texel, drawn as white of that coverage (a glyph atlas), a
/// quarter of the memory to fill and upload.
enum class TextureFormat { Rgba, Alpha };
inline constexpr int BytesPerTexel(TextureFormat format) {
    return format == TextureFormat::Alpha ? 1 : 4;
}

struct TextureSettings {
    TextureFilter filter = TextureFilter::Linear;
    TextureWrap wrap = TextureWrap::Clamp;
    /// Smaller copies for textures seen from afar (board patterns, backdrops).
    bool mipmaps = false;
    TextureFormat format = TextureFormat::Rgba;
};

class Texture {
public:
    /// `rgba` holds width * height * 4 bytes (1 for an alpha texture), rows from the top. Null (with an error
    /// logged) when the sizes do not match or are not positive.
    static std::shared_ptr<Texture> FromPixels(int width, int height, std::vector<std::uint8_t> rgba,
                                               const TextureSettings& settings = {});
    /// A PNG (or any picture stb_image reads) from a file; null with an error logged when unreadable.
    static std::shared_ptr<Texture> LoadPng(const std::string& path, const TextureSettings& settings = {});
    static std::shared_ptr<Texture> FromPngMemory(const std::uint8_t* bytes, std::size_t size,
                                                  const TextureSettings& settings = {});
    /// A texture made by `make` the first time anything asks for its size or pixels (when it is first drawn,
    /// say), so pictures that may never be shown cost nothing. `opaque` promises that every texel will be
    /// opaque, so a material can be sorted without making it. Made null, it is one white pixel.
    /// While MakeAhead is on, it is also begun on a background thread, so `make` must not touch shared
    /// state; asked for before that is done, it waits for it (or makes it, when not yet begun). Pictures are
    /// begun in the order they were asked for, those `First` before the others.
    enum class AheadOrder { InTurn, First };
    static std::shared_ptr<Texture> Later(std::function<std::shared_ptr<Texture>()> make, bool opaque,
                                          AheadOrder order = AheadOrder::InTurn);
    /// As above, for a texture whose size is known before it is made: asking for its size (to lay out an
    /// image, say) does not make it. Made at another size, it takes that size, with an error logged.
    static std::shared_ptr<Texture> Later(int width, int height,
                                          std::function<std::shared_ptr<Texture>()> make, bool opaque,
                                          AheadOrder order = AheadOrder::InTurn);
    /// Whether textures made Later from now on are begun on background threads at once: on while a
    /// renderer that draws them soon is up, off (the default) where nothing may ever draw them.
    static void SetMakeAhead(bool on);
    /// One opaque white pixel: what untextured materials and plain interface panels sample.
    static const std::shared_ptr<Texture>& white();

    Texture(int width, int height, std::vector<std::uint8_t> rgba, const TextureSettings& settings);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const {
        if (!sizePromised) {
            Realize();
        }
        return pixelWidth;
    }
    int height() const {
        if (!sizePromised) {
            Realize();
        }
        return pixelHeight;
    }
    const std::vector<std::uint8_t>& pixels() const {
        Realize();
        return rgba;
    }
    const TextureSettings& settings() const {
        Realize();
        return textureSettings;
    }
    /// Bytes a texel: 4, or 1 for an alpha texture.
    int channels() const { return BytesPerTexel(settings().format); }
    /// Whether it is still to be made (see Later).
    bool pending() const { return static_cast<bool>(maker); }

    struct Making;
    /// The colour at a pixel (x from the left, y from the top) as 0xRRGGBBAA; zero outside. An alpha
    /// texture's texels are white.
    std::uint32_t PixelAt(int x, int y) const;

    /// Whether any texel is not fully opaque (looked at again only after the pixels change).
    bool HasTransparency() const;

    struct Level {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgba;
    };
    /// The smaller copies a texture with mipmaps is drawn with from afar, halving down to one texel; each
    /// texel the rounded average of four of the one before, as a driver's own mipmaps are. Made when first
    /// asked for after the pixels change (by the thread that makes a texture ahead, for one made Later).
    const std::vector<Level>& SmallerLevels() const;

    /// Replaces the pixels; false (nothing changed) when the size does not match width * height * channels.
    bool SetPixels(std::vector<std::uint8_t> rgba);
    /// Changes a part in place; the caller writes into MutablePixels() and then calls MarkChanged.
    std::vector<std::uint8_t>& MutablePixels() {
        Realize();
        return rgba;
    }
    void MarkChanged() { wholeVersion = ++contentVersion; }
    /// As MarkChanged, when only `count` rows from `firstRow` changed: the renderer uploads just those.
    void MarkRowsChanged(int firstRow, int count);
    /// Promises that only rows marked changed are ever drawn from (a glyph atlas: its empty part is never
    /// sampled), so the rest is never uploaded.
    void DrawOnlyMarkedRows() { onlyMarkedRows = true; }
    /// The rows marked changed since the last change of the whole picture, [first, end); empty when none.
    int changedRowsBegin() const { return rowsBegin; }
    int changedRowsEnd() const { return rowsEnd; }
    /// The version of the last change of the whole picture: a copy older than it is uploaded whole.
    std::uint64_t wholeChangeVersion() const { return wholeVersion; }
    bool drawsOnlyMarkedRows() const { return onlyMarkedRows; }
    /// Grows or shrinks the picture, keeping the top-left part and filling the rest with zero.
    void Resize(int width, int height);

    /// Changes each time the pixels change; the renderer re-uploads when it differs from what it holds.
    std::uint64_t version() const { return contentVersion; }
    /// A name for the log.
    std::string name;

    // The renderer's copy: its handle, the pixels' version it holds and the GL context it lives in.
    unsigned gpuHandle = 0;
    std::uint64_t gpuVersion = 0;
    std::uint64_t gpuContext = 0;
    int gpuWidth = 0;
    int gpuHeight = 0;

private:
    void Realize() const {
        if (maker) {
            MakeNow();
        }
    }
    void MakeNow() const;

    // A texture made Later holds its maker until first asked; making it fills in what follows.
    mutable std::shared_ptr<Making> maker;
    mutable int pixelWidth = 0;
    mutable int pixelHeight = 0;
    mutable std::vector<std::uint8_t> rgba;
    mutable TextureSettings textureSettings;
    std::uint64_t contentVersion = 1;
    std::uint64_t wholeVersion = 1;
    int rowsBegin = 0;
    int rowsEnd = 0;
    bool onlyMarkedRows = false;
    mutable std::uint64_t transparencyVersion = 0;
    mutable std::vector<Level> levels;
    mutable std::uint64_t levelsVersion = 0;
    mutable bool transparent = false;
    // Made Later with its size given: the size holds before it is made.
    mutable bool sizePromised = false;
};

} // namespace engine
