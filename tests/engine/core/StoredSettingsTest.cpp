/*
 * Checks that saved settings survive what can happen to their file: a killed process, damage,
 * foreign content, missing permissions, locks and a full disk. StoredSettings is one store shared
 * by the whole process, so tests open and close it in turn, and the fixture closes it around each
 * one. Situations that need another process or another user run in forked children, which report
 * back through pipes or exit codes. Most tests then reopen the file and look at three things: the
 * values, whether a file was moved aside, and whether the bytes on disk changed.
 */
#include "engine/core/Log.h"
#include "engine/core/StoredSettings.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sys/mount.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using engine::StoredSettings;
using engine::StoreMode;
namespace fs = std::filesystem;

namespace {

// Gives each test a folder of its own and a store path inside it. The path does not exist until a
// test opens or writes it.
class StoredSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The store is static, so one left open by an earlier test would otherwise still be in use
        // here.
        StoredSettings::Close();
        std::string pattern = (fs::temp_directory_path() / "floppy-store-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable string, and it
        // returns a pointer into that same string.
        folder = mkdtemp(pattern.data());
        path = folder + "/settings.sqlite";
        engine::Log::SetQuiet(true);
    }
    void TearDown() override {
        // Close comes first so that the store is not still holding files in the folder being
        // removed.
        StoredSettings::Close();
        fs::remove_all(folder);
    }

    // Lists the files the store has moved out of the way. They are known by ".damaged-" in their
    // name and lie in the same folder as the store.
    std::vector<std::string> FilesAside() const {
        std::vector<std::string> out;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().filename().string().find(".damaged-") != std::string::npos) {
                out.push_back(entry.path().string());
            }
        }
        return out;
    }

    std::string folder;
    std::string path;
};

// Asks SQLite itself whether the file is sound, apart from StoredSettings. It opens read-only, so
// a missing file is not created. If the open or the prepare fails, no row comes back and the
// result is empty, which callers see as not "ok".
std::string QuickCheck(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &s, nullptr);
    std::string result =
        sqlite3_step(s) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(s, 0)) : "";
    sqlite3_finalize(s);
    sqlite3_close(db);
    return result;
}

} // namespace

TEST_F(StoredSettingsTest, KeepsTypedValuesAcrossAReopenAndGivesDefaultsForMissingOrMistypedKeys) {
    ASSERT_TRUE(StoredSettings::Open(path));
    StoredSettings::SetInt("currentDiamonds", 125);
    StoredSettings::SetFloat("volume", 0.75f);
    // Quotes, SQL text and a non-ASCII letter must come back unchanged, which holds only if the
    // value is never read as part of a statement.
    StoredSettings::SetString("playerName", "Zoë 'Robert'); DROP TABLE settings;--");
    StoredSettings::SetInt("gone", 1);
    // Set and deleted before the first save, so the key must not turn up after the reopen.
    StoredSettings::DeleteKey("gone");
    StoredSettings::Save();
    StoredSettings::Close();

    ASSERT_TRUE(StoredSettings::Open(path));
    EXPECT_EQ(StoredSettings::GetInt("currentDiamonds"), 125);
    EXPECT_FLOAT_EQ(StoredSettings::GetFloat("volume"), 0.75f);
    EXPECT_EQ(StoredSettings::GetString("playerName"), "Zoë 'Robert'); DROP TABLE settings;--");
    EXPECT_FALSE(StoredSettings::HasKey("gone"));
    EXPECT_EQ(StoredSettings::GetInt("missing"), 0);
    EXPECT_EQ(StoredSettings::GetString("missing"), "");
    EXPECT_EQ(StoredSettings::GetInt("missing", -1), -1);
    EXPECT_EQ(StoredSettings::GetInt("playerName", 4), 4) << "a key of another type reads as the default";
    StoredSettings::DeleteAll();
    StoredSettings::Save();
    StoredSettings::Close();
    // Reopening shows that the deletion reached the file and not just the values in memory.
    ASSERT_TRUE(StoredSettings::Open(path));
    EXPECT_FALSE(StoredSettings::HasKey("currentDiamonds"));
}

// The child saves without end and sends each number down a pipe once it is saved. The parent kills
// it in the middle of that work, then checks that every number it heard of is in the file.
TEST_F(StoredSettingsTest, AKilledGameKeepsEverySavedValueAndAnIntactFile) {
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(report[0]);
        StoredSettings::Open(path);
        // The loop has no end of its own; the child stops when it is killed or when it can no
        // longer report.
        for (int i = 0;; ++i) {
            StoredSettings::SetInt("counter", i);
            StoredSettings::SetString("entry_" + std::to_string(i), std::string(200, 'x'));
            StoredSettings::Save();
            // Unsaved writes after the last Save may be lost; saved ones never.
            StoredSettings::SetInt("unsaved", i);
            // Sent only after Save has returned, so a number in the pipe stands for a finished
            // save. An int is small enough for a pipe to pass whole, so the parent never reads
            // half of one.
            if (write(report[1], &i, sizeof i) != sizeof i) {
                _exit(1);
            }
        }
    }
    // With this end left open in the parent, the draining loop below would never see the end of
    // the pipe and would hang.
    close(report[1]);
    int lastSaved = -1;
    int value = 0;
    while (lastSaved < 1500 && read(report[0], &value, sizeof value) == sizeof value) {
        lastSaved = value;
    }
    // SIGKILL cannot be caught, so the child gets no chance to close the store or flush anything.
    kill(child, SIGKILL);
    // The child may have run ahead of the reader. Numbers still waiting in the pipe were saved
    // too, so they raise the mark that the file is held to.
    while (read(report[0], &value, sizeof value) == sizeof value) {
        lastSaved = value;
    }
    close(report[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // Proves that the child died by the signal and had not already left through a failed write.
    ASSERT_TRUE(WIFSIGNALED(status));

    EXPECT_EQ(QuickCheck(path), "ok");
    ASSERT_TRUE(StoredSettings::Open(path));
    // What a killed process leaves behind must not be mistaken for damage.
    EXPECT_TRUE(FilesAside().empty());
    // May be larger than the last report: the child can finish saving lastSaved + 1 and die before
    // it sends it.
    EXPECT_GE(StoredSettings::GetInt("counter"), lastSaved);
    for (int i = 0; i <= lastSaved; ++i) {
        ASSERT_TRUE(StoredSettings::HasKey("entry_" + std::to_string(i)))
            << "saved entry " << i << " was lost";
    }
}

TEST_F(StoredSettingsTest, ADamagedOrForeignFileIsMovedAsideAndTheGameStartsWithDefaults) {
    // The lambdas capture nothing, so they convert to plain function pointers.
    struct Case {
        const char* what;
        void (*make)(const std::string& path);
    };
    const Case cases[] = {
        {"garbage",
         [](const std::string& p) {
             std::ofstream out(p, std::ios::binary);
             // 500 times 22 characters makes 11000 bytes, so the file is neither empty nor too
             // short to hold a database header.
             for (int i = 0; i < 500; ++i) {
                 out << "not a database at all ";
             }
         }},
        {"another program's database",
         [](const std::string& p) {
             // A sound SQLite file without a settings table: passing SQLite's own checks is not
             // enough to be accepted.
             sqlite3* db = nullptr;
             sqlite3_open(p.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE users(name TEXT); INSERT INTO users VALUES('ann')", nullptr,
                          nullptr, nullptr);
             sqlite3_close(db);
         }},
        {"a settings table of another shape",
         [](const std::string& p) {
             sqlite3* db = nullptr;
             sqlite3_open(p.c_str(), &db);
             // The table has the right name but other columns, so the store has to look at the
             // shape as well.
             sqlite3_exec(db, "CREATE TABLE settings(k, v)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts clean: the store is closed before its file goes, and files set aside
        // earlier are removed so that the count below is for this case alone.
        StoredSettings::Close();
        for (const std::string& old : FilesAside()) {
            fs::remove(old);
        }
        fs::remove(path);
        c.make(path);
        // Taken before Open, because afterwards this path holds the new store and the old content
        // lies under another name.
        auto before = fs::file_size(path);
        engine::LogCapture log;
        // True even though the old file was unusable, since a fresh store on disk has taken its
        // place.
        EXPECT_TRUE(StoredSettings::Open(path));
        auto aside = FilesAside();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(fs::file_size(aside[0]), before) << "the old file is kept whole";
        // One error that names both the original path and the new one, so that the old file can be
        // found again.
        ASSERT_EQ(log.entries().size(), 1u);
        EXPECT_EQ(log.entries()[0].level, engine::LogLevel::Error);
        EXPECT_NE(log.entries()[0].text.find(path), std::string::npos);
        EXPECT_NE(log.entries()[0].text.find(aside[0]), std::string::npos);
        EXPECT_EQ(StoredSettings::GetInt("anything"), 0);
        StoredSettings::SetInt("fresh", 1);
        StoredSettings::Save();
        EXPECT_EQ(QuickCheck(path), "ok");
    }
}

TEST_F(StoredSettingsTest, AnUnusableFolderFallsBackToMemoryAndTheGamePlaysOn) {
    // A plain file where the folder should be: no one, not even root, can create the store under it.
    std::ofstream(folder + "/blocked") << "a file, not a folder";
    engine::LogCapture log;
    // False means that nothing will reach the disk, yet the calls below must still work.
    EXPECT_FALSE(StoredSettings::Open(folder + "/blocked/sub/settings.sqlite"));
    EXPECT_TRUE(log.Contains("in memory"));
    StoredSettings::SetInt("currentDiamonds", 5);
    StoredSettings::Save();
    EXPECT_EQ(StoredSettings::GetInt("currentDiamonds"), 5);
}

namespace {

// Runs `work` in a child process, as an ordinary user when the tests run as root (root reads and writes
// whatever the permissions say), and returns its exit status.
int RunAsOrdinaryUser(const std::function<int()>& work) {
    pid_t child = fork();
    if (child == 0) {
        // The group goes first: once the user is changed, the process no longer has the right to
        // change its group. Exit code 100 keeps a failure here apart from the codes the work
        // returns.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            _exit(100);
        }
        engine::Log::SetQuiet(true);
        // _exit skips the exit handlers and buffered output that the child inherited from the test
        // program.
        _exit(work());
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal gives -1, which no exit status can be.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Another process that does something (holds a lock) until this goes.
class OtherProcess {
public:
    /// `hold` runs before the test goes on; `thenExit`, when given, runs after it and ends the process.
    explicit OtherProcess(const std::function<void()>& hold, const std::function<void()>& thenExit = {}) {
        // Two pipes with opposite roles: on the first the child sends one byte when its hold is in
        // place, and on the second nothing is ever sent, its closing being the signal to leave.
        int ready[2];
        int release[2];
        if (pipe(ready) != 0 || pipe(release) != 0) {
            return;
        }
        child = fork();
        if (child == 0) {
            close(ready[0]);
            // If the child kept its own copy of the write end, its read below would never end.
            close(release[1]);
            hold();
            char byte = 1;
            if (write(ready[1], &byte, 1) != 1) {
                _exit(1);
            }
            // With thenExit the child leaves in its own time and does not wait for the release
            // pipe.
            if (thenExit) {
                thenExit();
                _exit(0);
            }
            // Held until the test closes its end.
            while (read(release[0], &byte, 1) > 0) {
            }
            _exit(0);
        }
        // Closed so that a child that dies before reporting ends the read below with 0 bytes. That
        // leaves started false instead of blocking the test.
        close(ready[1]);
        close(release[0]);
        releaseFd = release[1];
        char byte = 0;
        started = read(ready[0], &byte, 1) == 1;
        close(ready[0]);
    }
    ~OtherProcess() {
        // Closing has to come before the wait, because it is what lets a holding child finish. A
        // child with thenExit is simply waited for until it is done.
        close(releaseFd);
        int status = 0;
        waitpid(child, &status, 0);
    }
    bool started = false;

private:
    pid_t child = -1;
    int releaseFd = -1;
};

// Reads the raw bytes so that two states of a file can be compared exactly. A file that cannot be
// opened gives an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs one or more statements on a connection of its own, creating the file if there is none.
void Exec(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

} // namespace

TEST_F(StoredSettingsTest, FailuresThatAreNotDamageLeaveEveryFileAsItIs) {
    struct Case {
        const char* what;
        fs::perms folderPerms;
        fs::perms filePerms;
        StoreMode expected;
    };
    using P = fs::perms;
    // Full rights for the owner, and reading and entering but no writing for everyone else.
    const P readable = P::owner_all | P::group_read | P::group_exec | P::others_read | P::others_exec;
    // What decides is whether the saved values can be read: if so the store is ReadOnly, if not it
    // is Memory. A writable file in a folder closed to writing is still ReadOnly, as SQLite needs
    // to create its journal beside the database.
    const Case cases[] = {
        {"a file this user may only read", readable, P::owner_read | P::owner_write | P::others_read,
         StoreMode::ReadOnly},
        {"a file this user may only read in a folder open to all", P::all,
         P::owner_read | P::owner_write | P::others_read, StoreMode::ReadOnly},
        {"a file this user may not read", readable, P::owner_read | P::owner_write, StoreMode::Memory},
        {"a folder this user may not write", readable, P::all, StoreMode::ReadOnly},
        {"a folder this user may not enter", P::owner_all, P::all, StoreMode::Memory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::permissions(folder, P::all);
        ASSERT_TRUE(StoredSettings::Open(path));
        StoredSettings::SetInt("currentDiamonds", 4321);
        StoredSettings::SetString("playerName", "Ann");
        // There is no Save before this, so closing has to write the values. Only then are the
        // bytes on disk worth keeping for comparison.
        StoredSettings::Close();
        const std::string before = ReadFile(path);
        fs::permissions(path, c.filePerms);
        fs::permissions(folder, c.folderPerms);

        // Test failures noted inside the child would not reach this process, so each check has its
        // own exit code: 10 and up tell which mode was found instead, and 0 means that all held.
        int status = RunAsOrdinaryUser([&] {
            std::string shown;
            StoredSettings::SetProblemReporter([&](const std::string& text) { shown += text + "\n"; });
            if (StoredSettings::Open(path)) {
                return 1;
            }
            if (StoredSettings::mode() != c.expected) {
                return 10 + static_cast<int>(StoredSettings::mode());
            }
            // A read-only store still shows the saved 4321, while one in memory starts from the
            // default of 0.
            int expectedDiamonds = c.expected == StoreMode::ReadOnly ? 4321 : 0;
            if (StoredSettings::GetInt("currentDiamonds") != expectedDiamonds) {
                return 3;
            }
            // The game plays on: values change for this run.
            StoredSettings::SetInt("currentDiamonds", 5);
            StoredSettings::Save();
            if (StoredSettings::GetInt("currentDiamonds") != 5) {
                return 4;
            }
            // The reporter adds one line break per message, so one break in the text means one
            // message, although Open, SetInt and Save all ran.
            if (shown.find(path) == std::string::npos || std::count(shown.begin(), shown.end(), '\n') != 1) {
                return 5; // shown once, naming the file
            }
            StoredSettings::Close();
            return 0;
        });
        EXPECT_EQ(status, 0);
        // Rights are given back before the file is looked at, and so that the fixture can delete
        // the folder.
        fs::permissions(folder, P::all);
        fs::permissions(path, P::all);
        EXPECT_TRUE(FilesAside().empty());
        EXPECT_EQ(ReadFile(path), before) << "the file is exactly as it was";
        ASSERT_TRUE(StoredSettings::Open(path));
        EXPECT_EQ(StoredSettings::GetInt("currentDiamonds"), 4321) << "the next start finds the progress";
        StoredSettings::Close();
    }
}

TEST_F(StoredSettingsTest, ALockHeldForAMomentIsWaitedForAndALongOneLeavesTheFileAlone) {
    ASSERT_TRUE(StoredSettings::Open(path));
    StoredSettings::SetInt("currentDiamonds", 77);
    StoredSettings::Close();
    const std::string before = ReadFile(path);
    // The connection is left open on purpose: the lock lasts as long as it does and goes when the
    // child process ends.
    auto holdExclusively = [this] {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT count(*) FROM settings",
                     nullptr, nullptr, nullptr);
        return db;
    };
    {
        // A lock of a second or so, as another program reading the file might take: the game waits for it.
        OtherProcess holder([&] { holdExclusively(); }, [&] { sleep(1); });
        ASSERT_TRUE(holder.started);
        EXPECT_TRUE(StoredSettings::Open(path));
        EXPECT_EQ(StoredSettings::GetInt("currentDiamonds"), 77);
        StoredSettings::Close();
    }
    {
        // Without a second function this holder keeps its lock until the end of the block, so Open
        // must give up in the end and use memory.
        OtherProcess holder([&] { holdExclusively(); });
        ASSERT_TRUE(holder.started);
        engine::LogCapture log;
        EXPECT_FALSE(StoredSettings::Open(path));
        EXPECT_EQ(StoredSettings::mode(), StoreMode::Memory);
        EXPECT_TRUE(log.Contains("left where and as it is"));
        // Goes to memory only. The file must still read 77 afterwards, with its bytes unchanged.
        StoredSettings::SetInt("currentDiamonds", 1);
        StoredSettings::Close();
    }
    EXPECT_TRUE(FilesAside().empty());
    EXPECT_EQ(ReadFile(path), before);
    ASSERT_TRUE(StoredSettings::Open(path));
    EXPECT_EQ(StoredSettings::GetInt("currentDiamonds"), 77);
}

TEST_F(StoredSettingsTest, RowsWithNullsOrImpossibleTypesAreDamageAndNeverCrashTheGame) {
    // The table has the same columns each time and only the row is wrong: no type, no value, no
    // key, a type called double, a blob stored as int, and a number stored as string. SQLite
    // accepts them all, since the value column has no declared type and a TEXT primary key may be
    // NULL.
    const char* cases[] = {
        "CREATE TABLE settings(key TEXT PRIMARY KEY, type TEXT, value); "
        "INSERT INTO settings VALUES('currentDiamonds', NULL, 5)",
        "CREATE TABLE settings(key TEXT PRIMARY KEY, type TEXT, value); "
        "INSERT INTO settings VALUES('currentDiamonds', 'int', NULL)",
        "CREATE TABLE settings(key TEXT PRIMARY KEY, type TEXT, value); INSERT INTO settings VALUES(NULL, "
        "'int', 5)",
        "CREATE TABLE settings(key TEXT PRIMARY KEY, type TEXT, value); "
        "INSERT INTO settings VALUES('currentDiamonds', 'double', 5)",
        "CREATE TABLE settings(key TEXT PRIMARY KEY, type TEXT, value); "
        "INSERT INTO settings VALUES('currentDiamonds', 'int', x'0102')",
        "CREATE TABLE settings(key TEXT PRIMARY KEY, type TEXT, value); "
        "INSERT INTO settings VALUES('playerName', 'string', 12)",
    };
    for (const char* sql : cases) {
        SCOPED_TRACE(sql);
        StoredSettings::Close();
        for (const std::string& old : FilesAside()) {
            fs::remove(old);
        }
        fs::remove(path);
        Exec(path, sql);
        EXPECT_TRUE(StoredSettings::Open(path));
        // A single bad row is enough for the whole file to be set aside and a new store begun.
        EXPECT_EQ(FilesAside().size(), 1u);
        EXPECT_EQ(StoredSettings::GetInt("currentDiamonds"), 0);
    }
}

TEST_F(StoredSettingsTest, ADamagedFileAnotherProgramHoldsOpenIsNotMoved) {
    // 4096 bytes that are no database, so the file would be moved aside if nobody else were using
    // it.
    std::ofstream(path, std::ios::binary) << std::string(4096, 'z');
    OtherProcess holder([this] {
        // The descriptor stays open in the child, because a lock of this kind is dropped as soon
        // as the process closes the file.
        int fd = ::open(path.c_str(), O_RDWR);
        struct flock lock {};
        // A shared lock on the first byte alone. It does not keep others from reading, so the
        // store can see the damage and still has to notice the other process.
        lock.l_type = F_RDLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = 0;
        lock.l_len = 1;
        ::fcntl(fd, F_SETLK, &lock);
    });
    ASSERT_TRUE(holder.started);
    engine::LogCapture log;
    EXPECT_FALSE(StoredSettings::Open(path));
    EXPECT_TRUE(FilesAside().empty());
    EXPECT_TRUE(log.Contains("another program has it open"));
    EXPECT_EQ(fs::file_size(path), 4096u);
}

TEST_F(StoredSettingsTest, AFolderNamedLikeAnAddressIsStillAPlainFolder) {
    fs::path before = fs::current_path();
    // The path below is relative, so the working directory decides where it lands. It belongs to
    // the whole process and is put back before the fixture removes the folder.
    fs::current_path(folder);
    // SQLite can read names beginning with "file:" as addresses, and mode=memory would then keep
    // the values off the disk. Here the text must name a real folder, which Open creates.
    EXPECT_TRUE(StoredSettings::Open("file:saves?mode=memory/settings.sqlite"));
    StoredSettings::SetInt("currentDiamonds", 3);
    StoredSettings::Close();
    fs::current_path(before);
    EXPECT_TRUE(fs::exists(folder + "/file:saves?mode=memory/settings.sqlite"));
    EXPECT_TRUE(StoredSettings::Open(folder + "/file:saves?mode=memory/settings.sqlite"));
    EXPECT_EQ(StoredSettings::GetInt("currentDiamonds"), 3);
}

TEST_F(StoredSettingsTest, ASaveOnAFullDiskIsReportedOnceAndMadeGoodWhenThereIsRoomAgain) {
    std::string disk = folder + "/disk";
    fs::create_directory(disk);
    // Mounting needs root, so the user is checked first and the mount is not tried without it.
    // Where either fails, the test is skipped.
    if (geteuid() != 0 || ::mount("floppy", disk.c_str(), "tmpfs", 0, "size=512k") != 0) {
        GTEST_SKIP() << "no small filesystem can be made here";
    }
    std::string store = disk + "/settings.sqlite";
    int shown = 0;
    // The reporter refers to a local variable, so it is taken away again before this function
    // ends.
    StoredSettings::SetProblemReporter([&](const std::string&) { ++shown; });
    ASSERT_TRUE(StoredSettings::Open(store));
    StoredSettings::SetInt("currentDiamonds", 1);
    StoredSettings::Save();
    {
        std::ofstream filler(disk + "/filler", std::ios::binary);
        std::string block(4096, 'f');
        // Writes until the disk refuses a block, which ends the loop by putting the stream in a
        // failed state.
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
        }
    }
    // About 100000 bytes of entries: too much for the full disk, but well within its 512k once the
    // filler is gone. The last round leaves currentDiamonds at 100 + 49 = 149.
    for (int i = 0; i < 50; ++i) {
        StoredSettings::SetString("entry_" + std::to_string(i), std::string(2000, 'e'));
        StoredSettings::SetInt("currentDiamonds", 100 + i);
        StoredSettings::Save();
    }
    EXPECT_EQ(shown, 1) << "the player is told once";
    EXPECT_EQ(StoredSettings::GetInt("currentDiamonds"), 149) << "the game plays on with its values";
    fs::remove(disk + "/filler");
    // One more change and save after room is made must also write everything that the failed saves
    // could not.
    StoredSettings::SetInt("afterRoom", 1);
    StoredSettings::Save();
    StoredSettings::Close();
    StoredSettings::SetProblemReporter(nullptr);
    ASSERT_TRUE(StoredSettings::Open(store));
    EXPECT_EQ(StoredSettings::GetInt("currentDiamonds"), 149) << "what failed to save was saved later";
    EXPECT_TRUE(StoredSettings::HasKey("entry_0"));
    EXPECT_TRUE(StoredSettings::HasKey("entry_49"));
    // The store has to let go of its file first, since a filesystem with open files cannot be
    // unmounted.
    StoredSettings::Close();
    ::umount(disk.c_str());
}
