/*
 * Keeps typed settings in an in-memory map and mirrors changes into one SQLite table. Open reads
 * the rows into the map, which then answers the getters; setters change the map first and write
 * inside a transaction that Save commits. After a failed write the changed keys are remembered and
 * written again from the map in a new transaction. A damaged file is moved aside, and one that
 * cannot be written is read only or replaced by memory. A worker thread with its own connection,
 * woken by a commit hook, copies the write-ahead log back.
 */
#include "engine/core/StoredSettings.h"
#include "engine/core/Log.h"

#include <sqlite3.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <filesystem>
#include <limits>
#include <map>
#include <set>
#include <mutex>
#include <thread>
#include <variant>

namespace engine {

namespace {

// An int row too wide for 32 bits, which only another program writes; kept so it is not lost.
struct WideInt {
    std::int64_t value;
    // A variant can be compared only when each alternative can, and Set relies on that to skip
    // unchanged values.
    bool operator==(const WideInt&) const = default;
};

using Value = std::variant<int, float, std::string, WideInt>;

// The cases follow the order of the alternatives in Value, so the two must change together.
// WideInt falls to the default, so a row read as "int" is written back as "int".
const char* TypeName(const Value& v) {
    switch (v.index()) {
    case 1:
        return "float";
    case 2:
        return "string";
    default:
        return "int";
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
        // After a request at 510 pages the next comes at 1010 or later. If the log restarts and
        // reports 20 pages, the mark drops to 0 and the next request comes at 500.
        if (pages - lastRequestPages >= CHECKPOINT_PAGES) {
            lastRequestPages = pages;
            Request();
        }
    }

    // Stops a running worker first, because assigning to a std::thread that is still joinable ends
    // the program.
    void Start(const std::string& path) {
        Stop();
        // NOMUTEX turns off SQLite's own locking for this connection. That holds only because the
        // worker alone uses it from its start until it is joined.
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
            SQLITE_OK) {
            Log::Warning("stored settings: cannot open a checkpoint connection; checkpoints happen at exit");
            // A failed open usually still yields a handle, which has to be closed as well; closing
            // null does nothing.
            sqlite3_close(db);
            db = nullptr;
            return;
        }
        sqlite3_busy_timeout(db, 5000);
        // Stop leaves this true, and a new worker that saw it would return at once, so it is
        // cleared before the thread starts.
        stopping = false;
        lastRequestPages = 0;
        worker = std::thread([this] { Run(); });
    }

    // The flag is set under the mutex, so the worker cannot miss it between testing its condition
    // and falling asleep. Requests made while a checkpoint runs merge into one further checkpoint.
    void Request() {
        {
            std::lock_guard lock(mutex);
            requested = true;
        }
        wake.notify_one();
    }

    // May be called again, or with no worker running. The thread is joined before the connection
    // is closed, since a checkpoint may still be using it.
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
            // The condition guards against spurious wake-ups and against a flag set before the
            // wait began. Stopping wins over an open request; Store::Close runs a checkpoint of
            // its own after the join.
            wake.wait(lock, [this] { return requested || stopping; });
            if (stopping) {
                return;
            }
            requested = false;
            // Released during the disk work, so a commit on the game's thread that calls Request
            // does not wait for the checkpoint.
            lock.unlock();
            int logFrames = 0;
            int copied = 0;
            // PASSIVE copies what it can without waiting for readers or writers. Pages it has to
            // leave stay in the log for a later checkpoint, so BUSY is not worth a warning.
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

// SQLite calls this inside the committing statement, once the commit is done. An error returned
// here would make that COMMIT report failure although its data is stored.
int OnWalCommit(void* context, sqlite3*, const char*, int pages) {
    static_cast<Checkpointer*>(context)->Committed(pages);
    return SQLITE_OK;
}

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    void Finalize() {
        // Finalizing null does nothing, so clearing the pointer lets Finalize be called twice.
        sqlite3_finalize(stmt);
        stmt = nullptr;
    }
};

// Why a file could not be used, and whether that is damage to the file itself (which alone justifies
// moving it aside) or a failure around it: a lock, a full disk, a permission, a missing folder.
struct Failure {
    std::string reason;
    bool damaged = false;
    // Set for a lock held elsewhere; Open then skips the read-only attempts and goes to memory.
    bool busy = false;
};

bool IsDamageCode(int rc) {
    // Extended result codes keep the primary code in their low eight bits: SQLITE_CORRUPT_VTAB is
    // 267, and 267 & 0xff is 11, SQLITE_CORRUPT.
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// True when another process holds a lock on any byte of the file: a program that has the store open keeps
// one on the shared-memory file, and on the database while it writes.
bool LockedByAnotherProcess(const std::string& file) {
    // Closing any descriptor of a file drops the POSIX locks this process holds on it, so the
    // store's own connection must be closed before this is called.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A file that cannot be opened, such as a -wal that does not exist, counts as not locked.
        return false;
    }
    struct flock probe {};
    // Asks whether a write lock could be had, since that conflicts with read locks as well as
    // write locks. A length of 0 reaches to the end of the file, and the kernel answers F_UNLCK
    // when nothing is in the way.
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = 0;
    probe.l_len = 0;
    bool held = ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

// SQLite takes a name beginning "file:" as a URI and ":memory:" as no file at all; an absolute path is only
// ever a path.
std::string PlainPath(const std::string& file) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(file, error);
    // From the folder /srv, "a/../b.db" becomes "/srv/b.db". If the absolute path cannot be worked
    // out, the name is used as given.
    return error ? file : absolute.lexically_normal().string();
}

// A reader of a WAL file needs to create its shared-memory file beside it; in a folder this user cannot
// write, the file is read as it stands instead, without the log's latest pages (nothing is written back).
std::string ImmutableUri(const std::string& file) {
    static const char* HEX = "0123456789ABCDEF";
    std::string uri = "file:";
    // Unsigned, because isalnum does not take negative values and the shift below must give an
    // index from 0 to 15.
    for (unsigned char c : file) {
        // Other bytes are percent-encoded, so a "?" or "#" in a folder name does not end the path
        // part of the URI. A space is 32: 32 >> 4 is 2 and 32 & 15 is 0, which gives "%20".
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += HEX[c >> 4];
            uri += HEX[c & 15];
        }
    }
    // With immutable=1 SQLite takes the file as unchanging and uses neither locks nor a
    // shared-memory file.
    return uri + "?immutable=1";
}

// Owns the connection, its prepared statements and the cache. Getters read the cache in each mode,
// and between calls `db` is null whenever changes cannot reach the file, which is what the writing
// methods test. The members have no lock, so calls have to come from one thread; only the
// Checkpointer deals with a second one.
class Store {
public:
    // A program that exits without closing the store still commits what it saved and stops the worker.
    ~Store() { Close(); }

    // Returns true only when changes will be written to the file. A writable open is tried first.
    // Damage leads to a fresh file after the old one is moved aside; other failures, except a
    // lock, lead to a read-only open and then an immutable one. What remains is memory only, and
    // mode() tells which case holds.
    bool Open(const std::string& file) {
        Close();
#ifdef __GLIBC__
        // Every write builds and drops a small in-memory table for the type check; when it sits at the top
        // of the heap, glibc hands the memory back after each save and faults it in again on the next,
        // which doubled the cost of a save. Keeping a few megabytes of freed memory avoids that.
        mallopt(M_TRIM_THRESHOLD, 8 << 20);
#endif
        filePath = PlainPath(file);
        problemText.clear();
        // Reset for each file, so a problem with this one is reported even if one with an earlier
        // file already was.
        reported = false;
        failedWrites = 0;
        std::error_code error;
        std::filesystem::path parent = std::filesystem::path(filePath).parent_path();
        if (!parent.empty()) {
            // A failure here is not handled on its own: the open that follows fails and supplies
            // the reason.
            std::filesystem::create_directories(parent, error);
        }
        Failure failure;
        if (TryOpen(filePath, true, failure)) {
            storeMode = StoreMode::File;
            return true;
        }
        // TryOpen can fail with the connection still open. It has to go before the lock test, the
        // move aside or another open.
        CloseConnection();
        if (failure.damaged) {
            return OpenAfterDamage(failure);
        }
        if (!failure.busy && std::filesystem::exists(filePath, error)) {
            Failure readFailure;
            // The comma closes the first attempt before the second overwrites `db`.
            // CloseConnection leaves the cache alone, so the rows read here remain available
            // afterwards.
            if (TryOpen(filePath, false, readFailure) ||
                (CloseConnection(), TryOpen(ImmutableUri(filePath), false, readFailure))) {
                // Everything stored is read; nothing can be written back this run.
                CloseConnection();
                storeMode = StoreMode::ReadOnly;
                Problem("the stored progress at " + filePath + " cannot be written (" + failure.reason +
                        "). It is read and played, but nothing new is kept this run; the file is left as it "
                        "is.");
                return false;
            }
            CloseConnection();
        }
        storeMode = StoreMode::Memory;
        Problem("the stored progress at " + filePath + " cannot be used (" + failure.reason +
                "). Every file is left where and as it is; this run keeps its settings in memory only.");
        return false;
    }

    void Close() {
        // In memory and read-only modes there is nothing to commit, but the cache is still
        // emptied.
        if (!db) {
            storeMode = StoreMode::Closed;
            cache.clear();
            return;
        }
        // The order counts: commit first, then join the worker so its connection is gone, then
        // finalize the statements, and only then checkpoint and close.
        Save();
        checkpointer.Stop();
        // sqlite3_close refuses with SQLITE_BUSY while a prepared statement is still alive.
        for (Statement* s : {&upsert, &remove, &removeAll, &begin, &commit}) {
            s->Finalize();
        }
        // TRUNCATE copies the log into the database and then cuts the log file to zero bytes.
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        sqlite3_close(db);
        db = nullptr;
        cache.clear();
        ResetTransactionState();
        storeMode = StoreMode::Closed;
    }

    // Also true in read-only and memory modes, where values are set and read in the cache alone.
    bool isOpen() const {
        return storeMode != StoreMode::Closed;
    }
    StoreMode mode() const {
        return storeMode;
    }
    const std::string& path() const {
        return filePath;
    }
    const std::string& problem() const {
        return problemText;
    }

    // Open may have met a problem before a reporter was set; it is handed over now.
    void SetReporter(StoredSettings::ProblemReporter r) {
        reporter = std::move(r);
        ReportIfDue();
    }

    // The cache changes first, so the new value is read back even when the file cannot be written.
    // An equal value returns early and opens no transaction, but the type counts: int 1 over float
    // 1.0 is a change.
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
        if (!db) {
            return;
        }
        // Noted before the write is tried, so a failed begin or write still leaves the key for
        // Replay.
        unsaved.emplace(key);
        if (!BeginIfNeeded()) {
            return;
        }
        Upsert(found->first, found->second);
    }

    // The pointer leads into the cache and holds until the key is deleted or the cache is cleared.
    // A later Set on the same key changes the value behind it.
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
        if (!db) {
            return;
        }
        // The key is now in `unsaved` but no longer in the cache, and Replay takes that pair of
        // facts as a deletion.
        unsaved.emplace(key);
        if (!BeginIfNeeded()) {
            return;
        }
        // SQLITE_STATIC makes no copy of the key; that is enough because Step clears the binding
        // before this method returns.
        sqlite3_bind_text(remove.stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        Step(remove.stmt, "delete " + std::string(key));
    }

    void DeleteAll() {
        cache.clear();
        if (!db) {
            return;
        }
        // Earlier changes stop mattering once the table is emptied. Keys set from now on are
        // collected anew, and Replay writes them after its own delete.
        unsaved.clear();
        unsavedDeleteAll = true;
        if (!BeginIfNeeded()) {
            return;
        }
        Step(removeAll.stmt, "delete every key");
    }

    void Save() {
        // Without an open transaction or a failed earlier write there is nothing to commit, and
        // the disk is not touched.
        if (!db || (!inTransaction && !needsReplay)) {
            return;
        }
        auto start = std::chrono::steady_clock::now();
        // If a and b were set and only b failed, the rollback drops both, and Replay writes both
        // because both are in `unsaved`.
        if (needsReplay || failedInTransaction) {
            // Something since the last good save did not reach the file: write every unsaved value again in
            // a fresh transaction, so the file catches up as soon as it can be written.
            Rollback();
            if (!Replay()) {
                // Replay has left needsReplay set, so the next Save or change tries again.
                return;
            }
        }
        // No transaction is open after either outcome: the commit ends it, or the failure branch
        // rolls it back.
        inTransaction = false;
        if (Step(commit.stmt, "save")) {
            unsaved.clear();
            unsavedDeleteAll = false;
            needsReplay = false;
        } else {
            // A commit refused because of a lock leaves its transaction open, so it is rolled back
            // here. `unsaved` is kept for the next attempt.
            Rollback();
            needsReplay = true;
        }
        double us =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        // Counts saves that got as far as the commit, including the time of a replay. Open does
        // not reset it, so it covers the whole run.
        longestSave = std::max(longestSave, us);
    }

    double longestSaveMicroseconds() const {
        return longestSave;
    }

    void SetCheckpointWorker(bool on) {
        // Only TryOpen reads this, so a change takes effect at the next Open.
        useWorker = on;
    }

private:
    // Opens the file and reads every value. With `write`, the file must take writes (the journal in WAL
    // mode, the table created when the file is new); without, it is only read.
    bool TryOpen(const std::string& file, bool write, Failure& failure) {
        // On false, `failure` holds the reason and the connection may still be open; the caller
        // has to call CloseConnection.
        int flags = write ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
        // This flag makes SQLite read the query part that ImmutableUri adds.
        if (file.starts_with("file:")) {
            flags |= SQLITE_OPEN_URI;
        }
        int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
        if (rc != SQLITE_OK) {
            // The handle carries the message even after a failed open; it is null only when there
            // was no memory for it.
            return Fail(failure, rc, db ? sqlite3_errmsg(db) : "out of memory");
        }
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
        if (write) {
            std::string mode;
            if (!QueryText("PRAGMA journal_mode=WAL", mode, failure)) {
                return false;
            }
            // SQLite quietly opens a file read-only when it may not write it, even though
            // READWRITE was asked for, so this has to be tested.
            if (sqlite3_db_readonly(db, "main") == 1) {
                failure.reason = "the file or its folder is read-only for this user";
                return false;
            }
            if (mode != "wal") {
                failure.reason = "the journal cannot be switched to WAL (" + mode + ")";
                return false;
            }
        }
        std::string check;
        // A sound file answers with the single row "ok". QueryText reads the first row only, so of
        // several findings the first becomes the reason.
        if (!QueryText("PRAGMA quick_check", check, failure)) {
            return false;
        }
        if (check != "ok") {
            failure.reason = "integrity check: " + check;
            failure.damaged = true;
            return false;
        }
        // Comes before Load, whose query names the columns checked here.
        if (!CheckSchema(write, failure)) {
            return false;
        }
        if (!Load(failure)) {
            return false;
        }
        // A reader needs no statements, log settings or worker, since Open closes its connection
        // straight after the rows are read.
        if (!write) {
            return true;
        }
        // NORMAL in WAL mode survives a killed process; only a power cut may lose the last commits.
        Exec("PRAGMA synchronous=NORMAL");
        // Once a checkpoint has caught up and the log restarts, the log file is cut back to this size.
        Exec("PRAGMA journal_size_limit=" + std::to_string(JOURNAL_SIZE_LIMIT));
        if (!Prepare(failure)) {
            return false;
        }
        if (useWorker) {
            // The worker copies the log back; SQLite's own checkpoint after a commit would stall that save.
            sqlite3_wal_autocheckpoint(db, 0);
            checkpointer.Start(file);
            // Has to come after sqlite3_wal_autocheckpoint: both use the connection's single WAL
            // hook, and the later call replaces the earlier one.
            sqlite3_wal_hook(db, OnWalCommit, &checkpointer);
        }
        return true;
    }

    // The result is false in each case, so a caller can record the failure and leave in one
    // statement. The masks reduce extended codes to their primary code.
    bool Fail(Failure& failure, int rc, const std::string& reason) {
        failure.reason = reason;
        failure.damaged = IsDamageCode(rc);
        failure.busy = (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
        return false;
    }

    bool OpenAfterDamage(const Failure& failure) {
        // Holds for the early returns below; only a fresh file that opens for writing changes it
        // to File.
        storeMode = StoreMode::Memory;
        for (const char* suffix : {"", "-wal", "-shm"}) {
            if (LockedByAnotherProcess(filePath + suffix)) {
                Problem("the stored progress at " + filePath + " looks damaged (" + failure.reason +
                        "), but another program has it open, so it is left as it is; this run keeps its "
                        "settings in memory only.");
                return false;
            }
        }
        std::string aside = MoveAside(filePath);
        if (aside.empty()) {
            Problem("the stored progress at " + filePath + " is damaged or not ours (" + failure.reason +
                    ") and cannot be moved aside; this run keeps its settings in memory only.");
            return false;
        }
        // Set even when the fresh file then opens and Open returns true, so the loss of the old
        // values can still be shown.
        Problem("the stored progress at " + filePath + " is damaged or not ours (" + failure.reason +
                "); it was moved to " + aside + " and the game starts with defaults.");
        Failure again;
        if (TryOpen(filePath, true, again)) {
            storeMode = StoreMode::File;
            return true;
        }
        CloseConnection();
        // Logged directly, because Problem keeps the first text and that one already tells of the
        // move.
        Log::Error("stored settings cannot be created at " + filePath + " (" + again.reason +
                   "); this run keeps its settings in memory only");
        return false;
    }

    // Unlike Close, this saves nothing and leaves the cache, the mode and the problem text as they
    // are.
    void CloseConnection() {
        checkpointer.Stop();
        for (Statement* s : {&upsert, &remove, &removeAll, &begin, &commit}) {
            s->Finalize();
        }
        if (db) {
            sqlite3_close(db);
            db = nullptr;
        }
        ResetTransactionState();
    }

    // Also forgets the unsaved keys, so changes meant for one file are not replayed into the next.
    // Close therefore calls it only after its Save.
    void ResetTransactionState() {
        inTransaction = false;
        failedInTransaction = false;
        needsReplay = false;
        unsaved.clear();
        unsavedDeleteAll = false;
    }

    void Problem(const std::string& text) {
        Log::Error(text);
        // Each text reaches the log, but only the first since Open is kept for problem() and the
        // reporter.
        if (problemText.empty()) {
            problemText = text;
        }
        ReportIfDue();
    }

    void ReportIfDue() {
        if (!reported && reporter && !problemText.empty()) {
            // Set before the call, so a write that fails inside the reporter does not call it
            // again.
            reported = true;
            reporter(problemText);
        }
    }

    // Reads the first column of the first row. Without a row `out` keeps what it held, so callers
    // pass an empty string and take "still empty" as "not found".
    bool QueryText(const char* sql, std::string& out, Failure& failure) {
        sqlite3_stmt* s = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        if (rc != SQLITE_OK) {
            Fail(failure, rc, sqlite3_errmsg(db));
            sqlite3_finalize(s);
            return false;
        }
        rc = sqlite3_step(s);
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(s, 0);
            // Copied now, because the text belongs to the statement and is gone once that is
            // finalized.
            out = text ? reinterpret_cast<const char*>(text) : "";
        } else if (rc != SQLITE_DONE) {
            Fail(failure, rc, sqlite3_errmsg(db));
            sqlite3_finalize(s);
            return false;
        }
        sqlite3_finalize(s);
        return true;
    }

    // Accepts a settings table of the known shape, or creates one when writing to an empty
    // database. Another program's tables or a different shape count as damage, which makes Open
    // move the file aside.
    bool CheckSchema(bool write, Failure& failure) {
        std::string versionText;
        std::string settingsTable;
        std::string tableCount;
        if (!QueryText("PRAGMA user_version", versionText, failure) ||
            !QueryText("SELECT sql FROM sqlite_master WHERE type='table' AND name='settings'", settingsTable,
                       failure) ||
            !QueryText("SELECT count(*) FROM sqlite_master", tableCount, failure)) {
            return false;
        }
        if (settingsTable.empty()) {
            // sqlite_master lists indexes, views and triggers too, so "0" means that the database
            // is wholly empty.
            if (tableCount != "0") {
                failure.reason = "the file holds another program's tables";
                failure.damaged = true;
                return false;
            }
            if (!write) {
                return true;
            }
            // IF NOT EXISTS: a store made by someone else a moment ago is taken as it is.
            int rc =
                sqlite3_exec(db,
                             "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, type TEXT "
                             "NOT NULL CHECK(type IN ('int','float','string')), value NOT NULL)",
                             nullptr, nullptr, nullptr);
            if (rc == SQLITE_OK) {
                rc = sqlite3_exec(
                    db, ("PRAGMA user_version=" + std::to_string(StoredSettings::SCHEMA_VERSION)).c_str(),
                    nullptr, nullptr, nullptr);
            }
            if (rc != SQLITE_OK) {
                return Fail(failure, rc, sqlite3_errmsg(db));
            }
            return true;
        }
        sqlite3_stmt* s = nullptr;
        int rc = sqlite3_prepare_v2(db, "SELECT name, pk FROM pragma_table_info('settings') ORDER BY cid", -1,
                                    &s, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(s);
            return Fail(failure, rc, sqlite3_errmsg(db));
        }
        std::string columns;
        // Joins the column names in table order and marks the primary key with a star. The table
        // created above gives "key*,type,value,", so a renamed, added or reordered column shows up
        // in one comparison.
        while (sqlite3_step(s) == SQLITE_ROW) {
            const unsigned char* name = sqlite3_column_text(s, 0);
            columns += name ? reinterpret_cast<const char*>(name) : "";
            columns += sqlite3_column_int(s, 1) == 1 ? "*," : ",";
        }
        sqlite3_finalize(s);
        if (columns != "key*,type,value,") {
            failure.reason = "its settings table has the columns " + columns +
                             " instead of key (the primary key), type, value";
            failure.damaged = true;
            return false;
        }
        // A file whose version was never set reads as 0 and passes. A higher version brings only a
        // warning, since the columns have already matched.
        int version = std::atoi(versionText.c_str());
        if (version > StoredSettings::SCHEMA_VERSION) {
            Log::Warning("stored settings were written by a newer version of the game (schema " +
                         std::to_string(version) + "); reading them as schema " +
                         std::to_string(StoredSettings::SCHEMA_VERSION));
        }
        return true;
    }

    // TryOpen ignores the result for its two settings, as the store also works without them.
    bool Exec(const std::string& sql) {
        return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    bool Prepare(Failure& failure) {
        // Pairs each Statement member with its SQL so that one loop prepares them all. If one
        // fails, those already prepared stay set until CloseConnection finalizes them.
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
            // PERSISTENT tells SQLite that the statement will be kept for a long time and reused.
            int rc = sqlite3_prepare_v3(db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, &s.target->stmt, nullptr);
            if (rc != SQLITE_OK) {
                return Fail(failure, rc, sqlite3_errmsg(db));
            }
        }
        return true;
    }

    // Every row must be one the store writes: text key, a known type, a value of that type. A row with a
    // NULL or anything else is damage. Ints too wide for 32 bits are kept as such and read as missing ints.
    bool Load(Failure& failure) {
        // Emptied here and again on each failure below, so a half-read file does not pass for the
        // stored settings.
        cache.clear();
        sqlite3_stmt* s = nullptr;
        int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM settings", -1, &s, nullptr);
        if (rc != SQLITE_OK) {
            return Fail(failure, rc, sqlite3_errmsg(db));
        }
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            std::string problem;
            if (sqlite3_column_type(s, 0) != SQLITE_TEXT || sqlite3_column_type(s, 1) != SQLITE_TEXT) {
                problem = "a row whose key or type is not text";
            } else {
                // The length comes from SQLite and not from a terminator, so text containing a
                // zero byte is kept whole.
                std::string key(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                                static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
                std::string_view type = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
                int valueType = sqlite3_column_type(s, 2);
                if (type == "int" && valueType == SQLITE_INTEGER) {
                    std::int64_t wide = sqlite3_column_int64(s, 2);
                    // 2147483647 still fits an int; 2147483648 is one too many and becomes a
                    // WideInt.
                    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
                        Log::Warning("stored settings: " + key + " holds " + std::to_string(wide) +
                                     ", too wide for an int; it reads as missing until it is written again");
                        cache.emplace(std::move(key), Value(WideInt{wide}));
                    } else {
                        cache.emplace(std::move(key), Value(static_cast<int>(wide)));
                    }
                } else if (type == "float" && (valueType == SQLITE_FLOAT || valueType == SQLITE_INTEGER)) {
                    // A whole number is accepted too, so the integer 3 becomes 3.0f. Floats
                    // written by Upsert come back exactly, since widening to double loses nothing.
                    cache.emplace(std::move(key), Value(static_cast<float>(sqlite3_column_double(s, 2))));
                } else if (type == "string" && valueType == SQLITE_TEXT) {
                    const unsigned char* text = sqlite3_column_text(s, 2);
                    cache.emplace(std::move(key),
                                  Value(std::string(reinterpret_cast<const char*>(text),
                                                    static_cast<std::size_t>(sqlite3_column_bytes(s, 2)))));
                } else {
                    problem = "the row " + key.substr(0, 40) + " holds a value of an impossible type";
                }
            }
            if (!problem.empty()) {
                // Needed on this early way out, or the open statement would keep the connection
                // from closing.
                sqlite3_finalize(s);
                cache.clear();
                failure.reason = problem;
                failure.damaged = true;
                return false;
            }
        }
        sqlite3_finalize(s);
        // The loop ends on whatever is not a row, and only DONE means that the table was read to
        // its end. Without this test a read error halfway would look like a shorter list.
        if (rc != SQLITE_DONE) {
            cache.clear();
            return Fail(failure, rc, sqlite3_errmsg(db));
        }
        return true;
    }

    // The strings are bound without a copy, so key and value must stay unchanged until Step has
    // cleared the bindings.
    void Upsert(const std::string& key, const Value& value) {
        sqlite3_stmt* s = upsert.stmt;
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(s, 2, TypeName(value), -1, SQLITE_STATIC);
        if (const int* i = std::get_if<int>(&value)) {
            sqlite3_bind_int(s, 3, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            sqlite3_bind_double(s, 3, static_cast<double>(*f));
        } else if (const WideInt* w = std::get_if<WideInt>(&value)) {
            sqlite3_bind_int64(s, 3, w->value);
        } else {
            const std::string& text = std::get<std::string>(value);
            sqlite3_bind_text(s, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        }
        // The result is not needed here: a failure sets failedInTransaction, which Save and Replay
        // check.
        Step(s, "write " + key);
    }

    // Opens a transaction and writes the outstanding changes from the cache: the delete of
    // everything first if one was asked for, then each unsaved key once. After a=1, a=2 and a
    // deletion of b, it writes a=2 and deletes b. The order of the keys does not matter, because
    // only their final state is written.
    bool Replay() {
        if (!Step(begin.stmt, "begin a transaction")) {
            needsReplay = true;
            return false;
        }
        inTransaction = true;
        // Cleared so that the test at the end speaks of this attempt alone.
        failedInTransaction = false;
        if (unsavedDeleteAll) {
            Step(removeAll.stmt, "delete every key");
        }
        for (const std::string& key : unsaved) {
            if (const Value* value = Get(key)) {
                Upsert(key, *value);
            } else {
                sqlite3_bind_text(remove.stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
                Step(remove.stmt, "delete " + key);
            }
        }
        // `unsaved` is left as it is, so the next attempt starts from the same list. After a
        // success it is Save that clears it, once the commit has gone through.
        if (failedInTransaction) {
            Rollback();
            needsReplay = true;
            return false;
        }
        return true;
    }

    void Rollback() {
        // Some errors, such as a full disk, can make SQLite roll back by itself. Autocommit is
        // then on again, and another ROLLBACK would itself be an error.
        if (!sqlite3_get_autocommit(db)) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        inTransaction = false;
        failedInTransaction = false;
    }

    // Opens a transaction for the first change after a Save; later changes join it, so they share
    // one commit.
    bool BeginIfNeeded() {
        if (inTransaction) {
            // Also the answer after a statement in this transaction has failed; Save then rebuilds
            // the whole of it.
            return true;
        }
        // The caller has already noted its change, so Replay includes it, and the caller's own
        // write afterwards merely repeats it.
        if (needsReplay) {
            // The values that did not reach the file go first, in this same transaction.
            return Replay();
        }
        // A plain BEGIN takes no lock on the file, so another program's lock shows up only at the
        // first write.
        if (!Step(begin.stmt, "begin a transaction")) {
            needsReplay = true;
            return false;
        }
        inTransaction = true;
        failedInTransaction = false;
        return true;
    }

    // Runs one statement and readies it for the next use. The code is taken from the step itself;
    // the reset ends the statement's hold on the database, and clearing the bindings drops the
    // pointers to the caller's strings.
    bool Step(sqlite3_stmt* s, const std::string& what) {
        int rc = sqlite3_step(s);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
            failedInTransaction = true;
            ++failedWrites;
            std::string text = "stored settings: cannot " + what + " in " + filePath + ": " +
                               sqlite3_errmsg(db) + "; the values are kept in memory and saved again later";
            // The first failure since Open goes to the log and the reporter, the second to the
            // fifth go to the log only, and later ones are silent, so a disk that stays full does
            // not flood the log.
            if (failedWrites == 1) {
                Problem("the progress cannot be saved to " + filePath + " (" + sqlite3_errmsg(db) +
                        "). The game plays on and keeps trying; what is not saved is lost when it ends.");
            } else if (failedWrites <= 5) {
                Log::Error(text);
            }
            return false;
        }
        return true;
    }

    // Returns the new name, or an empty string when the database could not be renamed.
    static std::string MoveAside(const std::string& file) {
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
        std::error_code error;
        std::string target = file + ".damaged-" + stamp;
        // Two moves within the same second share a stamp, and a rename would replace the earlier
        // file, so the second gets "-2" and the third "-3".
        for (int n = 2; std::filesystem::exists(target, error); ++n) {
            target = file + ".damaged-" + stamp + "-" + std::to_string(n);
        }
        // The database goes first: if this fails, its log has not been touched and the two stay
        // together.
        std::filesystem::rename(file, target, error);
        if (error) {
            return {};
        }
        // A log left beside the fresh file would be replayed into it; it goes with the file it belongs to.
        for (const char* suffix : {"-wal", "-shm"}) {
            if (std::filesystem::exists(file + suffix, error)) {
                // SQLite looks for the log under the database's name plus "-wal". Using the new
                // name keeps the pair together, so the moved file can still be opened with its
                // latest pages.
                std::filesystem::rename(file + suffix, target + suffix, error);
            }
        }
        return target;
    }

    static constexpr int BUSY_TIMEOUT_MS = 5000;
    // In bytes: 4 << 20 is 4194304, or 4 MiB.
    static constexpr int JOURNAL_SIZE_LIMIT = 4 << 20;

    sqlite3* db = nullptr;
    std::string filePath;
    StoreMode storeMode = StoreMode::Closed;
    std::string problemText;
    bool reported = false;
    StoredSettings::ProblemReporter reporter;
    // True from a successful BEGIN until the commit or rollback.
    bool inTransaction = false;
    // A statement failed, so the open transaction lacks a change and must not be committed as it
    // is.
    bool failedInTransaction = false;
    // Changes in `unsaved` have failed to reach the file. Stays true through a replay until a
    // commit succeeds.
    bool needsReplay = false;
    int failedWrites = 0;
    // Keys changed since the last good save, written again when a save fails.
    std::set<std::string, std::less<>> unsaved;
    // Tells Replay to empty the table before it writes the keys in `unsaved`.
    bool unsavedDeleteAll = false;
    bool useWorker = true;
    double longestSave = 0.0;
    Statement upsert, remove, removeAll, begin, commit;
    // The transparent comparison lets find take a string_view without building a string.
    std::map<std::string, Value, std::less<>> cache;
    Checkpointer checkpointer;
};

Store& TheStore() {
    // Made on first use and destroyed at a normal program exit, where the destructor commits and
    // closes.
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
StoreMode StoredSettings::mode() {
    return TheStore().mode();
}
const std::string& StoredSettings::problem() {
    return TheStore().problem();
}
void StoredSettings::SetProblemReporter(ProblemReporter reporter) {
    TheStore().SetReporter(std::move(reporter));
}
void StoredSettings::SetCheckpointWorker(bool on) {
    TheStore().SetCheckpointWorker(on);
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
    // Copied into a string, because the cache keeps the text longer than the caller's view need
    // last.
    TheStore().Set(key, std::string(value));
}

int StoredSettings::GetInt(std::string_view key, int defaultValue) {
    const Value* v = TheStore().Get(key);
    // Types are not converted: a key holding 2.0f gives the default here, and so does a WideInt.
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
    // Also true for a WideInt, for which GetInt gives the default; TypeOf tells the two cases
    // apart.
    return TheStore().Get(key) != nullptr;
}
StoredType StoredSettings::TypeOf(std::string_view key) {
    const Value* v = TheStore().Get(key);
    if (!v) {
        return StoredType::Missing;
    }
    // The numbers are positions in Value: int, float, string, then WideInt as the default.
    switch (v->index()) {
    case 0:
        return StoredType::Int;
    case 1:
        return StoredType::Float;
    case 2:
        return StoredType::String;
    default:
        return StoredType::WideInt;
    }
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
