/*
 * Looks up one settings row over a short-lived SQLite connection of its own.
 */
#include "tests/support/StoredValue.h"

#include <sqlite3.h>

std::string StoredValue(const std::string& path, const std::string& key) {
    sqlite3* db = nullptr;
    std::string value;
    // Read-only without the create flag, so a missing store fails to open here instead of being
    // made.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?1", -1, &s, nullptr);
        sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (s && sqlite3_step(s) == SQLITE_ROW) {
            value = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return value;
}
