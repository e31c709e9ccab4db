// Feeds any bytes to the WAV reader as a file: it reads a clip or refuses with an error, never crashes.
#include "engine/audio/AudioClip.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = "/tmp/floppy-wav-fuzz-" + std::to_string(getpid()) + ".wav";
    static engine::LogCapture quiet;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return 0;
    }
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    engine::ReadWav(path);
    quiet.Clear();
    return 0;
}
