#pragma once
#include "platform/services/MemoryPrefStore.h"

struct sqlite3;

namespace engine {

// Preferences in an SQLite file (WAL journal, one table prefs(key, type, value)).
// Sets and deletes change memory at once; only save() writes them, all in one transaction, so a
// crash leaves the file as of the last save. A damaged file is moved aside to
// `<file>.damaged-<timestamp>` (kept for inspection) and a fresh store starts, with a log line.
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
    enum class LoadResult { Ok, Damaged, Failed };
    LoadResult load(std::string& why);
    void close();
    void moveAside(const std::string& why);

    sqlite3* db_ = nullptr;
    std::string path_;
    std::map<std::string, PrefValue> saved_;  // what the file holds, to write only changes
};

}  // namespace engine
