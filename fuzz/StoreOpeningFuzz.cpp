// Feeds any bytes to the store as its file: it opens them, plays from memory or moves a damaged file aside,
// never crashes, and what it then stores reads back.
#include "engine/core/Log.h"
#include "engine/core/StoredSettings.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace fs = std::filesystem;
    static const fs::path folder =
        fs::temp_directory_path() / ("floppy-store-fuzz-" + std::to_string(getpid()));
    static engine::LogCapture quiet;
    std::error_code error;
    fs::remove_all(folder, error);
    fs::create_directories(folder, error);
    const fs::path path = folder / "settings.sqlite";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return 0;
    }
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    engine::StoredSettings::Open(path.string());
    engine::StoredSettings::GetInt("currentDiamonds", 7);
    engine::StoredSettings::GetString("currentTour");
    engine::StoredSettings::GetFloat("volume", 1.0f);
    if (engine::StoredSettings::mode() != engine::StoreMode::ReadOnly) {
        engine::StoredSettings::SetInt("currentDiamonds", 42);
        engine::StoredSettings::Save();
        if (engine::StoredSettings::GetInt("currentDiamonds") != 42) {
            std::abort();
        }
    }
    engine::StoredSettings::Close();
    quiet.Clear();
    return 0;
}
