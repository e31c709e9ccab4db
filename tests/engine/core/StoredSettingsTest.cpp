#include "engine/core/Log.h"
#include "engine/core/StoredSettings.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using engine::StoredSettings;
namespace fs = std::filesystem;

namespace {

class StoredSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        StoredSettings::Close();
        std::string pattern = (fs::temp_directory_path() / "floppy-store-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        path = folder + "/settings.sqlite";
        engine::Log::SetQuiet(true);
    }
    void TearDown() override {
        StoredSettings::Close();
        fs::remove_all(folder);
    }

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
    StoredSettings::SetString("playerName", "Zoë 'Robert'); DROP TABLE settings;--");
    StoredSettings::SetInt("gone", 1);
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
    ASSERT_TRUE(StoredSettings::Open(path));
    EXPECT_FALSE(StoredSettings::HasKey("currentDiamonds"));
}

TEST_F(StoredSettingsTest, AKilledGameKeepsEverySavedValueAndAnIntactFile) {
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(report[0]);
        StoredSettings::Open(path);
        for (int i = 0;; ++i) {
            StoredSettings::SetInt("counter", i);
            StoredSettings::SetString("entry_" + std::to_string(i), std::string(200, 'x'));
            StoredSettings::Save();
            // Unsaved writes after the last Save may be lost; saved ones never.
            StoredSettings::SetInt("unsaved", i);
            if (write(report[1], &i, sizeof i) != sizeof i) {
                _exit(1);
            }
        }
    }
    close(report[1]);
    int lastSaved = -1;
    int value = 0;
    while (lastSaved < 1500 && read(report[0], &value, sizeof value) == sizeof value) {
        lastSaved = value;
    }
    kill(child, SIGKILL);
    while (read(report[0], &value, sizeof value) == sizeof value) {
        lastSaved = value;
    }
    close(report[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    EXPECT_EQ(QuickCheck(path), "ok");
    ASSERT_TRUE(StoredSettings::Open(path));
    EXPECT_TRUE(FilesAside().empty());
    EXPECT_GE(StoredSettings::GetInt("counter"), lastSaved);
    for (int i = 0; i <= lastSaved; ++i) {
        ASSERT_TRUE(StoredSettings::HasKey("entry_" + std::to_string(i)))
            << "saved entry " << i << " was lost";
    }
}

TEST_F(StoredSettingsTest, ADamagedOrForeignFileIsMovedAsideAndTheGameStartsWithDefaults) {
    struct Case {
        const char* what;
        void (*make)(const std::string& path);
    };
    const Case cases[] = {
        {"garbage",
         [](const std::string& p) {
             std::ofstream out(p, std::ios::binary);
             for (int i = 0; i < 500; ++i) {
                 out << "not a database at all ";
             }
         }},
        {"another program's database",
         [](const std::string& p) {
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
             sqlite3_exec(db, "CREATE TABLE settings(k, v)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoredSettings::Close();
        for (const std::string& old : FilesAside()) {
            fs::remove(old);
        }
        fs::remove(path);
        c.make(path);
        auto before = fs::file_size(path);
        engine::LogCapture log;
        EXPECT_TRUE(StoredSettings::Open(path));
        auto aside = FilesAside();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(fs::file_size(aside[0]), before) << "the old file is kept whole";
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
    EXPECT_FALSE(StoredSettings::Open(folder + "/blocked/sub/settings.sqlite"));
    EXPECT_TRUE(log.Contains("in memory"));
    StoredSettings::SetInt("currentDiamonds", 5);
    StoredSettings::Save();
    EXPECT_EQ(StoredSettings::GetInt("currentDiamonds"), 5);
}
