#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Text resources read by path under the resources folder: "CSVs/AINames" reads CSVs/AINames.csv.
class Resources {
public:
    static void SetRoot(std::string folder);
    static const std::string& root();
    /// The text at `path` (tried as given, then with .csv and .txt), or nothing with an error in the log.
    static std::optional<std::string> LoadText(std::string_view path);
    /// The first folder holding a resources folder among: next to the executable, the install's share
    /// folder, and the source tree the program was built from.
    static std::string FindDefaultRoot(const std::string& executableFolder);
};

} // namespace engine
