/*
 * Times two everyday costs of the engine: saving settings and running a frame. The settings store
 * is measured beside the same write made straight through SQLite, so the difference is the store's
 * own share, and a long run of saves looks for the slowest one. Each settings benchmark works in a
 * temporary folder that it removes at the end. The frame benchmark ticks an app filled with simple
 * moving objects.
 */
#include "engine/core/App.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StoredSettings.h"
#include "engine/core/Time.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// mkdtemp writes the folder's final name over the X's in place, so it needs the string's own
// writable buffer.
std::string TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "floppy-bench-XXXXXX").string();
    return mkdtemp(pattern.data());
}

void BM_StoredSettingsSetAndSave(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    std::string folder = TempFolder();
    engine::StoredSettings::Open(folder + "/settings.sqlite");
    int i = 0;
    for (auto _ : state) {
        // The value changes each time, so every save has something new to write.
        engine::StoredSettings::SetInt("currentDiamonds", ++i);
        engine::StoredSettings::Save();
    }
    std::error_code error;
    // Read before Close, because SQLite normally copies the log back and deletes it when the last
    // connection closes.
    state.counters["wal_kib"] =
        static_cast<double>(fs::file_size(folder + "/settings.sqlite-wal", error)) / 1024.0;
    engine::StoredSettings::Close();
    fs::remove_all(folder);
}
BENCHMARK(BM_StoredSettingsSetAndSave);

// The same write straight through SQLite, with the store's pragmas and statements.
void BM_RawSqliteUpsertCommit(benchmark::State& state) {
    std::string folder = TempFolder();
    sqlite3* db = nullptr;
    sqlite3_open((folder + "/raw.sqlite").c_str(), &db);
    sqlite3_exec(
        db,
        "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; CREATE TABLE settings(key TEXT PRIMARY KEY NOT "
        "NULL, type TEXT NOT NULL CHECK(type IN ('int','float','string')), value NOT NULL)",
        nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    // The statements are prepared once outside the loop, so the timing covers running them and not
    // parsing SQL.
    sqlite3_prepare_v2(
        db,
        "INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3) ON CONFLICT(key) DO UPDATE SET "
        "type = excluded.type, value = excluded.value",
        -1, &upsert, nullptr);
    sqlite3_prepare_v2(db, "BEGIN", -1, &begin, nullptr);
    sqlite3_prepare_v2(db, "COMMIT", -1, &commit, nullptr);
    int i = 0;
    for (auto _ : state) {
        sqlite3_step(begin);
        // A stepped statement must be reset before it can be bound or run again.
        sqlite3_reset(begin);
        // SQLITE_STATIC lets SQLite use the text without copying it, which is right for a literal
        // that lives as long as the program.
        sqlite3_bind_text(upsert, 1, "currentDiamonds", -1, SQLITE_STATIC);
        sqlite3_bind_text(upsert, 2, "int", -1, SQLITE_STATIC);
        sqlite3_bind_int(upsert, 3, ++i);
        sqlite3_step(upsert);
        sqlite3_reset(upsert);
        sqlite3_step(commit);
        sqlite3_reset(commit);
    }
    // Every statement is finalized first, since sqlite3_close refuses to close a connection that
    // still has some.
    sqlite3_finalize(upsert);
    sqlite3_finalize(begin);
    sqlite3_finalize(commit);
    sqlite3_close(db);
    fs::remove_all(folder);
}
BENCHMARK(BM_RawSqliteUpsertCommit);

// A stream of 5000 saved writes, as a long session makes them; reports the slowest single one. worker:1
// copies the log back on the store's worker thread, worker:0 leaves it to SQLite's own automatic checkpoint
// (every 1000 pages, in the saving thread), with the same journal_size_limit.
void BM_StoredSettingsLongestOf5000Saves(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    // Set before the store is opened below, so that the whole run uses the chosen way.
    engine::StoredSettings::SetCheckpointWorker(state.range(0) == 1);
    double longest = 0.0;
    double total = 0.0;
    double walKib = 0.0;
    int saves = 0;
    for (auto _ : state) {
        std::string folder = TempFolder();
        engine::StoredSettings::Open(folder + "/settings.sqlite");
        for (int i = 0; i < 5000; ++i) {
            auto start = std::chrono::steady_clock::now();
            // Sixty-four keys are used in turn, so save 64 writes key_0 again and the table stops
            // growing while the log goes on.
            engine::StoredSettings::SetInt("key_" + std::to_string(i % 64), i);
            // The long text changes its letter with every save, from a to z and round again, so it
            // differs from the one before.
            engine::StoredSettings::SetString("currentTour",
                                              std::string(912, static_cast<char>('a' + i % 26)));
            engine::StoredSettings::Save();
            double us =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
            longest = std::max(longest, us);
            total += us;
            ++saves;
        }
        std::error_code error;
        walKib = std::max(walKib, static_cast<double>(fs::file_size(folder + "/settings.sqlite-wal", error)) /
                                      1024.0);
        // Closing and removing the folder count towards the benchmark's own time but not towards
        // the longest or mean write.
        engine::StoredSettings::Close();
        fs::remove_all(folder);
    }
    // The setting outlives this benchmark, so the worker is turned back on for those that follow.
    engine::StoredSettings::SetCheckpointWorker(true);
    state.counters["longest_write_us"] = longest;
    state.counters["mean_write_us"] = total / std::max(saves, 1);
    state.counters["largest_wal_kib"] = walKib;
}
// Three iterations give 15000 saves for each of the two settings.
BENCHMARK(BM_StoredSettingsLongestOf5000Saves)
    ->ArgName("worker")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

class Spinner : public engine::Component {
public:
    // A little work through the transform, so that each object's update does something real.
    void Update() override {
        engine::Vector3 p = transform()->localPosition();
        p.x += engine::Time::deltaTime();
        transform()->SetLocalPosition(p);
    }
};

void BM_EmptyFrame(benchmark::State& state) {
    engine::App::Reset();
    for (int i = 0; i < 200; ++i) {
        engine::GameObject::Create("Object " + std::to_string(i))->AddComponent<Spinner>();
    }
    // The first tick takes the new objects' start-up work out of the timed loop.
    engine::App::Tick(engine::Time::FIXED_DELTA_TIME);
    for (auto _ : state) {
        engine::App::Tick(engine::Time::FIXED_DELTA_TIME);
    }
    engine::App::Reset();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
