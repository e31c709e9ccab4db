/*
 * Finds text files under one configurable root folder and reads them whole. FindDefaultRoot only
 * suggests a folder; nothing changes until SetRoot is called, and LoadText uses whatever root is
 * set at the time.
 */
#include "engine/core/Resources.h"
#include "engine/core/Log.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

namespace {
std::string resourceRoot = "resources";
}

void Resources::SetRoot(std::string folder) {
    resourceRoot = std::move(folder);
}

const std::string& Resources::root() {
    return resourceRoot;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    namespace fs = std::filesystem;
    // The exact name is tried first, so "levels" prefers a file of that name, then levels.csv,
    // then levels.txt.
    const char* extensions[] = {"", ".csv", ".txt"};
    for (const char* extension : extensions) {
        fs::path candidate = fs::path(resourceRoot) / (std::string(path) + extension);
        // Passing an error code makes a failed lookup count as absent instead of throwing.
        std::error_code error;
        if (!fs::is_regular_file(candidate, error)) {
            continue;
        }
        std::ifstream in(candidate, std::ios::binary);
        // A file that exists but cannot be opened ends the search; later extensions are not tried.
        if (!in) {
            Log::Error("cannot read the resource " + candidate.string());
            return std::nullopt;
        }
        std::ostringstream text;
        text << in.rdbuf();
        // An empty file gives an empty string, distinct from the nullopt of a failure.
        return text.str();
    }
    Log::Error("resource " + std::string(path) + " not found under " + resourceRoot);
    return std::nullopt;
}

std::string Resources::FindDefaultRoot(const std::string& executableFolder) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path base(executableFolder);
    for (const fs::path& candidate :
         {base / "resources", base / ".." / "share" / "floppy-hoops" / "resources"}) {
        if (fs::is_directory(candidate, error)) {
            return candidate.lexically_normal().string();
        }
    }
#ifdef FLOPPY_SOURCE_RESOURCES
    if (fs::is_directory(FLOPPY_SOURCE_RESOURCES, error)) {
        return FLOPPY_SOURCE_RESOURCES;
    }
#endif
    // Returned even though the folder was not found, so later load errors name a concrete place.
    return (base / "resources").string();
}

} // namespace engine
