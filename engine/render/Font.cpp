#include "engine/render/Font.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Texture.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <system_error>
#include <thread>
#include <utility>

namespace engine {

namespace {

namespace fs = std::filesystem;

constexpr int GLYPH_PADDING = 2;
constexpr char32_t REPLACEMENT = 0xFFFD;

struct FontFiles {
    std::vector<std::string> names;
    const char* package;
};

FontFiles FilesFor(FontStyle style) {
    switch (style) {
    case FontStyle::Title:
        return {{"LeagueSpartan-Black.otf", "LeagueSpartan-ExtraBold.otf", "LeagueSpartan-Bold.otf"},
                "fonts-league-spartan"};
    case FontStyle::Body:
        return {{"Comfortaa-Bold.ttf", "Comfortaa-Regular.ttf"}, "fonts-comfortaa"};
    case FontStyle::Plain:
        break;
    }
    return {{"DejaVuSans-Bold.ttf", "DejaVuSans.ttf"}, "fonts-dejavu-core"};
}

const char* StyleName(FontStyle style) {
    switch (style) {
    case FontStyle::Title:
        return "title";
    case FontStyle::Body:
        return "body";
    case FontStyle::Plain:
        break;
    }
    return "plain";
}

std::vector<fs::path> FontFolders() {
    std::vector<fs::path> folders;
    if (!Resources::root().empty()) {
        folders.emplace_back(fs::path(Resources::root()) / "fonts");
    }
    folders.emplace_back("/usr/share/fonts");
    folders.emplace_back("/usr/local/share/fonts");
    if (const char* home = std::getenv("HOME"); home && *home) {
        folders.emplace_back(fs::path(home) / ".local/share/fonts");
    }
    return folders;
}

// The first file of this name under the font folders, folder by folder. The folders are walked once (for
// each set of folders) and every file name kept, as a walk costs more than looking up a name.
std::string FindByName(const std::string& fileName) {
    static std::map<std::string, std::map<std::string, std::string>> walked;
    std::vector<fs::path> folders = FontFolders();
    std::string key;
    for (const fs::path& folder : folders) {
        key += folder.string() + '\n';
    }
    auto [files, fresh] = walked.try_emplace(key);
    if (fresh) {
        std::error_code error;
        for (const fs::path& folder : folders) {
            if (!fs::is_directory(folder, error)) {
                continue;
            }
            fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
            for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
                files->second.try_emplace(it->path().filename().string(), it->path().string());
            }
        }
    }
    auto found = files->second.find(fileName);
    return found == files->second.end() ? std::string() : found->second;
}

// A FreeType value in 26.6 fixed point, rounded up to whole pixels.
int CeilPixels(FT_Pos value) {
    return static_cast<int>(((value + 63) & -64) / 64);
}

std::string ErrorText(FT_Error error) {
    if (const char* text = FT_Error_String(error)) {
        return text;
    }
    return "error " + std::to_string(error);
}

// Opening and closing faces change the font library's shared state; glyphs of different faces may be
// rasterised on different threads at once.
std::mutex& FaceMutex() {
    // Never freed: a font still loading ahead as the program ends may yet take it.
    static auto* mutex = new std::mutex();
    return *mutex;
}

// The font library, started at the first font. Never closed: faces may outlive every other static.
FT_Library Library() {
    static FT_Library library = [] {
        FT_Library started = nullptr;
        if (FT_Error error = FT_Init_FreeType(&started)) {
            Log::Error("Cannot start the font library: " + ErrorText(error));
            return static_cast<FT_Library>(nullptr);
        }
        return started;
    }();
    return library;
}

bool EnsureFontLibrary() {
    return Library() != nullptr;
}

// Hinted lightly (vertically only), which keeps the letters' shapes and spacing at every size.
constexpr FT_Int32 GLYPH_LOADING = FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT;

using FontKey = std::pair<int, int>;

std::map<FontKey, std::shared_ptr<Font>>& Cache() {
    static std::map<FontKey, std::shared_ptr<Font>> cache;
    return cache;
}

// The fonts the first frames ask for, and those an earlier run's first frames asked for, being loaded.
struct LoadAhead {
    std::string file;
    std::vector<FontKey> remembered;
    std::vector<FontKey> asked;
    bool recording = false;
    std::map<FontKey, std::shared_future<std::shared_ptr<Font>>> loading;
    // The fonts first asked for after the first frames (a screen's large title, say), by this run and the
    // ones before it, and those of them being loaded; these are kept until asked for.
    std::string laterFile;
    std::vector<FontKey> later;
    std::map<FontKey, std::shared_future<std::shared_ptr<Font>>> laterLoading;
};

// At most this many later fonts are remembered, the newest kept: a window of another size asks for others.
constexpr std::size_t LATER_FONTS_KEPT = 48;

LoadAhead& Ahead() {
    static LoadAhead ahead;
    return ahead;
}

// Begins loading `wanted` on `threads` background threads, each font once: none already made or loading.
// The files are found here, as the search is not shared between threads; the threads share the list.
void BeginLoading(LoadAhead& ahead, const std::vector<FontKey>& wanted,
                  std::map<FontKey, std::shared_future<std::shared_ptr<Font>>>& into, std::size_t threads) {
    struct Job {
        FontKey key;
        std::string path;
        std::promise<std::shared_ptr<Font>> made;
    };
    auto jobs = std::make_shared<std::vector<Job>>();
    for (const FontKey& key : wanted) {
        std::vector<std::string> files = Font::CandidateFiles(static_cast<FontStyle>(key.first));
        if (!files.empty() && !Cache().contains(key) && !ahead.loading.contains(key) &&
            !ahead.laterLoading.contains(key)) {
            jobs->push_back({key, files.front(), {}});
        }
    }
    for (Job& job : *jobs) {
        into[job.key] = job.made.get_future().share();
    }
    for (std::size_t first = 0; first < threads && first < jobs->size(); ++first) {
        auto work = [jobs, first, threads] {
            for (std::size_t i = first; i < jobs->size(); i += threads) {
                Job& job = (*jobs)[i];
                job.made.set_value(Font::Load(job.path, job.key.second));
            }
        };
        try {
            std::thread(work).detach();
        } catch (const std::system_error&) {
            work();
        }
    }
}

std::vector<FontKey> ReadFontList(const std::string& file) {
    std::vector<FontKey> keys;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        int style = 0, size = 0;
        const char* end = line.data() + line.size();
        auto [afterStyle, styleError] = std::from_chars(line.data(), end, style);
        if (styleError != std::errc() || afterStyle == end || *afterStyle != ' ') {
            continue;
        }
        auto [afterSize, sizeError] = std::from_chars(afterStyle + 1, end, size);
        if (sizeError != std::errc() || afterSize != end || style < 0 || style > 2 || size < 4 ||
            size > 512) {
            continue;
        }
        FontKey key{style, size};
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
            keys.push_back(key);
        }
    }
    return keys;
}

// A built-in list of fonts as the lists kept in files hold them: sizes clamped as Get clamps them, each once.
std::vector<FontKey> GuessedKeys(const std::vector<std::pair<FontStyle, int>>& guess) {
    std::vector<FontKey> keys;
    for (const auto& [style, size] : guess) {
        FontKey key{static_cast<int>(style), std::clamp(size, 4, 512)};
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
            keys.push_back(key);
        }
    }
    return keys;
}

void WriteFontList(const std::string& file, const std::vector<FontKey>& keys) {
    std::error_code error;
    fs::create_directories(fs::path(file).parent_path(), error);
    std::string temporary = file + ".part";
    {
        std::ofstream out(temporary, std::ios::trunc);
        for (const FontKey& key : keys) {
            out << key.first << ' ' << key.second << '\n';
        }
        if (!out.flush()) {
            Log::Warning("fonts: cannot write the list of fonts to load ahead to " + file);
            return;
        }
    }
    fs::rename(temporary, file, error);
    if (error) {
        Log::Warning("fonts: cannot keep the list of fonts to load ahead: " + error.message());
    }
}

struct AtlasSize {
    int width = 256;
    int height = 256;
};

AtlasSize AtlasSizeFor(int pixelSize) {
    // Room for about 160 glyphs of this size: a square, or half of one where that holds them.
    double wanted = double(pixelSize + GLYPH_PADDING) * (pixelSize + GLYPH_PADDING) * 0.8 * 160.0;
    AtlasSize size;
    while (double(size.width) * size.height < wanted && size.height < 4096) {
        if (size.height < size.width) {
            size.height *= 2;
        } else {
            size.width *= 2;
        }
    }
    return size;
}

} // namespace

std::vector<std::string> Font::CandidateFiles(FontStyle style) {
    // The font folders are searched once per style and resources folder, not at every new text size.
    static std::map<std::pair<int, std::string>, std::vector<std::string>> searched;
    auto key = std::make_pair(static_cast<int>(style), Resources::root());
    if (auto it = searched.find(key); it != searched.end()) {
        return it->second;
    }
    std::vector<std::string>& files = searched[key];
    for (FontStyle tried : {style, FontStyle::Plain}) {
        for (const std::string& name : FilesFor(tried).names) {
            std::string found = FindByName(name);
            if (!found.empty() && std::find(files.begin(), files.end(), found) == files.end()) {
                files.push_back(found);
            }
        }
    }
    return files;
}

std::string Font::FindFile(FontStyle style) {
    std::vector<std::string> files = CandidateFiles(style);
    return files.empty() ? std::string() : files.front();
}

std::shared_ptr<Font> Font::Get(FontStyle style, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 4, 512);
    auto key = std::make_pair(static_cast<int>(style), pixelSize);
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) {
        return it->second;
    }
    LoadAhead& ahead = Ahead();
    if (ahead.recording) {
        ahead.asked.push_back(key);
    }
    // One loaded ahead is taken; one that did not load is looked for as usual below.
    for (auto* loading : {&ahead.loading, &ahead.laterLoading}) {
        if (auto it = loading->find(key); it != loading->end()) {
            std::shared_ptr<Font> font = it->second.get();
            loading->erase(it);
            if (font) {
                cache[key] = font;
                return font;
            }
        }
    }
    // Made here, in the frame that asks: the next start loads it ahead.
    if (!ahead.recording && !ahead.laterFile.empty() &&
        std::find(ahead.later.begin(), ahead.later.end(), key) == ahead.later.end()) {
        ahead.later.push_back(key);
        if (ahead.later.size() > LATER_FONTS_KEPT) {
            ahead.later.erase(ahead.later.begin());
        }
        WriteFontList(ahead.laterFile, ahead.later);
    }
    // A file that did not open once is not tried again: it is damaged or not a font, and every text of every
    // frame would otherwise try it (and log it) anew.
    static std::set<std::string> broken;
    for (const std::string& path : CandidateFiles(style)) {
        if (broken.contains(path)) {
            continue;
        }
        // Only the characters this frame's texts use are rasterised now, the rest as they are first needed.
        if (std::shared_ptr<Font> font = Open(path, pixelSize, false)) {
            cache[key] = font;
            return font;
        }
        broken.insert(path);
    }
    static bool reported[3] = {false, false, false};
    if (!reported[static_cast<int>(style)]) {
        reported[static_cast<int>(style)] = true;
        Log::Error(std::string("No usable font for ") + StyleName(style) + " text: install " +
                   FilesFor(style).package + " or " + FilesFor(FontStyle::Plain).package +
                   " (scripts/deps does); text is not drawn");
    }
    // Remembered as missing, so later texts of this size do not search again.
    cache[key] = nullptr;
    return nullptr;
}

std::shared_ptr<Font> Font::Load(const std::string& path, int pixelSize) {
    return Open(path, pixelSize, true);
}

std::shared_ptr<Font> Font::Open(const std::string& path, int pixelSize, bool prepareAscii) {
    if (!EnsureFontLibrary()) {
        return nullptr;
    }
    pixelSize = std::clamp(pixelSize, 4, 512);
    FT_Face face = nullptr;
    FT_Error error = 0;
    {
        std::lock_guard lock(FaceMutex());
        error = FT_New_Face(Library(), path.c_str(), 0, &face);
    }
    // A font of outlines, sized in pixels; fonts of fixed bitmaps are not used.
    if (!error && !FT_IS_SCALABLE(face)) {
        error = FT_Err_Invalid_File_Format;
    }
    if (!error) {
        error = FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    }
    if (error) {
        if (face) {
            std::lock_guard lock(FaceMutex());
            FT_Done_Face(face);
        }
        Log::Error("Cannot open the font " + path + ": " + ErrorText(error));
        return nullptr;
    }
    std::shared_ptr<Font> font(new Font());
    font->face = face;
    font->size = pixelSize;
    font->filePath = path;
    // The face's design lines, scaled to the size and rounded up to whole pixels.
    const FT_Fixed scale = face->size->metrics.y_scale;
    const int ascent = CeilPixels(FT_MulFix(face->ascender, scale));
    const int descent = CeilPixels(FT_MulFix(face->descender, scale));
    const int height = CeilPixels(FT_MulFix(face->ascender - face->descender, scale));
    const int lineSkip = CeilPixels(FT_MulFix(face->height, scale));
    font->fontAscent = static_cast<float>(ascent);
    font->fontDescent = static_cast<float>(-descent);
    font->fontLineHeight = static_cast<float>(std::max(lineSkip, height));
    // Transparent texels are white too (an alpha texture is), so filtering at a glyph's edge does not darken
    // it.
    AtlasSize atlas = AtlasSizeFor(pixelSize);
    TextureSettings alphaOnly;
    alphaOnly.format = TextureFormat::Alpha;
    font->atlasTexture = std::make_shared<Texture>(
        atlas.width, atlas.height,
        std::vector<std::uint8_t>(static_cast<std::size_t>(atlas.width) * atlas.height, 0), alphaOnly);
    // Only glyphs and their borders are drawn from; the rest of the atlas need not be uploaded.
    font->atlasTexture->DrawOnlyMarkedRows();
    font->atlasTexture->name =
        "glyphs of " + fs::path(path).filename().string() + " " + std::to_string(pixelSize);
    if (prepareAscii) {
        font->Prepare(" !\"#$%&'()*+,-./"
                      "0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~");
    }
    return font;
}

void Font::ClearCache() {
    LoadAhead& ahead = Ahead();
    for (auto& [key, loading] : ahead.loading) {
        loading.wait();
    }
    ahead.loading.clear();
    for (auto& [key, loading] : ahead.laterLoading) {
        loading.wait();
    }
    ahead.laterLoading.clear();
    Cache().clear();
}

void Font::LoadAheadFrom(const std::string& file, const std::vector<std::pair<FontStyle, int>>& guess) {
    LoadAhead& ahead = Ahead();
    ahead.file = file;
    ahead.recording = true;
    ahead.asked.clear();
    ahead.remembered = ReadFontList(file);
    std::vector<FontKey> wanted = ahead.remembered.empty() ? GuessedKeys(guess) : ahead.remembered;
    if (wanted.empty() || !EnsureFontLibrary()) {
        return;
    }
    BeginLoading(ahead, wanted, ahead.loading, 2);
}

void Font::LoadLaterAheadFrom(const std::string& file, const std::vector<std::pair<FontStyle, int>>& guess) {
    LoadAhead& ahead = Ahead();
    ahead.laterFile = file;
    ahead.later = file.empty() ? std::vector<FontKey>{} : ReadFontList(file);
    if (!file.empty() && ahead.later.empty()) {
        ahead.later = GuessedKeys(guess);
    }
}

void Font::FirstFramesDrawn(bool framesFollow) {
    LoadAhead& ahead = Ahead();
    if (!ahead.recording) {
        return;
    }
    ahead.recording = false;
    // The later fonts an earlier run asked for load on one thread: nothing waits for them yet.
    if (framesFollow && !ahead.later.empty() && EnsureFontLibrary()) {
        BeginLoading(ahead, ahead.later, ahead.laterLoading, 1);
    }
    if (!ahead.file.empty() && ahead.asked != ahead.remembered) {
        WriteFontList(ahead.file, ahead.asked);
    }
    // Loaded for a window of another size, say: nothing asks for them now.
    for (auto& [key, loading] : ahead.loading) {
        loading.wait();
    }
    ahead.loading.clear();
}

Font::~Font() {
    if (face) {
        std::lock_guard lock(FaceMutex());
        FT_Done_Face(static_cast<FT_Face>(face));
    }
}

bool Font::Pack(int width, int height, int& x, int& y) {
    const int atlasWidth = atlasTexture->width(), atlasHeight = atlasTexture->height();
    if (width + GLYPH_PADDING > atlasWidth || height + GLYPH_PADDING > atlasHeight) {
        return false;
    }
    if (shelfX + width + GLYPH_PADDING > atlasWidth) {
        shelfY += shelfHeight;
        shelfX = 0;
        shelfHeight = 0;
    }
    if (shelfY + height + GLYPH_PADDING > atlasHeight) {
        return false;
    }
    x = shelfX + GLYPH_PADDING;
    y = shelfY + GLYPH_PADDING;
    shelfX += width + GLYPH_PADDING;
    shelfHeight = std::max(shelfHeight, height + GLYPH_PADDING);
    return true;
}

const Glyph* Font::GetGlyph(char32_t codepoint) {
    if (auto it = glyphs.find(codepoint); it != glyphs.end()) {
        return &it->second;
    }
    FT_Face font = static_cast<FT_Face>(face);
    const FT_UInt index =
        codepoint > 0x10FFFF ? 0 : FT_Get_Char_Index(font, static_cast<FT_ULong>(codepoint));
    FT_Error error = index == 0 ? FT_Err_Invalid_Glyph_Index : FT_Load_Glyph(font, index, GLYPH_LOADING);
    if (error) {
        // A glyph of a damaged face is reported once; then, like a character the font lacks, it reads as '?'.
        if (index != 0) {
            Log::Warning("Cannot load the glyph " + std::to_string(static_cast<std::uint32_t>(codepoint)) +
                         " of " + filePath + ": " + ErrorText(error));
        }
        if (codepoint == U'?') {
            return nullptr;
        }
        const Glyph* question = GetGlyph(U'?');
        if (question) {
            glyphs[codepoint] = *question;
            glyphs[codepoint].codepoint = codepoint;
            return &glyphs[codepoint];
        }
        return nullptr;
    }
    FT_GlyphSlot slot = font->glyph;
    Glyph glyph;
    glyph.codepoint = codepoint;
    glyph.advance = static_cast<float>(CeilPixels(slot->metrics.horiAdvance));
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0 || slot->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
        // Nothing inked: the glyph still moves the pen.
        return &(glyphs[codepoint] = glyph);
    }
    const FT_Bitmap& bitmap = slot->bitmap;
    auto alphaAt = [&bitmap](int x, int y) { return bitmap.buffer[y * bitmap.pitch + x]; };
    // The inked part of the glyph's coverage.
    const int columns = static_cast<int>(bitmap.width), rows = static_cast<int>(bitmap.rows);
    int left = columns, right = -1, top = rows, bottom = -1;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            if (alphaAt(x, y) > 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < left) {
        return &(glyphs[codepoint] = glyph);
    }
    const int inkWidth = right - left + 1;
    const int inkHeight = bottom - top + 1;
    int atlasX = 0, atlasY = 0;
    if (!Pack(inkWidth, inkHeight, atlasX, atlasY)) {
        if (!atlasFullReported) {
            atlasFullReported = true;
            Log::Warning("The glyph atlas of " + atlasTexture->name +
                         " is full; further characters are not drawn");
        }
        return nullptr;
    }
    auto& texels = atlasTexture->MutablePixels();
    const int atlasWidth = atlasTexture->width(), atlasHeight = atlasTexture->height();
    for (int y = 0; y < inkHeight; ++y) {
        for (int x = 0; x < inkWidth; ++x) {
            texels[static_cast<std::size_t>(atlasY + y) * atlasWidth + atlasX + x] =
                alphaAt(left + x, top + y);
        }
    }
    // The glyph and the clear border that filtering at its edges reads.
    atlasTexture->MarkRowsChanged(atlasY - GLYPH_PADDING, inkHeight + 2 * GLYPH_PADDING);
    // The bitmap's corner is given from the pen on the baseline, y up; the box's corner is the ink's lower
    // left.
    glyph.box =
        Rect(static_cast<float>(slot->bitmap_left + left), static_cast<float>(slot->bitmap_top - bottom - 1),
             static_cast<float>(inkWidth), static_cast<float>(inkHeight));
    glyph.uv = Rect(static_cast<float>(atlasX) / atlasWidth, static_cast<float>(atlasY) / atlasHeight,
                    static_cast<float>(inkWidth) / atlasWidth, static_cast<float>(inkHeight) / atlasHeight);
    return &(glyphs[codepoint] = glyph);
}

void Font::Prepare(std::string_view utf8) {
    for (std::size_t offset = 0; offset < utf8.size();) {
        char32_t c = DecodeUtf8(utf8, offset);
        if (c != U'\n' && c != U'\r') {
            GetGlyph(c);
        }
    }
}

char32_t Font::DecodeUtf8(std::string_view text, std::size_t& offset) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char first = byte(offset);
    int length = first < 0x80           ? 1
                 : (first >> 5) == 0x6  ? 2
                 : (first >> 4) == 0xE  ? 3
                 : (first >> 3) == 0x1E ? 4
                                        : 0;
    if (length == 0 || offset + length > text.size()) {
        ++offset;
        return REPLACEMENT;
    }
    char32_t c = length == 1 ? first : first & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        unsigned char next = byte(offset + i);
        if ((next & 0xC0) != 0x80) {
            ++offset;
            return REPLACEMENT;
        }
        c = (c << 6) | (next & 0x3F);
    }
    static constexpr char32_t SMALLEST[5] = {0, 0, 0x80, 0x800, 0x10000};
    offset += length;
    if (c < SMALLEST[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return REPLACEMENT;
    }
    return c;
}

float Font::MeasureWidth(std::string_view utf8, float scale) {
    TextLayoutSettings settings;
    settings.scale = scale;
    float widest = 0.0f;
    for (const TextLine& line : Layout(utf8, settings).lines) {
        widest = std::max(widest, line.width);
    }
    return widest;
}

TextLayout Font::Layout(std::string_view utf8, const TextLayoutSettings& settings) {
    struct Item {
        char32_t c;
        std::size_t offset;
        const Glyph* glyph;
    };
    std::vector<Item> items;
    for (std::size_t offset = 0; offset < utf8.size();) {
        std::size_t at = offset;
        char32_t c = DecodeUtf8(utf8, offset);
        if (c == U'\r') {
            continue;
        }
        items.push_back({c, at, c == U'\n' ? nullptr : GetGlyph(c)});
    }
    const float scale = settings.scale;
    auto advanceOf = [&](const Item& item) { return item.glyph ? item.glyph->advance * scale : 0.0f; };

    // Break into lines of item ranges [begin, end).
    struct Range {
        std::size_t begin, end;
    };
    std::vector<Range> ranges;
    std::size_t lineStart = 0;
    float penX = 0.0f;
    std::size_t lastSpace = SIZE_MAX;
    for (std::size_t i = 0; i <= items.size(); ++i) {
        if (i == items.size() || items[i].c == U'\n') {
            ranges.push_back({lineStart, i});
            lineStart = i + 1;
            penX = 0.0f;
            lastSpace = SIZE_MAX;
            continue;
        }
        if (items[i].c == U' ') {
            lastSpace = i;
        }
        float advance = advanceOf(items[i]);
        bool overflows =
            settings.wrapWidth > 0.0f && penX + advance > settings.wrapWidth + 1e-3f && items[i].c != U' ';
        if (overflows && i > lineStart) {
            if (lastSpace != SIZE_MAX && lastSpace > lineStart) {
                ranges.push_back({lineStart, lastSpace});
                lineStart = lastSpace + 1;
            } else {
                ranges.push_back({lineStart, i});
                lineStart = i;
            }
            lastSpace = SIZE_MAX;
            penX = 0.0f;
            for (std::size_t k = lineStart; k < i; ++k) {
                penX += advanceOf(items[k]);
            }
        }
        penX += advance;
    }

    TextLayout layout;
    layout.lineHeight = fontLineHeight * scale * settings.lineSpacing;
    for (const Range& range : ranges) {
        TextLine line;
        std::size_t end = range.end;
        while (end > range.begin && items[end - 1].c == U' ') {
            --end;
        }
        for (std::size_t k = range.begin; k < end; ++k) {
            line.width += advanceOf(items[k]);
        }
        line.beginByte = range.begin < items.size() ? items[range.begin].offset : utf8.size();
        line.endByte = range.end < items.size() ? items[range.end].offset : utf8.size();
        layout.lines.push_back(line);
    }
    float widest = 0.0f;
    for (const TextLine& line : layout.lines) {
        widest = std::max(widest, line.width);
    }
    layout.width = settings.wrapWidth > 0.0f ? settings.wrapWidth : widest;
    layout.height = layout.lineHeight * static_cast<float>(layout.lines.size());

    bool anyInk = false;
    float inkMinX = 0, inkMinY = 0, inkMaxX = 0, inkMaxY = 0;
    for (std::size_t l = 0; l < layout.lines.size(); ++l) {
        TextLine& line = layout.lines[l];
        float free = layout.width - line.width;
        line.x = settings.alignment == TextAlignment::Left     ? 0.0f
                 : settings.alignment == TextAlignment::Center ? free * 0.5f
                                                               : free;
        line.baseline =
            -(layout.lineHeight * static_cast<float>(l) + fontAscent * scale * settings.lineSpacing);
        float pen = line.x;
        for (std::size_t k = ranges[l].begin; k < ranges[l].end; ++k) {
            const Item& item = items[k];
            if (!item.glyph) {
                continue;
            }
            const Glyph& g = *item.glyph;
            if (g.box.width > 0.0f && g.box.height > 0.0f) {
                PlacedGlyph placed;
                placed.codepoint = item.c;
                placed.box = Rect(pen + g.box.x * scale, line.baseline + g.box.y * scale, g.box.width * scale,
                                  g.box.height * scale);
                placed.uv = g.uv;
                placed.byteOffset = item.offset;
                placed.line = static_cast<int>(l);
                layout.glyphs.push_back(placed);
                if (!anyInk) {
                    inkMinX = placed.box.xMin();
                    inkMinY = placed.box.yMin();
                    inkMaxX = placed.box.xMax();
                    inkMaxY = placed.box.yMax();
                    anyInk = true;
                } else {
                    inkMinX = std::min(inkMinX, placed.box.xMin());
                    inkMinY = std::min(inkMinY, placed.box.yMin());
                    inkMaxX = std::max(inkMaxX, placed.box.xMax());
                    inkMaxY = std::max(inkMaxY, placed.box.yMax());
                }
            }
            pen += g.advance * scale;
        }
    }
    if (anyInk) {
        layout.inkBounds = Rect(inkMinX, inkMinY, inkMaxX - inkMinX, inkMaxY - inkMinY);
    }
    return layout;
}

} // namespace engine
