/*
 * Puts SqlitePrefStore through killed processes, damaged files, unknown rows and failing disks,
 * and checks what is left in the file. Sets and deletes show in memory at once and reach the file
 * on save. The tests therefore write with one store, then look through a second store or through
 * SQLite itself. A damaged file is moved aside under a new name, while an intact one on a failing
 * disk must stay where it is. FailingDisk has process-wide state, so its install and uninstall
 * must frame the stores that use it.
 */
#include "platform/services/SqlitePrefStore.h"

#include "platform/core/Log.h"
#include "failing_disk_vfs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include <sys/wait.h>
#include <unistd.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {
class SqlitePrefStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::clear();
        Log::setQuiet(true);
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Process id and test name together give each test a folder of its own, even when several
        // test programs run at once.
        dir_ = fs::temp_directory_path() / ("prefs-" + std::to_string(getpid()) + "-" + test);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = (dir_ / "prefs.db").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs body in a child process; returns its exit code (or 128 + signal).
    static int inChild(const std::function<int()>& body) {
        const pid_t pid = fork();
        // _exit skips the exit handlers and stream flushing that the child inherited from the test
        // program, so the parent's output is not written twice.
        if (pid == 0) _exit(body());
        int status = 0;
        waitpid(pid, &status, 0);
        // A child ended by SIGKILL, signal 9, gives 137.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    std::vector<fs::path> damagedCopies() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir_)) {
            const std::string name = e.path().filename().string();
            // rfind with position 0 tests for a prefix. The -wal and -shm companions are skipped,
            // so one database moved aside counts as one copy.
            if (name.rfind("prefs.db.damaged-", 0) == 0 && name.find("-wal") == std::string::npos &&
                name.find("-shm") == std::string::npos)
                out.push_back(e.path());
        }
        return out;
    }

    static std::string readAll(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path dir_;
    std::string path_;
};
}  // namespace

TEST_F(SqlitePrefStoreTest, ValuesSavedByOneProcessAreReadByAnother) {
    // A failed EXPECT in the child would not reach the parent's results, so the steps report
    // through exit codes: 1 for open, 2 for save.
    ASSERT_EQ(inChild([&] {
                  SqlitePrefStore s;
                  if (!s.open(path_)) return 1;
                  s.setInt("coins", 1200);
                  s.setFloat("music", 0.75f);
                  s.setString("board", "unicorn");
                  return s.save() ? 0 : 2;
              }),
              0);
    SqlitePrefStore s;
    ASSERT_TRUE(s.open(path_));
    EXPECT_EQ(s.getInt("coins"), 1200);
    EXPECT_FLOAT_EQ(s.getFloat("music"), 0.75f);
    EXPECT_EQ(s.getString("board"), "unicorn");
}

TEST_F(SqlitePrefStoreTest, KilledBetweenSavesKeepsOnlyTheLastSave) {
    const int code = inChild([&] {
        SqlitePrefStore s;
        if (!s.open(path_)) return 1;
        s.setInt("coins", 10);
        s.setString("gone", "soon");
        if (!s.save()) return 2;
        s.setInt("coins", 99);
        s.setInt("unsaved", 1);
        s.deleteKey("gone");
        if (s.getInt("coins") != 99 || s.hasKey("gone")) return 3;  // visible in memory at once
        // SIGKILL cannot be caught, so no destructor gets the chance to write the pending changes.
        // Code 4 would mean that the process outlived it.
        raise(SIGKILL);
        return 4;
    });
    // This also rules out codes 1 to 3, so the first save is known to have worked before the file
    // is examined.
    ASSERT_EQ(code, 128 + SIGKILL);
    SqlitePrefStore s;
    ASSERT_TRUE(s.open(path_));
    EXPECT_EQ(s.getInt("coins"), 10);
    EXPECT_EQ(s.getString("gone"), "soon");
    EXPECT_FALSE(s.hasKey("unsaved"));
}

TEST_F(SqlitePrefStoreTest, KeysAndValuesWithSqlTextArePlainData) {
    // Quotes, wildcards and placeholder names would do harm if pasted into a statement. The text
    // with a NUL needs its length given, and shows that neither keys nor values are cut at the
    // NUL.
    const std::vector<std::string> texts = {
        "'; DROP TABLE prefs; --", "Robert'); DELETE FROM prefs; --", "a\"b'c", "%_*", "?1 ?2 :key @v $x",
        std::string("nul\0inside", 10), "x' OR '1'='1",
    };
    {
        SqlitePrefStore s;
        ASSERT_TRUE(s.open(path_));
        // The texts serve as keys and as values; the added "!" tells the two apart when they are
        // read back.
        for (size_t i = 0; i < texts.size(); ++i) s.setString(texts[i], texts[i] + "!");
        s.setInt("plain", 5);
        ASSERT_TRUE(s.save());
        // Deleting has to cope with such a key as well, and must remove that row alone.
        s.deleteKey(texts[0]);
        ASSERT_TRUE(s.save());
    }
    SqlitePrefStore s;
    ASSERT_TRUE(s.open(path_));
    EXPECT_FALSE(s.hasKey(texts[0]));
    for (size_t i = 1; i < texts.size(); ++i) EXPECT_EQ(s.getString(texts[i]), texts[i] + "!") << texts[i];
    EXPECT_EQ(s.getInt("plain"), 5);
}

TEST_F(SqlitePrefStoreTest, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
    // Three kinds of damage: a file that is not SQLite at all, one with a good start and ruined
    // pages, and a sound database whose prefs table has other columns.
    const std::pair<const char*, std::function<void(const std::string&)>> damages[] = {
        {"not a database", [](const std::string& p) {
             std::ofstream out(p, std::ios::binary);
             for (int i = 0; i < 400; ++i) out << "these bytes are not a database ";
         }},
        {"pages overwritten", [](const std::string& p) {
             {
                 SqlitePrefStore s;
                 ASSERT_TRUE(s.open(p));
                 for (int i = 0; i < 400; ++i) s.setString("key" + std::to_string(i), std::string(100, 'v'));
                 ASSERT_TRUE(s.save());
             }
             std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
             // The first 4096 bytes, which hold the SQLite header, stay intact and the next 16384
             // are overwritten. The 400 values of 100 bytes take over 40000, so the damage lies
             // well inside the file.
             f.seekp(4096);
             for (int i = 0; i < 4096 * 4; ++i) f.put(static_cast<char>(0xA5));
         }},
        {"someone else's table", [](const std::string& p) {
             sqlite3* db = nullptr;
             sqlite3_open(p.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE prefs(name, age); INSERT INTO prefs VALUES('x', 1)", nullptr, nullptr,
                          nullptr);
             sqlite3_close(db);
         }},
    };
    for (const auto& [label, damage] : damages) {
        SCOPED_TRACE(label);
        // Run by hand, these two give each damage an empty folder; otherwise copies from the
        // previous round would be counted too.
        TearDown();
        SetUp();
        damage(path_);
        // Read before open, which moves the file away.
        const std::string original = readAll(path_);
        Log::clear();

        SqlitePrefStore s;
        ASSERT_TRUE(s.open(path_));
        EXPECT_TRUE(Log::contains("damaged"));
        EXPECT_FALSE(s.hasKey("key1"));
        const auto copies = damagedCopies();
        ASSERT_EQ(copies.size(), 1u);
        // Compared inside EXPECT_TRUE so that a mismatch does not print two binary files.
        EXPECT_TRUE(readAll(copies[0]) == original);  // kept byte for byte

        s.setInt("fresh", 1);
        ASSERT_TRUE(s.save());
        SqlitePrefStore again;
        ASSERT_TRUE(again.open(path_));
        EXPECT_EQ(again.getInt("fresh"), 1);
        // The fresh file was accepted when opened again: a second copy would mean that it too was
        // taken for damaged.
        EXPECT_EQ(damagedCopies().size(), 1u);
    }
}

TEST_F(SqlitePrefStoreTest, UnknownRowTypeIsLeftOnDisk) {
    {
        SqlitePrefStore s;
        ASSERT_TRUE(s.open(path_));
        s.setInt("known", 1);
        ASSERT_TRUE(s.save());
    }
    sqlite3* db = nullptr;
    sqlite3_open(path_.c_str(), &db);
    // Written through SQLite directly, as a row whose type the store does not know. The store
    // names it in the log and hides it from hasKey.
    sqlite3_exec(db, "INSERT INTO prefs VALUES('future', 'vector3', '1,2,3')", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    {
        SqlitePrefStore s;
        ASSERT_TRUE(s.open(path_));
        EXPECT_TRUE(Log::contains("future"));
        EXPECT_FALSE(s.hasKey("future"));
        // This change makes the next save write something. A save that rebuilt the table from
        // memory would lose the unknown row.
        s.setInt("known", 2);
        ASSERT_TRUE(s.save());
    }
    db = nullptr;
    sqlite3_open(path_.c_str(), &db);
    sqlite3_stmt* st = nullptr;
    // The store does not show this row, so SQLite is asked for it.
    sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'future'", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "1,2,3");
    sqlite3_finalize(st);
    sqlite3_close(db);
    EXPECT_TRUE(damagedCopies().empty());
}

TEST_F(SqlitePrefStoreTest, UnopenableFileKeepsWorkingInMemory) {
    SqlitePrefStore s;
    // The parent folder does not exist, so no file can be created there. The store still serves
    // sets and gets from memory, and save reports that nothing was kept.
    EXPECT_FALSE(s.open((dir_ / "no-such-dir" / "prefs.db").string()));
    EXPECT_TRUE(Log::contains("no-such-dir"));
    s.setInt("a", 1);
    EXPECT_EQ(s.getInt("a"), 1);
    EXPECT_FALSE(s.save());
    EXPECT_TRUE(damagedCopies().empty());
}

namespace {
struct DiskCase {
    const char* label;
    FailingDisk::State state;
};

// Returns SQLite's own verdict on the file, "ok" when it is sound. The file is opened read-only so
// that the check cannot alter it, and an empty result, when no row comes back, fails the
// comparison with "ok".
std::string integrity(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
    std::string verdict = sqlite3_step(st) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) : "";
    sqlite3_finalize(st);
    sqlite3_close(db);
    return verdict;
}
}  // namespace

// A read-only data folder or a full disk once made the store start empty: consent asked again,
// boards locked, although the file was intact.
TEST_F(SqlitePrefStoreTest, UnwritableDiskKeepsSavedValuesAndSavesLater) {
    for (const DiskCase& c : {DiskCase{"read-only", FailingDisk::State::ReadOnly}, DiskCase{"full", FailingDisk::State::Full}}) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Log::clear();
        // SQLite picks its file layer when a database is opened, so this comes before the first
        // store.
        FailingDisk::install();
        {
            SqlitePrefStore s;
            ASSERT_TRUE(s.open(path_)) << c.label;
            s.setInt("PolicyAgreed", 1);
            s.setString("hint", "encrypted");
            ASSERT_TRUE(s.save()) << c.label;
        }
        FailingDisk::state = c.state;
        {
            SqlitePrefStore s;
            // The result is deliberately not checked: what counts is that the saved values are
            // loaded although the disk refuses writes.
            s.open(path_);
            EXPECT_EQ(s.getInt("PolicyAgreed"), 1) << c.label << ": the saved values are there";
            EXPECT_EQ(s.getString("hint"), "encrypted") << c.label;
            s.setInt("lock7", 2);
            EXPECT_FALSE(s.save()) << c.label;
            // A second change and a second failed save: the warning must not be repeated, and both
            // changes must stay pending.
            s.setInt("lock8", 2);
            EXPECT_FALSE(s.save()) << c.label;
            EXPECT_EQ(Log::count("cannot be written"), 1u) << c.label << ": warned once";
            EXPECT_EQ(s.getInt("PolicyAgreed"), 1) << c.label;
            FailingDisk::state = FailingDisk::State::Fine;
            // Nothing is set again before this save, so lock7 and lock8 can reach the file only if
            // the failed saves kept them.
            EXPECT_TRUE(s.save()) << c.label << ": saved once the disk takes writes again";
        }
        // The store above is closed by now, and the next one reads the file through the ordinary
        // disk layer.
        FailingDisk::uninstall();
        SqlitePrefStore again;
        ASSERT_TRUE(again.open(path_)) << c.label;
        EXPECT_EQ(again.getInt("PolicyAgreed"), 1) << c.label;
        EXPECT_EQ(again.getInt("lock7"), 2) << c.label;
        EXPECT_EQ(again.getInt("lock8"), 2) << c.label;
        EXPECT_EQ(again.getString("hint"), "encrypted") << c.label;
        EXPECT_TRUE(damagedCopies().empty()) << c.label << ": an intact file is never moved aside";
        EXPECT_EQ(integrity(path_), "ok") << c.label;
    }
}

// A save that fails part way (the disk fills up) leaves the file as of the last good save.
TEST_F(SqlitePrefStoreTest, FailedSaveDropsNothingAlreadyStored) {
    FailingDisk::install();
    {
        SqlitePrefStore s;
        ASSERT_TRUE(s.open(path_));
        s.setInt("coin", 10);
        ASSERT_TRUE(s.save());
        // These three changes go into one save. When it fails, none may show in the file, or the
        // settings would be half old and half new.
        s.setInt("coin", 20);
        s.deleteKey("missing");
        s.setInt("level", 3);
        FailingDisk::state = FailingDisk::State::Full;
        EXPECT_FALSE(s.save());
        EXPECT_EQ(s.getInt("coin"), 20) << "memory keeps the newer values";
    }
    // The disk was still full when the store above was closed, so closing could not write the
    // newer values. The file must hold 10 for "coin" and no "level".
    FailingDisk::uninstall();
    SqlitePrefStore again;
    ASSERT_TRUE(again.open(path_));
    EXPECT_EQ(again.getInt("coin"), 10);
    EXPECT_FALSE(again.hasKey("level"));
    EXPECT_EQ(integrity(path_), "ok");
}
