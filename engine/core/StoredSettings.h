#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

/// The persistent key-value store: int, float and string values under string keys, kept in one SQLite
/// file. Setters write inside an open transaction; Save commits it, so a killed game keeps everything
/// saved before. Reading a missing key (or one of another type) gives the default.
class StoredSettings {
public:
    /// Opens (or creates) the store. A damaged or foreign file is renamed aside and a fresh store begins;
    /// when no file can be used at all the store lives in memory for this run. Returns false in that case.
    static bool Open(const std::string& path);
    /// Commits, checkpoints and closes. Safe to call when nothing is open.
    static void Close();
    static bool isOpen();
    static const std::string& path();

    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    /// Commits every change made since the last Save.
    static void Save();

    /// How long the slowest Save took since the store was opened, in microseconds.
    static double longestSaveMicroseconds();

    static constexpr int SCHEMA_VERSION = 1;
};

} // namespace engine
