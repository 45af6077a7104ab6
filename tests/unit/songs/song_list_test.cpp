/*
 * Builds small SQLite catalogues and checks what SongList makes of them: records, singer groups,
 * order, and the fallbacks when a database is missing or damaged. Constructing a SongList reads
 * the rows and leaves a copy of the packaged database to be made on the writer thread in the
 * writable directory. Tests that inspect or delete that copy must call waitIdle first. The
 * FileUtils instance is shared by the whole process, so the fixture points it at a fresh folder
 * before each test.
 */
#include "songs/SongList.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>

#include "engine/core/files.h"
#include "engine/core/writer_thread.h"

namespace {

namespace fs = std::filesystem;

// A resources root holding a catalogue database built by the test, and a writable directory.
class SongListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folders;
        // remove_all clears what an earlier test or run left under the same name.
        root_ = fs::path(PELLARO_BINARY_DIR) / "test-tmp" / ("catalogue-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "res" / "db");
        fs::create_directories(root_ / "data");
        files()->setResourceRoot((root_ / "res").string());
        files()->setSearchPaths({});
        files()->setWritablePath((root_ / "data").string());
    }
    void TearDown() override {
        // A copy still on the writer thread writes into the folder being removed.
        engine::writer_thread::waitIdle();
        fs::remove_all(root_);
    }

    static engine::FileUtils* files() { return engine::FileUtils::getInstance(); }

    // Builds res/db/db.db from SQL.
    void makeDatabase(const std::string& sql) {
        std::string path = (root_ / "res" / "db" / "db.db").string();
        // A test may call this more than once; without the removal the second CREATE TABLE would
        // fail because the table exists. The ASSERTs below leave just this helper, so the calling
        // test carries on after a failure.
        fs::remove(path);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        char* err = nullptr;
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
        sqlite3_close(db);
    }

    fs::path root_;
};

// The column types matter to the number tests: SQLite keeps text that is no number, such as '5
// stars', as text even in an INTEGER column, and a TEXT id can hold '12abc'.
constexpr const char* kTable =
    "CREATE TABLE music (id TEXT, title TEXT, singer TEXT, star INTEGER, coin INTEGER, file TEXT);";

TEST_F(SongListTest, ARowBecomesARecordWithItsClipPath) {
    makeDatabase(std::string(kTable) + "INSERT INTO music VALUES (7, 'T', 'S', 3, 150, 'f');");
    SongList list;
    ASSERT_EQ(list.songCount(), 1);
    const SongRecord* r = list.getSongById(7);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->title, "T");
    EXPECT_EQ(r->singer, "S");
    EXPECT_EQ(r->starPrice, 3);
    EXPECT_EQ(r->coinPrice, 150);
    EXPECT_EQ(r->fileName, "f.clip");
    EXPECT_EQ(r->getMidiPath(), "res/clip/S/f.clip");
    EXPECT_EQ(list.midiPathById(7), "res/clip/S/f.clip");
    EXPECT_EQ(list.midiPathById(8), "");
    EXPECT_EQ(list.getSongById(8), nullptr);
}

TEST_F(SongListTest, SingersAreGroupedInByteOrderAndCountedOnce) {
    makeDatabase(std::string(kTable) +
                 "INSERT INTO music VALUES (0, 'a', 'Mozart', 0, 0, 'a');"
                 "INSERT INTO music VALUES (1, 'b', 'Bach', 0, 0, 'b');"
                 "INSERT INTO music VALUES (2, 'c', 'Mozart', 0, 0, 'c');"
                 "INSERT INTO music VALUES (3, 'd', 'bach', 0, 0, 'd');");
    SongList list;
    EXPECT_EQ(list.songCount(), 4);
    EXPECT_EQ(list.singerCount(), 3);
    std::vector<std::string> keys;
    for (const auto& [singer, songs] : list.getSingerList()) keys.push_back(singer);
    // Byte order puts capitals before small letters, so "Mozart" (M is 0x4D) comes before "bach"
    // (b is 0x62), and "Bach" and "bach" count as two singers.
    EXPECT_EQ(keys, (std::vector<std::string>{"Bach", "Mozart", "bach"}));
    const auto& mozart = list.getSingerList().at("Mozart");
    ASSERT_EQ(mozart.size(), 2u);
    EXPECT_EQ(mozart[0]->id, 0);
    EXPECT_EQ(mozart[1]->id, 2);
}

TEST_F(SongListTest, NumbersFollowAtoiAndNullsAreEmpty) {
    makeDatabase(std::string(kTable) +
                 "INSERT INTO music VALUES ('12abc', NULL, 'S', '5 stars', NULL, 'x');"
                 "INSERT INTO music VALUES ('abc', 't', 'S', 'x', '-3', 'y');"
                 "INSERT INTO music VALUES (NULL, 'after the end', 'S', 0, 0, 'z');"
                 "INSERT INTO music VALUES (9, 'never read', 'S', 0, 0, 'w');");
    SongList list;
    // A NULL id ends the reading, whereas a NULL title or price is just empty or 0. The row with
    // id 9 is well formed but comes after the NULL one, so it is not reached.
    ASSERT_EQ(list.songCount(), 2) << "reading stops at the first row whose id is NULL";
    const auto& songs = list.getSongs();
    EXPECT_EQ(songs[0]->id, 12);
    EXPECT_EQ(songs[0]->title, "");
    EXPECT_EQ(songs[0]->starPrice, 5);
    EXPECT_EQ(songs[0]->coinPrice, 0);
    EXPECT_EQ(songs[1]->id, 0);
    EXPECT_EQ(songs[1]->starPrice, 0);
    EXPECT_EQ(songs[1]->coinPrice, -3);
}

TEST_F(SongListTest, UnreadableDatabasesGiveAnEmptyCatalogue) {
    // The order matters: the first case needs a data folder without a copy, since an earlier copy
    // would be opened in place of the missing database. "Not a database" still opens, because
    // SQLite does not look at the content until the first query.
    struct Case {
        const char* what;
        std::function<void()> prepare;
        bool opens;
    } cases[] = {
        {"no packaged database", [] {}, false},
        {"not a database", [&] { std::ofstream(root_ / "res" / "db" / "db.db") << "garbage, not sqlite"; }, true},
        {"no table music", [&] { makeDatabase("CREATE TABLE other (a TEXT);"); }, true},
        {"empty table", [&] { makeDatabase(kTable); }, true},
        {"too few columns", [&] { makeDatabase("CREATE TABLE music (id, title); INSERT INTO music VALUES (1, 'x');"); },
         true},
    };
    for (const auto& c : cases) {
        fs::remove(root_ / "res" / "db" / "db.db");
        c.prepare();
        SongList list;
        EXPECT_EQ(list.songCount(), 0) << c.what;
        EXPECT_EQ(list.singerCount(), 0) << c.what;
        // The result tells whether a database could be opened, not whether it gave songs: four of
        // the five cases return true with an empty list.
        EXPECT_EQ(list.getDataFromSql(), c.opens) << c.what;
    }
}

// The shipped layout: ids fixed for ever, the list order kept by "place" (the storage order),
// difficulty marks in the eighth column. A six-column table still reads, without marks.
TEST_F(SongListTest, PlaceOrdersTheRowsAndMarksAreTheDifficulty) {
    // As INTEGER PRIMARY KEY, place is the row's storage key, so a plain scan returns places 0, 1,
    // 2, which are ids 0, 2, 1, whatever the order of the inserts.
    makeDatabase(
        "CREATE TABLE music (id INTEGER NOT NULL UNIQUE, title TEXT, singer TEXT, star INTEGER, coin INTEGER,"
        " file TEXT, place INTEGER PRIMARY KEY, marks INTEGER);"
        "INSERT INTO music VALUES (2, 'added last, easy', 'S', 1, 30, 'c', 1, 1);"
        "INSERT INTO music VALUES (0, 'first', 'S', 0, 0, 'a', 0, 2);"
        "INSERT INTO music VALUES (1, 'hard', 'S', 2, 40, 'b', 2, 9);");
    SongList list;
    ASSERT_EQ(list.songCount(), 3);
    const auto& songs = list.getSongs();
    EXPECT_EQ(songs[0]->id, 0);
    EXPECT_EQ(songs[1]->id, 2);
    EXPECT_EQ(songs[2]->id, 1);
    EXPECT_EQ(songs[0]->difficulty, 2);
    EXPECT_EQ(songs[1]->difficulty, 1);
    EXPECT_EQ(songs[2]->difficulty, 5) << "marks beyond five are five";

    makeDatabase(std::string(kTable) + "INSERT INTO music VALUES (0, 'first', 'S', 0, 0, 'a');");
    SongList plain;
    ASSERT_EQ(plain.songCount(), 1);
    EXPECT_EQ(plain.getSongs()[0]->difficulty, 0);
}

TEST_F(SongListTest, TheCopyIsMadeOncePerStartAndListsReadThePackagedDatabase) {
    makeDatabase(std::string(kTable) + "INSERT INTO music VALUES (0, 'first', 'S', 0, 0, 'a');");
    SongList first;
    ASSERT_EQ(first.songCount(), 1);
    // The copy is made in the background, so looking for it without waiting could find nothing
    // yet.
    engine::writer_thread::waitIdle();
    const fs::path copy = root_ / "data" / "db" / "db.db";
    EXPECT_TRUE(fs::exists(copy));
    // A later list neither copies again nor reads a tampered copy.
    std::ofstream(copy, std::ios::trunc) << "torn";
    SongList second;
    // Gives a wrongly repeated copy time to finish; otherwise it could overwrite "torn" after the
    // check below and go unnoticed.
    engine::writer_thread::waitIdle();
    // A list that read the torn copy would have no songs, so one song shows that the packaged
    // database was used.
    ASSERT_EQ(second.songCount(), 1);
    EXPECT_EQ(second.getSongs()[0]->title, "first");
    std::ifstream in(copy);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "torn");
}

// A copy that cannot be made leaves the songs readable: the earlier copy serves, else the
// packaged database; what killed copies left behind is cleared.
TEST_F(SongListTest, ACopyThatCannotBeMadeStillGivesTheSongs) {
    const std::string row = std::string(kTable) + "INSERT INTO music VALUES (0, 'first', 'S', 0, 0, 'a');";
    struct Case {
        const char* what;
        std::function<void()> prepare;
    } cases[] = {
        {"the copy's folder is a file: the packaged database",
         [&] {
             makeDatabase(row);
             // A plain file named db stops the folder db from being created, so the copy has
             // nowhere to go.
             std::ofstream(root_ / "data" / "db") << "in the way";
         }},
        {"no packaged database to copy: the earlier copy",
         [&] {
             makeDatabase(row);
             SongList earlier;
             // Its copy is made on the writer thread: made, before the packaged one goes.
             engine::writer_thread::waitIdle();
             fs::remove(root_ / "res" / "db" / "db.db");
         }},
    };
    for (const auto& c : cases) {
        // The last case's copy has settled on the writer thread before its folder goes.
        engine::writer_thread::waitIdle();
        fs::remove_all(root_ / "data");
        fs::create_directories(root_ / "data");
        c.prepare();
        SongList list;
        ASSERT_EQ(list.songCount(), 1) << c.what;
        EXPECT_EQ(list.getSongs()[0]->title, "first") << c.what;
    }

    makeDatabase(row);
    engine::writer_thread::waitIdle();
    fs::remove_all(root_ / "data");
    fs::create_directories(root_ / "data" / "db");
    // The two names differ in the length of the ending: six characters, as mkstemp makes them,
    // against seven. Clearing must match that shape and not everything that starts with
    // db.db.tmp-.
    std::ofstream(root_ / "data" / "db" / "db.db.tmp-Ab3xYz") << "a killed copy";
    std::ofstream(root_ / "data" / "db" / "db.db.tmp-notours") << "not the temporaries' shape";
    SongList list;
    // There is no waitIdle before this check, so the clearing must be done by the time the
    // constructor returns.
    EXPECT_FALSE(fs::exists(root_ / "data" / "db" / "db.db.tmp-Ab3xYz"));
    EXPECT_TRUE(fs::exists(root_ / "data" / "db" / "db.db.tmp-notours"));
}

}  // namespace
