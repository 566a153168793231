#include "platform/services/SqlitePrefStore.h"

#include "platform/core/Log.h"

#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <memory>

namespace engine {
namespace {
using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

Statement prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    return Statement(s, sqlite3_finalize);
}

bool isDamage(int rc) {
    rc &= 0xFF;
    return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

std::string text(sqlite3_stmt* s, int col) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(s, col))) : std::string();
}

void bindText(sqlite3_stmt* s, int index, const std::string& v) {
    sqlite3_bind_text(s, index, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
}

// quick_check lists every bad page; the log gets the start of it on one line.
std::string oneLine(std::string s) {
    std::replace(s.begin(), s.end(), '\n', ' ');
    return s.size() > 160 ? s.substr(0, 160) + "..." : s;
}

// SQLite takes read-only modes in a file: URI, where '%', '?' and '#' of the path must be escaped.
std::string uriFor(const std::string& path, const char* query) {
    std::string uri = "file:";
    for (char c : path) {
        if (c == '%') uri += "%25";
        else if (c == '?') uri += "%3f";
        else if (c == '#') uri += "%23";
        else uri += c;
    }
    return uri + "?" + query;
}

std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}
}  // namespace

SqlitePrefStore::~SqlitePrefStore() { close(); }

void SqlitePrefStore::close() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool SqlitePrefStore::open(const std::string& path) {
    close();
    values_.clear();
    saved_.clear();
    path_ = path;
    readOnly_ = warned_ = false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
            Log::error("Prefs: cannot open " + path + ": " + sqlite3_errmsg(db_));
            close();
            return false;
        }
        std::string why;
        LoadResult r = load(why);
        if (r == LoadResult::Ok) return true;
        close();
        if (r == LoadResult::Failed) {
            // Readable but not writable, or not even writable enough to open for writing: the
            // values may still be read.
            values_.clear();
            if (openReadOnly()) r = LoadResult::ReadOnly;
        }
        if (r == LoadResult::ReadOnly) {
            close();
            saved_ = values_;
            readOnly_ = true;
            warnUnwritable(why);
            return true;
        }
        values_.clear();
        saved_.clear();
        if (r == LoadResult::Failed || attempt == 1) {
            Log::error("Prefs: cannot use " + path + ": " + why + "; preferences stay in memory");
            return false;
        }
        moveAside(why);
    }
    return false;
}

SqlitePrefStore::LoadResult SqlitePrefStore::load(std::string& why) {
    if (const LoadResult r = readValues(why); r != LoadResult::Ok) return r;
    // A commit is not flushed to the disk at once (the log is, before it is copied into the file):
    // a save stays whole through a crash or a kill and costs the frame no disk wait.
    static const char* const setup[] = {
        "PRAGMA journal_mode=WAL",
        "PRAGMA synchronous=NORMAL",
        "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)"};
    for (const char* sql : setup) {
        if (const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); rc != SQLITE_OK) {
            why = sqlite3_errmsg(db_);
            // The file read fine: only writing is refused, and the values just read stand.
            return isDamage(rc) ? LoadResult::Damaged : LoadResult::ReadOnly;
        }
    }
    saved_ = values_;
    return LoadResult::Ok;
}

bool SqlitePrefStore::openReadOnly() {
    // Plain read-only first (it still reads a journal left by a crash); immutable when even that
    // needs a write (the WAL index of a folder that cannot be written).
    for (const char* mode : {"mode=ro", "immutable=1"}) {
        const std::string uri = uriFor(path_, mode);
        if (sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
            std::string readWhy;
            if (readValues(readWhy) == LoadResult::Ok) return true;
        }
        close();
        values_.clear();
    }
    return false;
}

bool SqlitePrefStore::reopenWritable(std::string& why) {
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        int rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(db_, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)",
                              nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) {
            readOnly_ = false;
            Log::info("Prefs: " + path_ + " can be written again");
            return true;
        }
    }
    why = sqlite3_errmsg(db_);
    close();
    return false;
}

void SqlitePrefStore::warnUnwritable(const std::string& why) {
    if (warned_) return;
    warned_ = true;
    Log::warn("Prefs: " + path_ + " cannot be written (" + why + "); the saved values stay loaded, changes are kept " +
              "in memory and saved once it can be written");
}

SqlitePrefStore::LoadResult SqlitePrefStore::readValues(std::string& why) {
    auto fail = [&](int rc) {
        why = sqlite3_errmsg(db_);
        return isDamage(rc) ? LoadResult::Damaged : LoadResult::Failed;
    };
    // Opening succeeds even on a damaged file; the damage shows at the first statement. Nothing is
    // written before the checks pass, so a file moved aside is kept exactly as it was found.
    {
        Statement check = prepare(db_, "PRAGMA quick_check");
        if (!check) return fail(sqlite3_errcode(db_));
        const int rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) return fail(rc);
        if (const std::string verdict = text(check.get(), 0); verdict != "ok") {
            why = "quick_check: " + oneLine(verdict);
            return LoadResult::Damaged;
        }
    }
    Statement select = prepare(db_, "SELECT key, type, value FROM prefs");
    if (select) {
        int rc;
        while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
            const std::string key = text(select.get(), 0), type = text(select.get(), 1);
            if (type == "int") values_[key] = sqlite3_column_int(select.get(), 2);
            else if (type == "float") values_[key] = static_cast<float>(sqlite3_column_double(select.get(), 2));
            else if (type == "string") values_[key] = text(select.get(), 2);
            else Log::warn("Prefs: key '" + key + "' has unknown type '" + type + "'; left on disk, not loaded");
        }
        if (rc != SQLITE_DONE) return fail(rc);
    } else if (const std::string selectError = sqlite3_errmsg(db_);
               sqlite3_table_column_metadata(db_, "main", "prefs", nullptr, nullptr, nullptr, nullptr, nullptr,
                                             nullptr) == SQLITE_OK) {
        why = "table prefs is not ours: " + selectError;  // the table is there but cannot be read as ours
        return LoadResult::Damaged;
    }
    return LoadResult::Ok;
}

void SqlitePrefStore::moveAside(const std::string& why) {
    namespace fs = std::filesystem;
    std::string aside = path_ + ".damaged-" + timestamp();
    for (int n = 2; fs::exists(aside); ++n) aside = path_ + ".damaged-" + timestamp() + "-" + std::to_string(n);
    std::error_code ec;
    fs::rename(path_, aside, ec);
    // The journal files belong to the damaged file; a fresh file must not replay them.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ignored;
        if (fs::exists(path_ + suffix)) fs::rename(path_ + suffix, aside + suffix, ignored);
    }
    if (ec) Log::error("Prefs: " + path_ + " is damaged (" + why + ") and cannot be moved aside: " + ec.message());
    else Log::warn("Prefs: " + path_ + " is damaged (" + why + "); kept as " + aside + ", starting a fresh store");
}

bool SqlitePrefStore::save() {
    if (values_ == saved_ && (db_ || readOnly_)) return true;
    if (!db_ && readOnly_) {
        std::string why;
        if (!reopenWritable(why)) {
            warnUnwritable(why);
            return false;
        }
    }
    if (!db_) {
        Log::warn("Prefs: no preference file is open; nothing saved");
        return false;
    }
    Statement erase = prepare(db_, "DELETE FROM prefs WHERE key = ?1");
    Statement put = prepare(db_, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)");
    bool ok = erase && put && sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    const bool inTransaction = ok;
    for (auto it = saved_.begin(); ok && it != saved_.end(); ++it) {
        if (values_.count(it->first)) continue;
        bindText(erase.get(), 1, it->first);
        ok = sqlite3_step(erase.get()) == SQLITE_DONE;
        sqlite3_reset(erase.get());
    }
    for (auto it = values_.begin(); ok && it != values_.end(); ++it) {
        const auto old = saved_.find(it->first);
        if (old != saved_.end() && old->second == it->second) continue;
        bindText(put.get(), 1, it->first);
        const PrefValue& v = it->second;
        if (const int* i = std::get_if<int>(&v)) {
            sqlite3_bind_text(put.get(), 2, "int", -1, SQLITE_STATIC);
            sqlite3_bind_int(put.get(), 3, *i);
        } else if (const float* f = std::get_if<float>(&v)) {
            sqlite3_bind_text(put.get(), 2, "float", -1, SQLITE_STATIC);
            sqlite3_bind_double(put.get(), 3, *f);
        } else {
            sqlite3_bind_text(put.get(), 2, "string", -1, SQLITE_STATIC);
            bindText(put.get(), 3, std::get<std::string>(v));
        }
        ok = sqlite3_step(put.get()) == SQLITE_DONE;
        sqlite3_reset(put.get());
    }
    ok = ok && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) {
        // Memory keeps every value and the file its last good save; the next save tries again.
        warnUnwritable(std::string("saving failed: ") + sqlite3_errmsg(db_));
        if (inTransaction) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    saved_ = values_;
    warned_ = false;
    return true;
}
}  // namespace engine
