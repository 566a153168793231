#pragma once
#include "platform/services/MemoryPrefStore.h"

struct sqlite3;

namespace engine {

// Preferences in an SQLite file (WAL journal, one table prefs(key, type, value)).
// Sets and deletes change memory at once; only save() writes them, all in one transaction, so a
// crash leaves the file as of the last save. A damaged file is moved aside to
// `<file>.damaged-<timestamp>` (kept for inspection) and a fresh store starts, with a log line.
// A file that can be read but not written (read-only folder, full disk) is loaded read-only: the
// values are there, a warning is logged once, and every later save tries writing again.
class SqlitePrefStore : public MemoryPrefStore {
public:
    SqlitePrefStore() = default;
    ~SqlitePrefStore() override;
    SqlitePrefStore(const SqlitePrefStore&) = delete;
    SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

    // Opens (or creates) the file and loads its values. False if no usable file could be had;
    // the store then works in memory only and save() fails.
    bool open(const std::string& path);
    bool save() override;

private:
    enum class LoadResult { Ok, ReadOnly, Damaged, Failed };
    LoadResult load(std::string& why);
    LoadResult readValues(std::string& why);
    bool openReadOnly();
    bool reopenWritable(std::string& why);
    void warnUnwritable(const std::string& why);
    void close();
    void moveAside(const std::string& why);

    sqlite3* db_ = nullptr;
    std::string path_;
    std::map<std::string, PrefValue> saved_;  // what the file holds, to write only changes
    bool readOnly_ = false;  // loaded without a writable connection; save() tries to get one
    bool warned_ = false;    // the file cannot be written, and the log says so already
};

}  // namespace engine
