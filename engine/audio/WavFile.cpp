/*
 * Converts between AudioClip samples and WAV files by way of a byte vector that holds the whole
 * file. WriteWav builds a 44-byte header and the samples with the Put helpers, then writes and
 * renames. ReadWav loads everything with ReadWhole, then walks the chunks until it meets the
 * sample data, which needs a format chunk before it. Numbers are taken apart and put together byte
 * by byte, low byte first as WAV stores them, so the host's byte order does not matter.
 */
#include "engine/audio/WavFile.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace engine {

namespace {

constexpr std::uint16_t FORMAT_PCM = 1;
constexpr std::uint16_t FORMAT_EXTENSIBLE = 0xFFFE;

void PutU16(std::vector<unsigned char>& out, std::uint16_t v) {
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>(v >> 8));
}

void PutU32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<unsigned char>((v >> (8 * i)) & 0xFF));
    }
}

void PutTag(std::vector<unsigned char>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

std::uint16_t GetU16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t GetU32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Returns false when the file does not open or a read fails. An empty file gives true with no
// bytes, which ReadWav then rejects as too short for a header.
bool ReadWhole(const std::string& path, std::vector<unsigned char>& bytes) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        return false;
    }
    // Read in one go where the size is known (sounds run to megabytes); grow as it comes otherwise.
    std::error_code error;
    std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!error && size > 0 && size < (std::uintmax_t{1} << 32)) {
        bytes.resize(static_cast<std::size_t>(size));
        // Shrinks to what was really read; the loop below picks up whatever lies beyond the
        // reported size.
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    }
    unsigned char chunk[65536];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    bool ok = std::ferror(file) == 0;
    std::fclose(file);
    return ok;
}

} // namespace

bool WriteWav(const AudioClip& clip, const std::string& path) {
    const auto& samples = clip.samples();
    std::uint64_t dataBytes = samples.size() * 2;
    // The RIFF size field has 32 bits and counts 36 bytes besides the samples: 4 for WAVE, 24 for
    // the format chunk and 8 for the data chunk's header.
    if (dataBytes > 0xFFFFFFFFull - 36) {
        Log::Error("audio: clip " + clip.name() + " is too long for a WAV file");
        return false;
    }
    auto channels = static_cast<std::uint16_t>(clip.channels());
    auto rate = static_cast<std::uint32_t>(clip.frequency());
    std::vector<unsigned char> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    PutU32(out, static_cast<std::uint32_t>(36 + dataBytes));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, FORMAT_PCM);
    PutU16(out, channels);
    PutU32(out, rate);
    // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
    PutU32(out, rate * channels * 2);
    PutU16(out, static_cast<std::uint16_t>(channels * 2));
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, static_cast<std::uint32_t>(dataBytes));
    for (std::int16_t s : samples) {
        PutU16(out, static_cast<std::uint16_t>(s));
    }

    // Written beside the target and renamed over it, so a failed write leaves no half file.
    std::string partial = path + ".part";
    FILE* file = std::fopen(partial.c_str(), "wb");
    if (!file) {
        Log::Error("audio: cannot write " + path + ": " + std::strerror(errno));
        return false;
    }
    bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    // Closing flushes what is still buffered, so a full disk may show only here. It runs even
    // after a short write.
    bool closed = std::fclose(file) == 0;
    std::error_code error;
    if (written && closed) {
        std::filesystem::rename(partial, path, error);
        if (!error) {
            return true;
        }
    }
    Log::Error("audio: cannot write " + path + (error ? ": " + error.message() : std::string()));
    // This overwrites error, so it has to come after the log line that reports it.
    std::filesystem::remove(partial, error);
    return false;
}

std::shared_ptr<AudioClip> ReadWav(const std::string& path) {
    std::vector<unsigned char> bytes;
    if (!ReadWhole(path, bytes)) {
        Log::Error("audio: cannot read " + path);
        return nullptr;
    }
    auto fail = [&path](const char* why) {
        Log::Error("audio: " + path + " is not a WAV file this game reads: " + why);
        return std::shared_ptr<AudioClip>();
    };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        return fail("no RIFF WAVE header");
    }
    int channels = 0;
    int rate = 0;
    bool haveFormat = false;
    std::size_t at = 12;
    // Eight bytes hold a chunk's tag and size; checking for them keeps available from wrapping
    // below zero.
    while (at + 8 <= bytes.size()) {
        const unsigned char* chunk = bytes.data() + at;
        std::uint64_t size = GetU32(chunk + 4);
        std::size_t body = at + 8;
        std::size_t available = bytes.size() - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || size > available) {
                return fail("a short format chunk");
            }
            const unsigned char* f = bytes.data() + body;
            std::uint16_t tag = GetU16(f);
            if (tag == FORMAT_EXTENSIBLE && size >= 26) {
                // In the extensible format the real code is the first two bytes of the sub-format,
                // at offset 24, hence the 26 bytes asked for.
                tag = GetU16(f + 24);
            }
            if (tag != FORMAT_PCM || GetU16(f + 14) != 16) {
                return fail("not 16-bit PCM");
            }
            channels = GetU16(f + 2);
            rate = static_cast<int>(GetU32(f + 4));
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) {
                return fail("data before the format");
            }
            // A writer still running (or killed) leaves the size unset: take what is there.
            std::size_t usable = size == 0 || size > available ? available : static_cast<std::size_t>(size);
            // Drops a last incomplete frame: 1003 bytes of stereo become 1000, which is 500
            // samples. The fallback to 1 avoids a division by zero when the header gives no
            // channels.
            usable -= usable % (2 * static_cast<std::size_t>(channels > 0 ? channels : 1));
            std::vector<std::int16_t> samples(usable / 2);
            for (std::size_t i = 0; i < samples.size(); ++i) {
                samples[i] = static_cast<std::int16_t>(GetU16(bytes.data() + body + 2 * i));
            }
            return AudioClip::Create(std::filesystem::path(path).stem().string(), std::move(samples),
                                     channels, rate);
        }
        // Chunks start at even offsets, so a 5-byte body is followed by one padding byte that its
        // size does not count.
        at = body + static_cast<std::size_t>(size) + (size & 1);
        // A chunk that claims more than the file holds has nothing after it to look at.
        if (size > available) {
            break;
        }
    }
    return fail("no data chunk");
}

} // namespace engine
