/*
 * Keeps pictures in memory, whether given as pixels, decoded from an image or made on demand by a
 * stored function. A texture made Later starts as one white pixel with a maker; the first call
 * that needs its contents goes through MakeNow, which runs the maker, or takes what a background
 * thread has already made, and moves the result in. Changes to the pixels raise contentVersion,
 * and the cached transparency and smaller levels remember the version they were worked out from,
 * so a mismatch means they are stale. A separate whole-picture version and a range of rows tell
 * the renderer how much to upload.
 */
#include "engine/render/Texture.h"

#include "engine/core/Log.h"
#include "engine/render/internal/GpuContext.h"

#include <stb_image.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace engine {

// What makes a texture Later, shared with the background thread that may make it ahead. Whichever thread
// runs it first makes it, under the once flag; another that runs it meanwhile waits for that.
struct Texture::Making {
    std::function<std::shared_ptr<Texture>()> make;
    std::once_flag once;
    // Written inside the once call and read after Run returns; call_once orders the two, so no
    // other lock is needed.
    std::shared_ptr<Texture> made;

    void Run() {
        std::call_once(once, [this] {
            if (make) {
                made = make();
                // A maker that hands back a texture made Later itself is made through too.
                if (made && made->maker) {
                    made->MakeNow();
                }
                // Its smaller copies are made here too, off the frame that first draws it.
                if (made && made->textureSettings.mipmaps) {
                    made->SmallerLevels();
                }
            }
            // Frees whatever the function captured as soon as it has run, rather than when the
            // texture goes.
            make = nullptr;
        });
    }
};

namespace {

// A higher nice value means a lower priority, and raising it needs no privilege.
constexpr int BACKGROUND_NICENESS = 5;

// Background threads that make textures ahead of their first use, oldest first (those asked for First before
// the rest). Kept for the life of the program (and never freed), so one still at work while the program ends
// touches nothing destroyed.
class AheadQueue {
public:
    static AheadQueue& Get() {
        static AheadQueue* queue = new AheadQueue();
        return *queue;
    }

    // Threads are started on demand, at most one per call, until the limit is reached. The queue
    // holds weak references, so waiting in it keeps no texture's maker alive.
    void Add(std::weak_ptr<Texture::Making> making, Texture::AheadOrder order) {
        {
            std::lock_guard lock(mutex);
            (order == Texture::AheadOrder::First ? first : waiting).push_back(std::move(making));
            if (threads < MaxThreads()) {
                try {
                    std::thread([this] { Work(); }).detach();
                    // Counted after the start has succeeded, so a failed start is tried again at
                    // the next Add.
                    ++threads;
                } catch (const std::system_error&) {
                    // Without a thread it is made when first asked for, as without making ahead.
                }
            }
        }
        // Sent after the lock is released, so the woken thread does not run straight into a held
        // mutex.
        wake.notify_one();
    }

    // Atomic because it is read and set without the mutex.
    std::atomic<bool> on = false;

private:
    static int MaxThreads() {
        int cores = static_cast<int>(std::thread::hardware_concurrency());
        // One core is left for the main thread: 3 cores give 2 threads, 8 give 4. An unknown count
        // is reported as 0, and the clamp turns that into 1.
        return std::clamp(cores - 1, 1, 4);
    }

    void Work() {
#ifdef __linux__
        // Below the frame's own threads (the main one, the driver's), which the first frames wait for.
        setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), BACKGROUND_NICENESS);
#endif
        for (;;) {
            // Declared inside the loop, so the reference is let go before the next wait; while the
            // work runs it keeps the Making alive even if its texture goes.
            std::shared_ptr<Texture::Making> making;
            {
                std::unique_lock lock(mutex);
                // The condition is tested before sleeping, so work queued before this thread got
                // here is not missed, and a spurious wake goes back to waiting.
                wake.wait(lock, [this] { return !first.empty() || !waiting.empty(); });
                std::deque<std::weak_ptr<Texture::Making>>& next = first.empty() ? waiting : first;
                making = next.front().lock();
                next.pop_front();
            }
            // A texture that went before it was made (or that the main thread made) costs nothing.
            if (making) {
                // Run outside the lock, so a slow maker holds up neither Add nor the other
                // workers.
                making->Run();
            }
        }
    }

    // Guards both queues and the thread count.
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::weak_ptr<Texture::Making>> first;
    std::deque<std::weak_ptr<Texture::Making>> waiting;
    int threads = 0;
};

// Takes over the decoded buffer and frees it after copying. The buffer must hold four bytes a
// pixel, which is why both callers ask stb_image for 4 channels.
std::shared_ptr<Texture> FromDecoded(stbi_uc* decoded, int width, int height, const TextureSettings& settings,
                                     const std::string& what) {
    if (!decoded) {
        Log::Error("Cannot read the picture " + what + ": " +
                   (stbi_failure_reason() ? stbi_failure_reason() : "?"));
        return nullptr;
    }
    std::vector<std::uint8_t> rgba(decoded, decoded + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(decoded);
    auto texture = std::make_shared<Texture>(width, height, std::move(rgba), settings);
    texture->name = what;
    return texture;
}

} // namespace

// Checks nothing itself; FromPixels compares the sizes with the byte count before coming here.
Texture::Texture(int width, int height, std::vector<std::uint8_t> pixels, const TextureSettings& settings)
    : pixelWidth(width), pixelHeight(height), rgba(std::move(pixels)), textureSettings(settings) {}

Texture::~Texture() {
    if (gpuHandle) {
        detail::ReleaseGpuTexture(gpuHandle, gpuContext);
    }
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::vector<std::uint8_t> rgba,
                                             const TextureSettings& settings) {
    const auto channels = static_cast<std::size_t>(BytesPerTexel(settings.format));
    // The signs are tested first, as a negative size would turn huge when cast. A 2x2 picture
    // needs 16 bytes as Rgba and 4 as Alpha.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * channels) {
        Log::Error("Texture of " + std::to_string(width) + "x" + std::to_string(height) + " given " +
                   std::to_string(rgba.size()) + " bytes; no texture made");
        return nullptr;
    }
    return std::make_shared<Texture>(width, height, std::move(rgba), settings);
}

std::shared_ptr<Texture> Texture::LoadPng(const std::string& path, const TextureSettings& settings) {
    int width = 0, height = 0, channels = 0;
    stbi_uc* decoded = stbi_load(path.c_str(), &width, &height, &channels, 4);
    return FromDecoded(decoded, width, height, settings, path);
}

std::shared_ptr<Texture> Texture::FromPngMemory(const std::uint8_t* bytes, std::size_t size,
                                                const TextureSettings& settings) {
    // stb_image takes the length as an int, and 0x7fffffff is the largest that fits.
    if (!bytes || size == 0 || size > 0x7fffffff) {
        Log::Error("Cannot read a picture of " + std::to_string(size) + " bytes");
        return nullptr;
    }
    int width = 0, height = 0, channels = 0;
    stbi_uc* decoded = stbi_load_from_memory(bytes, static_cast<int>(size), &width, &height, &channels, 4);
    return FromDecoded(decoded, width, height, settings, "from memory");
}

std::shared_ptr<Texture> Texture::Later(std::function<std::shared_ptr<Texture>()> make, bool opaque,
                                        AheadOrder order) {
    auto texture =
        std::make_shared<Texture>(1, 1, std::vector<std::uint8_t>{255, 255, 255, 255}, TextureSettings{});
    texture->maker = std::make_shared<Making>();
    texture->maker->make = std::move(make);
    AheadQueue& ahead = AheadQueue::Get();
    if (ahead.on) {
        ahead.Add(texture->maker, order);
    }
    // Until it is made, its transparency is the promise.
    texture->transparencyVersion = texture->contentVersion;
    texture->transparent = !opaque;
    return texture;
}

std::shared_ptr<Texture> Texture::Later(int width, int height, std::function<std::shared_ptr<Texture>()> make,
                                        bool opaque, AheadOrder order) {
    auto texture = Later(std::move(make), opaque, order);
    // Sizes that are not positive promise nothing: asking for the size then makes the texture, as
    // in the other overload.
    if (width > 0 && height > 0) {
        // A background thread may be at work already, but it touches the Making and not this
        // texture, so these fields can still be written here.
        texture->pixelWidth = width;
        texture->pixelHeight = height;
        texture->sizePromised = true;
    }
    return texture;
}

void Texture::SetMakeAhead(bool on) {
    // Takes effect for later calls of Later; makers already queued are still run.
    AheadQueue::Get().on = on;
}

// Needs a maker to be set, as Realize checks. It is const because plain getters lead here, hence
// the mutable fields.
void Texture::MakeNow() const {
    // Detached before anything else, so the texture no longer counts as pending and the accessors
    // do not come back here.
    std::shared_ptr<Making> making = std::move(maker);
    maker = nullptr;
    // Made here, or waited for when a background thread is at it.
    making->Run();
    std::shared_ptr<Texture> made = std::move(making->made);
    const bool promised = sizePromised;
    sizePromised = false;
    if (!made) {
        Log::Error("Texture " + name + " could not be made; it shows white");
        // The one white pixel is still in rgba, so a promised size must give way to 1x1 to match
        // it.
        pixelWidth = pixelHeight = 1;
        return;
    }
    if (promised && (made->pixelWidth != pixelWidth || made->pixelHeight != pixelHeight)) {
        Log::Error("Texture " + name + " was to be " + std::to_string(pixelWidth) + "x" +
                   std::to_string(pixelHeight) + " and was made " + std::to_string(made->pixelWidth) + "x" +
                   std::to_string(made->pixelHeight));
    }
    pixelWidth = made->pixelWidth;
    pixelHeight = made->pixelHeight;
    // Moved, not copied: the made texture loses its pixels, so the maker has to return one that
    // nothing else uses.
    rgba = std::move(made->rgba);
    textureSettings = made->textureSettings;
    // Levels are taken over when they match the made texture's pixels, then stamped with this
    // texture's version, since the two objects count separately.
    if (made->levelsVersion == made->contentVersion) {
        levels = std::move(made->levels);
        levelsVersion = contentVersion;
    }
    if (name.empty()) {
        // Textures are only ever made as shared, changeable objects; the name is for the log.
        const_cast<Texture*>(this)->name = made->name;
    }
    // Its transparency is looked at again, now from the pixels.
    transparencyVersion = 0;
}

const std::shared_ptr<Texture>& Texture::white() {
    // Built on the first call, and once even if several threads call together, as the language
    // guarantees for local statics.
    static const std::shared_ptr<Texture> texture = [] {
        auto made =
            std::make_shared<Texture>(1, 1, std::vector<std::uint8_t>{255, 255, 255, 255}, TextureSettings{});
        made->name = "white";
        return made;
    }();
    return texture;
}

std::uint32_t Texture::PixelAt(int x, int y) const {
    Realize();
    if (x < 0 || y < 0 || x >= pixelWidth || y >= pixelHeight) {
        return 0;
    }
    if (textureSettings.format == TextureFormat::Alpha) {
        // White with the coverage as alpha: a texel of 128 reads as 0xFFFFFF80.
        return 0xFFFFFF00u | rgba[static_cast<std::size_t>(y) * pixelWidth + x];
    }
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * pixelWidth + x) * 4];
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

bool Texture::HasTransparency() const {
    // A texture still to be made answers with its promise, so sorting materials does not force it
    // to be made.
    if (transparencyVersion != contentVersion && !maker) {
        transparencyVersion = contentVersion;
        transparent = false;
        std::size_t step = static_cast<std::size_t>(channels());
        // Starts at the last byte of the first texel, its alpha: bytes 3, 7, 11 for Rgba, and 0,
        // 1, 2 for Alpha.
        for (std::size_t i = step - 1; i < rgba.size(); i += step) {
            if (rgba[i] < 255) {
                transparent = true;
                break;
            }
        }
    }
    return transparent;
}

const std::vector<Texture::Level>& Texture::SmallerLevels() const {
    Realize();
    if (levelsVersion == contentVersion) {
        return levels;
    }
    levels.clear();
    const std::vector<std::uint8_t>* above = &rgba;
    int width = pixelWidth, height = pixelHeight;
    const int channels = this->channels();
    // Halves, rounding down but not below 1, until both sides are 1: 5x2 gives 2x1, then 1x1. A
    // 1x1 picture has no smaller levels.
    while (width > 1 || height > 1) {
        Level level;
        level.width = std::max(1, width / 2);
        level.height = std::max(1, height / 2);
        level.rgba.resize(static_cast<std::size_t>(level.width) * level.height * channels);
        const std::vector<std::uint8_t>& source = *above;
        for (int y = 0; y < level.height; ++y) {
            // The clamp matters once a side is down to 1: the same row or column is then read
            // twice, and the average still has four samples.
            int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
            for (int x = 0; x < level.width; ++x) {
                int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
                for (int c = 0; c < channels; ++c) {
                    auto at = [&](int tx, int ty) {
                        return static_cast<int>(
                            source[(static_cast<std::size_t>(ty) * width + tx) * channels + c]);
                    };
                    // Adding 2 before dividing rounds to nearest: 0, 0, 1, 1 gives 4 / 4 = 1. Four
                    // times 255 gives 1022 / 4 = 255, so a byte always holds it.
                    int sum = at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1);
                    level.rgba[(static_cast<std::size_t>(y) * level.width + x) * channels + c] =
                        static_cast<std::uint8_t>((sum + 2) / 4);
                }
            }
        }
        width = level.width;
        height = level.height;
        levels.push_back(std::move(level));
        // Taken again after the push, which may move the levels to new storage and leave an
        // earlier pointer dangling.
        above = &levels.back().rgba;
    }
    levelsVersion = contentVersion;
    return levels;
}

void Texture::MarkRowsChanged(int firstRow, int count) {
    Realize();
    // Rows outside the picture are cut off: first row -2 with count 5 becomes [0, 3). A range left
    // empty changes no version.
    int begin = std::clamp(firstRow, 0, pixelHeight);
    int end = std::clamp(firstRow + std::max(count, 0), 0, pixelHeight);
    if (begin >= end) {
        return;
    }
    if (rowsBegin >= rowsEnd) {
        rowsBegin = begin;
        rowsEnd = end;
    } else {
        // One span covers all marked rows, so [2, 4) and [10, 12) become [2, 12). It grows until
        // SetPixels or Resize empties it.
        rowsBegin = std::min(rowsBegin, begin);
        rowsEnd = std::max(rowsEnd, end);
    }
    // The whole-picture version stays behind on purpose: that difference is how a change of rows
    // is told from a full one.
    ++contentVersion;
}

bool Texture::SetPixels(std::vector<std::uint8_t> pixels) {
    Realize();
    if (pixels.size() != rgba.size()) {
        Log::Error("Texture " + name + ": SetPixels given " + std::to_string(pixels.size()) + " bytes for " +
                   std::to_string(pixelWidth) + "x" + std::to_string(pixelHeight) + "; pixels kept");
        return false;
    }
    rgba = std::move(pixels);
    // Both versions move together, so older copies are uploaded whole and the marked rows need not
    // be remembered.
    wholeVersion = ++contentVersion;
    rowsBegin = rowsEnd = 0;
    return true;
}

void Texture::Resize(int width, int height) {
    Realize();
    // Sizes below 1 become 1, so the picture keeps at least one texel.
    width = std::max(1, width);
    height = std::max(1, height);
    const std::size_t channels = static_cast<std::size_t>(this->channels());
    std::vector<std::uint8_t> resized(static_cast<std::size_t>(width) * height * channels, 0);
    int rows = std::min(height, pixelHeight);
    std::size_t rowBytes = static_cast<std::size_t>(std::min(width, pixelWidth)) * channels;
    for (int y = 0; y < rows; ++y) {
        // Copied row by row because the row lengths differ: going from 4 to 8 pixels wide in Rgba,
        // row y moves from byte 16y to byte 32y.
        std::copy_n(&rgba[static_cast<std::size_t>(y) * pixelWidth * channels], rowBytes,
                    &resized[static_cast<std::size_t>(y) * width * channels]);
    }
    rgba = std::move(resized);
    pixelWidth = width;
    pixelHeight = height;
    wholeVersion = ++contentVersion;
    rowsBegin = rowsEnd = 0;
}

} // namespace engine
