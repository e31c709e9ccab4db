// Feeds any text to the localisation table as its strings file, then looks texts up with arguments: no
// crash, and a key that is not in the table never reads as something else.
#include "game/services/Localization.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("floppy-strings-fuzz-" + std::to_string(getpid()));
    static engine::LogCapture quiet;
    static bool prepared = [] {
        std::filesystem::create_directories(root / "CSVs");
        engine::Resources::SetRoot(root.string());
        return true;
    }();
    (void)prepared;
    FILE* file = std::fopen((root / "CSVs" / "AllStrings-EN.csv").c_str(), "wb");
    if (!file) {
        return 0;
    }
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    Localization::Init();
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string firstKey = text.substr(0, text.find_first_of(",\n"));
    Localization::GetText(firstKey, {"A", "[0]", "[1]"});
    Localization::RemoveBetween(text, '<', '>');
    Localization::RemoveBetween(text, '{', '}');
    // A key the text cannot hold reads as nothing.
    const std::string absent = "\x01not a key\x02";
    if (text.find('\x01') == std::string::npos && !Localization::GetText(absent, {"x"}).empty()) {
        std::abort();
    }
    quiet.Clear();
    return 0;
}
