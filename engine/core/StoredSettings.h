#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

/// What a key holds. WideInt is an int row too wide for 32 bits, which only another program can write;
/// GetInt reads it as the default.
enum class StoredType { Missing, Int, Float, String, WideInt };

/// Where the values live this run: in the file, only read from the file (it cannot be written), or only in
/// memory (no file could be used).
enum class StoreMode { Closed, File, ReadOnly, Memory };

/// The persistent key-value store: int, float and string values under string keys, kept in one SQLite
/// file. Setters write inside an open transaction; Save commits it, so a killed game keeps everything
/// saved before. Reading a missing key (or one of another type) gives the default.
class StoredSettings {
public:
    /// Opens (or creates) the store. Only a damaged or foreign file (not a database, corrupt, failing its
    /// integrity check, another shape of table, impossible rows) is renamed aside for a fresh store. Any
    /// other failure (locked, full disk, no permission) leaves every file as it is: the values are read
    /// if they can be and kept in memory for this run, and the problem is reported. Returns true when the
    /// file is in use for writing.
    static bool Open(const std::string& path);
    /// Commits, checkpoints and closes. Safe to call when nothing is open.
    static void Close();
    static bool isOpen();
    static StoreMode mode();
    static const std::string& path();
    /// The first problem of this run (opening, or a save that failed), naming the file and the reason;
    /// empty when there was none.
    static const std::string& problem();
    /// Called once per run with the first problem, for the player to see it; the log has it too.
    using ProblemReporter = std::function<void(const std::string& text)>;
    static void SetProblemReporter(ProblemReporter reporter);

    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static bool HasKey(std::string_view key);
    static StoredType TypeOf(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    /// Commits every change made since the last Save.
    static void Save();

    /// How long the slowest Save took since the store was opened, in microseconds.
    static double longestSaveMicroseconds();

    /// Checkpoints on a worker thread (true, the default) or by SQLite's own automatic checkpoint after a
    /// commit; takes effect at the next Open. The store's benchmark measures both.
    static void SetCheckpointWorker(bool on);

    static constexpr int SCHEMA_VERSION = 1;
};

} // namespace engine
