/*
 * Runs one set of rules against both the memory and the SQLite store, then checks how Prefs swaps
 * its current store. StoreKind carries a factory for each kind, and the fixture supplies the file
 * path. A persistent kind is opened again from that path after a save, so the same checks also
 * cover values read back from disk.
 */
#include "platform/services/MemoryPrefStore.h"
#include "platform/services/SqlitePrefStore.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <unistd.h>

using namespace engine;

namespace {
// The typed-value rules hold for every store; the SQLite one is checked after a reload as well.
struct StoreKind {
    const char* name;
    bool persistent;  // reopening the file gives back what was saved
    std::function<std::unique_ptr<PrefStore>(const std::string& path)> open;
};

class PrefStoreRules : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        Log::setQuiet(true);
        // The process id keeps test programs running at the same time apart. Tests within one
        // process share the name, so the files are removed before a test as well as after it.
        path_ = (std::filesystem::temp_directory_path() / ("prefrules-" + std::to_string(getpid()) + ".db")).string();
        removeFiles();
    }
    void TearDown() override { removeFiles(); }
    void removeFiles() {
        // SQLite may keep -wal and -shm files beside the database, and a leftover one must not
        // meet the next test's new file. Removing a file that is not there is no error.
        for (const char* s : {"", "-wal", "-shm"}) std::filesystem::remove(path_ + s);
    }
    std::string path_;
};

// GoogleTest finds this by argument lookup and prints the kind's name instead of the raw bytes of
// the struct.
void PrintTo(const StoreKind& kind, std::ostream* os) { *os << kind.name; }

std::unique_ptr<PrefStore> openMemory(const std::string&) { return std::make_unique<MemoryPrefStore>(); }

std::unique_ptr<PrefStore> openSqlite(const std::string& path) {
    auto s = std::make_unique<SqlitePrefStore>();
    EXPECT_TRUE(s->open(path));
    return s;
}

// The defaults passed here differ from the stored values, so a read that wrongly falls back is
// noticed.
void checkTypedValues(const PrefStore& s) {
    EXPECT_EQ(s.getInt("coins", -1), 250);
    EXPECT_FLOAT_EQ(s.getFloat("volume", -1), 0.1f);
    EXPECT_EQ(s.getString("name", "?"), "Pop \"it\"\n");
    // A read with the wrong type gives the default, never a converted value.
    EXPECT_FLOAT_EQ(s.getFloat("coins", -1), -1);
    EXPECT_EQ(s.getString("coins", "?"), "?");
    EXPECT_EQ(s.getInt("volume", -1), -1);
    EXPECT_EQ(s.getInt("name", -1), -1);
    EXPECT_FLOAT_EQ(s.getFloat("name", -1), -1);
    EXPECT_TRUE(s.hasKey("coins"));
    EXPECT_FALSE(s.hasKey("missing"));
    EXPECT_EQ(s.getInt("missing", 7), 7);
    // A set replaces the type as well as the value.
    EXPECT_EQ(s.getString("level", "?"), "ten");
    EXPECT_EQ(s.getInt("level", -1), -1);
    EXPECT_EQ(s.getInt("max", 0), INT32_MAX);
    EXPECT_EQ(s.getInt("min", 0), INT32_MIN);
    // An empty string is a stored value, not an absent one, so the default is not used.
    EXPECT_EQ(s.getString("empty", "?"), "");
}
}  // namespace

TEST_P(PrefStoreRules, ValuesKeepTheirTypes) {
    auto s = GetParam().open(path_);
    s->setInt("coins", 250);
    s->setFloat("volume", 0.1f);
    s->setString("name", "Pop \"it\"\n");
    s->setInt("level", 10);
    s->setString("level", "ten");
    s->setInt("max", INT32_MAX);
    s->setInt("min", INT32_MIN);
    s->setString("empty", "");
    checkTypedValues(*s);
    ASSERT_TRUE(s->save());
    // Saving must not change what the open store returns.
    checkTypedValues(*s);
    // Close the store first, so that the next one has to take its values from the file.
    s.reset();
    if (GetParam().persistent) checkTypedValues(*GetParam().open(path_));
}

TEST_P(PrefStoreRules, DeletesAreKeptAfterSave) {
    auto s = GetParam().open(path_);
    s->setInt("a", 1);
    s->setInt("b", 2);
    s->setInt("c", 3);
    ASSERT_TRUE(s->save());
    s->deleteKey("a");
    // Deleting an absent key must not make the save below fail.
    s->deleteKey("never-there");
    EXPECT_FALSE(s->hasKey("a"));
    ASSERT_TRUE(s->save());
    // The new store is opened before the assignment destroys the old one, so for a moment both
    // have the file open.
    if (GetParam().persistent) s = GetParam().open(path_);
    EXPECT_FALSE(s->hasKey("a"));
    EXPECT_EQ(s->getInt("b"), 2);
    // "c" was never deleted by name, so its absence later shows that deleteAll reaches the file.
    // "after" is set behind it and must survive the same save.
    s->deleteAll();
    EXPECT_FALSE(s->hasKey("b"));
    s->setInt("after", 9);
    ASSERT_TRUE(s->save());
    if (GetParam().persistent) s = GetParam().open(path_);
    EXPECT_FALSE(s->hasKey("b"));
    EXPECT_FALSE(s->hasKey("c"));
    EXPECT_EQ(s->getInt("after"), 9);
}

INSTANTIATE_TEST_SUITE_P(Stores, PrefStoreRules,
                         ::testing::Values(StoreKind{"Memory", false, openMemory}, StoreKind{"Sqlite", true, openSqlite}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Prefs, CurrentStoreDefaultsToMemoryAndCanBeReplaced) {
    Prefs::setStore(nullptr);
    EXPECT_NE(dynamic_cast<MemoryPrefStore*>(&Prefs::store()), nullptr);
    Prefs::store().setInt("x", 1);
    auto replacement = std::make_unique<MemoryPrefStore>();
    // Kept for comparing addresses, because the move below empties replacement.
    PrefStore* raw = replacement.get();
    Prefs::setStore(std::move(replacement));
    EXPECT_EQ(&Prefs::store(), raw);
    // Values are not carried over from the store that was replaced.
    EXPECT_FALSE(Prefs::store().hasKey("x"));
    Prefs::setStore(nullptr);
    EXPECT_NE(&Prefs::store(), raw);
}
