#include "engine/core/StoredSettings.h"
#include "engine/core/Log.h"

#include <sqlite3.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <chrono>
#include <condition_variable>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>
#include <variant>

namespace engine {

namespace {

using Value = std::variant<int, float, std::string>;

const char* TypeName(const Value& v) {
    switch (v.index()) {
    case 0:
        return "int";
    case 1:
        return "float";
    default:
        return "string";
    }
}

// Copies the write-ahead log back into the database on a second connection, away from the game's thread,
// so no Save ever waits for a checkpoint. One checkpoint is asked for per CHECKPOINT_PAGES pages the log
// grows by, so a long stream of saves does not keep the worker (and the disk) busy after every commit.
class Checkpointer {
public:
    // A worker still waiting when the program exits would block the condition's destruction for ever.
    ~Checkpointer() { Stop(); }

    /// Called on the game's thread after each commit with the pages now in the log.
    void Committed(int pages) {
        if (pages < lastRequestPages) {
            lastRequestPages = 0; // the log restarted from its beginning
        }
        if (pages - lastRequestPages >= CHECKPOINT_PAGES) {
            lastRequestPages = pages;
            Request();
        }
    }

    void Start(const std::string& path) {
        Stop();
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
            SQLITE_OK) {
            Log::Warning("stored settings: cannot open a checkpoint connection; checkpoints happen at exit");
            sqlite3_close(db);
            db = nullptr;
            return;
        }
        sqlite3_busy_timeout(db, 5000);
        stopping = false;
        lastRequestPages = 0;
        worker = std::thread([this] { Run(); });
    }

    void Request() {
        {
            std::lock_guard lock(mutex);
            requested = true;
        }
        wake.notify_one();
    }

    void Stop() {
        if (worker.joinable()) {
            {
                std::lock_guard lock(mutex);
                stopping = true;
            }
            wake.notify_one();
            worker.join();
        }
        if (db) {
            sqlite3_close(db);
            db = nullptr;
        }
    }

    bool running() const { return worker.joinable(); }

private:
    void Run() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return requested || stopping; });
            if (stopping) {
                return;
            }
            requested = false;
            lock.unlock();
            int logFrames = 0;
            int copied = 0;
            int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied);
            if (rc != SQLITE_OK && rc != SQLITE_BUSY) {
                Log::Warning(std::string("stored settings: checkpoint failed: ") + sqlite3_errmsg(db));
            }
            lock.lock();
        }
    }

    static constexpr int CHECKPOINT_PAGES = 500;
    int lastRequestPages = 0;
    sqlite3* db = nullptr;
    std::thread worker;
    std::mutex mutex;
    std::condition_variable wake;
    bool requested = false;
    bool stopping = false;
};

int OnWalCommit(void* context, sqlite3*, const char*, int pages) {
    static_cast<Checkpointer*>(context)->Committed(pages);
    return SQLITE_OK;
}

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    void Finalize() {
        sqlite3_finalize(stmt);
        stmt = nullptr;
    }
};

class Store {
public:
    // A program that exits without closing the store still commits what it saved and stops the worker.
    ~Store() { Close(); }

    bool Open(const std::string& file) {
        Close();
#ifdef __GLIBC__
        // Every write builds and drops a small in-memory table for the type check; when it sits at the top
        // of the heap, glibc hands the memory back after each save and faults it in again on the next,
        // which doubled the cost of a save. Keeping a few megabytes of freed memory avoids that.
        mallopt(M_TRIM_THRESHOLD, 8 << 20);
#endif
        filePath = file;
        std::error_code error;
        std::filesystem::path parent = std::filesystem::path(file).parent_path();
        if (!parent.empty()) {
            std::filesystem::create_directories(parent, error);
        }
        std::string reason;
        if (TryOpen(file, reason)) {
            return true;
        }
        Close();
        if (std::filesystem::exists(file, error)) {
            std::string aside = MoveAside(file);
            if (aside.empty()) {
                Log::Error("stored settings at " + file + " cannot be used (" + reason +
                           ") nor moved aside; this run keeps its settings in memory only");
                return OpenInMemory();
            }
            Log::Error("stored settings at " + file + " are damaged or not ours (" + reason + "); moved to " +
                       aside + "; starting with defaults");
            if (TryOpen(file, reason)) {
                return true;
            }
            Close();
        }
        Log::Error("stored settings cannot be created at " + file + " (" + reason +
                   "); this run keeps its settings in memory only");
        return OpenInMemory();
    }

    void Close() {
        if (!db) {
            return;
        }
        Save();
        checkpointer.Stop();
        for (Statement* s : {&upsert, &remove, &removeAll, &begin, &commit}) {
            s->Finalize();
        }
        if (inMemory == false) {
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        }
        sqlite3_close(db);
        db = nullptr;
        cache.clear();
        inTransaction = false;
    }

    bool isOpen() const {
        return db != nullptr;
    }
    const std::string& path() const {
        return filePath;
    }

    void Set(std::string_view key, Value value) {
        auto found = cache.find(key);
        if (found != cache.end() && found->second == value) {
            return;
        }
        if (found == cache.end()) {
            found = cache.emplace(std::string(key), value).first;
        } else {
            found->second = value;
        }
        if (!db || !BeginIfNeeded()) {
            return;
        }
        sqlite3_stmt* s = upsert.stmt;
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(s, 2, TypeName(value), -1, SQLITE_STATIC);
        if (const int* i = std::get_if<int>(&value)) {
            sqlite3_bind_int(s, 3, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            sqlite3_bind_double(s, 3, static_cast<double>(*f));
        } else {
            const std::string& text = std::get<std::string>(value);
            sqlite3_bind_text(s, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        }
        Step(s, "write " + std::string(key));
    }

    const Value* Get(std::string_view key) const {
        auto found = cache.find(key);
        return found == cache.end() ? nullptr : &found->second;
    }

    void Delete(std::string_view key) {
        auto found = cache.find(key);
        if (found == cache.end()) {
            return;
        }
        cache.erase(found);
        if (!db || !BeginIfNeeded()) {
            return;
        }
        sqlite3_bind_text(remove.stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        Step(remove.stmt, "delete " + std::string(key));
    }

    void DeleteAll() {
        cache.clear();
        if (!db || !BeginIfNeeded()) {
            return;
        }
        Step(removeAll.stmt, "delete every key");
    }

    void Save() {
        if (!db || !inTransaction) {
            return;
        }
        auto start = std::chrono::steady_clock::now();
        inTransaction = false;
        Step(commit.stmt, "save");
        if (!sqlite3_get_autocommit(db)) {
            // A failed commit leaves the transaction open; roll it back so later writes start clean.
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        double us =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        longestSave = std::max(longestSave, us);
    }

    double longestSaveMicroseconds() const {
        return longestSave;
    }

private:
    bool TryOpen(const std::string& file, std::string& reason) {
        inMemory = file == ":memory:";
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK) {
            reason = db ? sqlite3_errmsg(db) : "out of memory";
            return false;
        }
        sqlite3_busy_timeout(db, 5000);
        std::string mode;
        if (!QueryText("PRAGMA journal_mode=WAL", mode, reason)) {
            return false;
        }
        if (!inMemory && mode != "wal") {
            reason = "the journal cannot be switched to WAL (" + mode + ")";
            return false;
        }
        std::string check;
        if (!QueryText("PRAGMA quick_check", check, reason)) {
            return false;
        }
        if (check != "ok") {
            reason = "integrity check: " + check;
            return false;
        }
        if (!CheckSchema(reason)) {
            return false;
        }
        // NORMAL in WAL mode survives a killed process; only a power cut may lose the last commits.
        Exec("PRAGMA synchronous=NORMAL");
        // A long unbroken stream of saves can outrun the background checkpoint; once it catches up and
        // the log restarts, the file is cut back to this size.
        Exec("PRAGMA journal_size_limit=4194304");
        if (!Prepare(reason)) {
            return false;
        }
        if (!Load(reason)) {
            return false;
        }
        if (!inMemory) {
            checkpointer.Start(file);
            sqlite3_wal_hook(db, OnWalCommit, &checkpointer);
        }
        return true;
    }

    bool OpenInMemory() {
        std::string reason;
        if (!TryOpen(":memory:", reason)) {
            Log::Error("stored settings: even an in-memory store failed (" + reason + "); nothing is kept");
            Close();
            return false;
        }
        return false;
    }

    bool QueryText(const char* sql, std::string& out, std::string& reason) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
            reason = sqlite3_errmsg(db);
            sqlite3_finalize(s);
            return false;
        }
        int rc = sqlite3_step(s);
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(s, 0);
            out = text ? reinterpret_cast<const char*>(text) : "";
        } else if (rc != SQLITE_DONE) {
            reason = sqlite3_errmsg(db);
            sqlite3_finalize(s);
            return false;
        }
        sqlite3_finalize(s);
        return true;
    }

    bool CheckSchema(std::string& reason) {
        std::string versionText;
        if (!QueryText("PRAGMA user_version", versionText, reason)) {
            return false;
        }
        int version = std::atoi(versionText.c_str());
        std::string settingsTable;
        if (!QueryText("SELECT sql FROM sqlite_master WHERE type='table' AND name='settings'", settingsTable,
                       reason)) {
            return false;
        }
        std::string tableCount;
        if (!QueryText("SELECT count(*) FROM sqlite_master", tableCount, reason)) {
            return false;
        }
        if (settingsTable.empty()) {
            if (tableCount != "0") {
                reason = "the file holds another program's tables";
                return false;
            }
            if (!Exec("CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK(type IN "
                      "('int','float','string')), value NOT NULL)") ||
                !Exec("PRAGMA user_version=" + std::to_string(StoredSettings::SCHEMA_VERSION))) {
                reason = sqlite3_errmsg(db);
                return false;
            }
            return true;
        }
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('settings') ORDER BY cid", -1, &s,
                           nullptr);
        std::string columns;
        while (s && sqlite3_step(s) == SQLITE_ROW) {
            columns += reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            columns += ',';
        }
        sqlite3_finalize(s);
        if (columns != "key,type,value,") {
            reason = "its settings table has the columns " + columns + " instead of key,type,value";
            return false;
        }
        if (version > StoredSettings::SCHEMA_VERSION) {
            Log::Warning("stored settings were written by a newer version of the game (schema " +
                         std::to_string(version) + "); reading them as schema " +
                         std::to_string(StoredSettings::SCHEMA_VERSION));
        }
        return true;
    }

    bool Exec(const std::string& sql) {
        return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    bool Prepare(std::string& reason) {
        struct {
            Statement* target;
            const char* sql;
        } statements[] = {
            {&upsert, "INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3) "
                      "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
            {&remove, "DELETE FROM settings WHERE key = ?1"},
            {&removeAll, "DELETE FROM settings"},
            {&begin, "BEGIN"},
            {&commit, "COMMIT"},
        };
        for (auto& s : statements) {
            if (sqlite3_prepare_v3(db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, &s.target->stmt, nullptr) !=
                SQLITE_OK) {
                reason = sqlite3_errmsg(db);
                return false;
            }
        }
        return true;
    }

    bool Load(std::string& reason) {
        cache.clear();
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM settings", -1, &s, nullptr) != SQLITE_OK) {
            reason = sqlite3_errmsg(db);
            return false;
        }
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            const char* key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            std::string_view type = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
            if (!key) {
                continue;
            }
            if (type == "int") {
                cache.emplace(key, Value(static_cast<int>(sqlite3_column_int64(s, 2))));
            } else if (type == "float") {
                cache.emplace(key, Value(static_cast<float>(sqlite3_column_double(s, 2))));
            } else {
                const unsigned char* text = sqlite3_column_text(s, 2);
                int bytes = sqlite3_column_bytes(s, 2);
                cache.emplace(key, Value(std::string(text ? reinterpret_cast<const char*>(text) : "",
                                                     static_cast<std::size_t>(bytes))));
            }
        }
        sqlite3_finalize(s);
        if (rc != SQLITE_DONE) {
            reason = sqlite3_errmsg(db);
            return false;
        }
        return true;
    }

    bool BeginIfNeeded() {
        if (inTransaction) {
            return true;
        }
        if (!Step(begin.stmt, "begin a transaction")) {
            return false;
        }
        inTransaction = true;
        return true;
    }

    bool Step(sqlite3_stmt* s, const std::string& what) {
        int rc = sqlite3_step(s);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
            ++failures;
            if (failures <= 5) {
                Log::Error("stored settings: cannot " + what + ": " + sqlite3_errmsg(db) +
                           "; the value is kept for this run");
            }
            return false;
        }
        return true;
    }

    static std::string MoveAside(const std::string& file) {
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
        std::error_code error;
        std::string target = file + ".damaged-" + stamp;
        for (int n = 2; std::filesystem::exists(target, error); ++n) {
            target = file + ".damaged-" + stamp + "-" + std::to_string(n);
        }
        std::filesystem::rename(file, target, error);
        if (error) {
            return {};
        }
        for (const char* suffix : {"-wal", "-shm"}) {
            if (std::filesystem::exists(file + suffix, error)) {
                std::filesystem::rename(file + suffix, target + suffix, error);
            }
        }
        return target;
    }

    sqlite3* db = nullptr;
    std::string filePath;
    bool inMemory = false;
    bool inTransaction = false;
    int failures = 0;
    double longestSave = 0.0;
    Statement upsert, remove, removeAll, begin, commit;
    std::map<std::string, Value, std::less<>> cache;
    Checkpointer checkpointer;
};

Store& TheStore() {
    static Store store;
    return store;
}

} // namespace

bool StoredSettings::Open(const std::string& path) {
    return TheStore().Open(path);
}
void StoredSettings::Close() {
    TheStore().Close();
}
bool StoredSettings::isOpen() {
    return TheStore().isOpen();
}
const std::string& StoredSettings::path() {
    return TheStore().path();
}

void StoredSettings::SetInt(std::string_view key, int value) {
    TheStore().Set(key, value);
}
void StoredSettings::SetFloat(std::string_view key, float value) {
    TheStore().Set(key, value);
}
void StoredSettings::SetString(std::string_view key, std::string_view value) {
    TheStore().Set(key, std::string(value));
}

int StoredSettings::GetInt(std::string_view key, int defaultValue) {
    const Value* v = TheStore().Get(key);
    const int* i = v ? std::get_if<int>(v) : nullptr;
    return i ? *i : defaultValue;
}

float StoredSettings::GetFloat(std::string_view key, float defaultValue) {
    const Value* v = TheStore().Get(key);
    const float* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : defaultValue;
}

std::string StoredSettings::GetString(std::string_view key, std::string_view defaultValue) {
    const Value* v = TheStore().Get(key);
    const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string(defaultValue);
}

bool StoredSettings::HasKey(std::string_view key) {
    return TheStore().Get(key) != nullptr;
}
void StoredSettings::DeleteKey(std::string_view key) {
    TheStore().Delete(key);
}
void StoredSettings::DeleteAll() {
    TheStore().DeleteAll();
}
void StoredSettings::Save() {
    TheStore().Save();
}
double StoredSettings::longestSaveMicroseconds() {
    return TheStore().longestSaveMicroseconds();
}

} // namespace engine
