// The packaged song catalogue and clips, read the way the game reads them: every song the menus
// list must open a clip that the play scene can turn into a run, shipped ids never change, and a
// new player's first song must be free.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "songs/import/ClipCheck.h"
#include "engine/core/files.h"
#include "songs/MidiFile.h"
#include "songs/SongList.h"
#include "songs/TileRule.h"
#include "support/files.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

const std::string kResources = PELLARO_RESOURCES_DIR;

using test_support::readFile;

// Rows of "SELECT * FROM music" as text, the way the game takes them.
std::vector<std::vector<std::string>> rowsOf(sqlite3* db) {
    std::vector<std::vector<std::string>> rows;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT * FROM music", -1, &stmt, nullptr) != SQLITE_OK) return rows;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            const unsigned char* text = sqlite3_column_text(stmt, c);
            row.emplace_back(text ? reinterpret_cast<const char*>(text) : "<NULL>");
        }
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(stmt);
    return rows;
}

// The catalogue as the game reads it: the repository's resources, a scratch writable directory.
class PackagedCatalogue : public ::testing::Test {
protected:
    void SetUp() override {
        auto* files = engine::FileUtils::getInstance();
        files->setResourceRoot(kResources);
        files->setSearchPaths({});
        files->setWritablePath(scratch_.path());
        list_ = std::make_unique<SongList>();
        ASSERT_GT(list_->songCount(), 0) << "no songs read from " << kResources << "/db/db.db";
    }

    test_support::ScratchDir scratch_;
    std::unique_ptr<SongList> list_;
};

// Players' stars, unlocks and favourites are stored under these ids: a song keeps its id when it
// moves in the list, and a new song takes the next one. Every shipped title stays here.
struct ShippedSong {
    int id;
    const char* title;
};
const ShippedSong kShipped[] = {
    {0, "Twinkle Twinkle Little Star"},
    {1, "Largo (New World)"},
    {2, "Sakura Sakura"},
    {3, "Amazing Grace"},
    {4, "Mary Had a Little Lamb"},
    {5, "When the Saints"},
    {6, "Swan Lake"},
    {7, "Auld Lang Syne"},
    {8, "Scarborough Fair"},
    {9, "Arirang"},
    {10, "Silent Night"},
    {11, "Brahms' Lullaby"},
    {12, "London Bridge"},
    {13, "Frère Jacques"},
    {14, "Ode to Joy"},
    {15, "Jingle Bells"},
    {16, "Morning Mood"},
    {17, "Clementine"},
    {18, "Yankee Doodle"},
    {19, "The Blue Danube"},
    {20, "Row, Row, Row Your Boat"},
    {21, "Canon in D"},
    {22, "Minuet in G"},
    {23, "We Wish You a Merry Christmas"},
    {24, "William Tell Overture"},
    {25, "Greensleeves"},
    {26, "Hall of the Mountain King"},
    {27, "Symphony No. 40"},
    {28, "Turkish March"},
    {29, "Oh! Susanna"},
    {30, "The Entertainer"},
    {31, "Für Elise"},
    {32, "Can-Can"},
    {33, "Prelude in C"},
    {34, "Flight of the Bumblebee"},
    {35, "Sonata Facile"},
    {36, "Invention No. 1"},
    {37, "The Irish Washerwoman"},
    {38, "Korobeiniki"},
    {39, "Prelude in C Minor"},
    {40, "Chopsticks"},
    {41, "Drunken Sailor"},
    {42, "Camptown Races"},
    {43, "La Cucaracha"},
    {44, "Au Clair de la Lune"},
    {45, "Alouette"},
    {46, "Michael, Row the Boat Ashore"},
    {47, "Kumbaya"},
    {48, "Old MacDonald Had a Farm"},
    {49, "Jasmine Flower"},
    {50, "Deck the Halls"},
    {51, "Joy to the World"},
    {52, "God Rest Ye Merry, Gentlemen"},
    {53, "O Come, All Ye Faithful"},
    {54, "Eine kleine Nachtmusik"},
    {55, "Spring (The Four Seasons)"},
    {56, "Jesu, Joy of Man's Desiring"},
    {57, "Gymnopédie No. 1"},
    {58, "Moonlight Sonata"},
    {59, "This Old Man"},
    {60, "Pop Goes the Weasel"},
    {61, "Itsy Bitsy Spider"},
    {62, "Surprise Symphony"},
    {63, "My Bonnie Lies over the Ocean"},
    {64, "Maple Leaf Rag"},
    {65, "Minute Waltz"},
    {66, "Symphony No. 5"},
    {67, "Kōjō no Tsuki"},
    {68, "Toccata in D minor"},
    {69, "The Stars and Stripes Forever"},
    {70, "March of the Wooden Soldiers"},
    {71, "Träumerei"},
    {72, "Nocturne Op. 9 No. 2"},
    {73, "Carmen Prelude"},
    {74, "Tambourin"},
    {75, "The Last Rose of Summer"},
    {76, "La Marseillaise"},
    {77, "New World Symphony (Finale)"},
    {78, "Solace"},
    {79, "Brindisi (La Traviata)"},
    {80, "Thunder and Lightning Polka"},
    {81, "Andante Grazioso (K. 331)"},
    {82, "Moment Musical No. 3"},
    {83, "Nearer, My God, to Thee"},
    {84, "Good King Wenceslas"},
    {85, "The Loreley"},
    {86, "Old French Song"},
    {87, "Bethena"},
    {88, "Consolation No. 3"},
    {89, "Ave Maria"},
    {90, "Wedding Day at Troldhaugen"},
    {91, "Sonatina Op. 36 No. 1"},
    {92, "The Easy Winners"},
    {93, "Arabesque (Burgmüller)"},
    {94, "Pathétique Sonata (Adagio)"},
    {95, "Gymnopédie No. 3"},
};

TEST_F(PackagedCatalogue, ShippedSongsKeepTheirIds) {
    for (const ShippedSong& shipped : kShipped) {
        const SongRecord* song = list_->getSongById(shipped.id);
        ASSERT_NE(song, nullptr) << "song " << shipped.id << " \"" << shipped.title << "\" is gone";
        EXPECT_EQ(song->title, shipped.title) << "song " << shipped.id;
    }
    // New songs are appended with the next id, so the ids stay 0..N-1 (the music box draws from them).
    std::set<int> ids;
    for (const auto& song : list_->getSongs()) ids.insert(song->id);
    ASSERT_EQ(ids.size(), list_->getSongs().size()) << "an id twice";
    EXPECT_EQ(*ids.begin(), 0);
    EXPECT_EQ(*ids.rbegin(), static_cast<int>(ids.size()) - 1);
    EXPECT_EQ(list_->getSongs().front()->id, 0) << "a new player's first song heads the list";
}

TEST_F(PackagedCatalogue, FirstSongIsFreeAndPricesNeverFall) {
    const auto& songs = list_->getSongs();
    EXPECT_EQ(songs[0]->starPrice, 0);
    EXPECT_EQ(songs[0]->coinPrice, 0);
    for (size_t i = 1; i < songs.size(); ++i) {
        EXPECT_GT(songs[i]->starPrice, 0) << songs[i]->title;
        EXPECT_GE(songs[i]->starPrice, songs[i - 1]->starPrice) << songs[i]->title;
        EXPECT_GE(songs[i]->coinPrice, songs[i - 1]->coinPrice) << songs[i]->title;
    }
}

TEST_F(PackagedCatalogue, TitlesAndClipsAreDistinct) {
    std::set<std::string> titles, clips;
    for (const auto& song : list_->getSongs()) {
        EXPECT_FALSE(song->title.empty()) << "song " << song->id;
        EXPECT_FALSE(song->singer.empty()) << "song " << song->id;
        EXPECT_TRUE(titles.insert(song->title).second) << "title twice: " << song->title;
        EXPECT_TRUE(clips.insert(song->getMidiPath()).second) << "clip twice: " << song->getMidiPath();
    }
}

// What the play scene needs from a clip: it exists, the game's reader takes it, it has a melody
// with accompaniment, and the tile builder's rules leave at least three main tiles.
TEST_F(PackagedCatalogue, EverySongOpensAPlayableClip) {
    for (const auto& song : list_->getSongs()) {
        SCOPED_TRACE("song " + std::to_string(song->id) + " \"" + song->title + "\", " + song->getMidiPath());
        const std::string path = engine::FileUtils::getInstance()->fullPathForFilename(song->getMidiPath());
        ASSERT_FALSE(path.empty()) << "no clip file";

        MidiFile clip;
        ASSERT_TRUE(clip.load(song->getMidiPath()));
        EXPECT_GE(clip.getTrackCount(), 2) << "a melody and at least one accompaniment track";
        float end = 0;
        for (int t = 0; t < clip.getTrackCount(); ++t) {
            const MidiTrack* track = clip.getTrack(t);
            for (int n = 0; n < track->getNoteCount(); ++n) {
                const MidiNote* note = track->getNote(n);
                end = std::max(end, note->getSecond() + note->getDurationSecod());
            }
        }
        EXPECT_GE(end, 45.0f) << "seconds long";
        EXPECT_LE(end, 180.0f) << "seconds long";

        const songimport::CheckReport report = songimport::checkClip(readFile(path));
        for (const auto& fault : report.faults) ADD_FAILURE() << fault;
        EXPECT_GE(report.mainTiles, songimport::kMinMainTiles);
    }
}

// The first song teaches tapping before holding: its ordinary notes come as tapped tiles, and a
// tile is long (held) only where its note is held longer than the beat. Played at a tempo whose
// beat is 0.5 s or more, every tile of it was long.
TEST_F(PackagedCatalogue, FirstSongTapsItsBeatsAndHoldsOnlyItsLongerNotes) {
    const SongRecord* first = list_->getSongById(0);
    ASSERT_NE(first, nullptr);
    MidiFile clip;
    ASSERT_TRUE(clip.load(first->getMidiPath()));
    const MidiTrack* melody = clip.getTrack(0);
    ASSERT_NE(melody, nullptr);
    std::vector<int> starts;
    for (int n = 0; n < melody->getNoteCount(); ++n) starts.push_back(melody->getNote(n)->getTick());
    const std::vector<songs::MelodyRole> roles = songs::melodyRoles(starts);
    std::vector<const MidiNote*> mains;
    for (int n = 0; n < melody->getNoteCount(); ++n)
        if (roles[static_cast<size_t>(n)] == songs::MelodyRole::Main) mains.push_back(melody->getNote(n));
    int longTiles = 0;
    int shortest = INT32_MAX;
    for (size_t i = 0; i + 1 < mains.size(); ++i) shortest = std::min(shortest, mains[i + 1]->getTick() - mains[i]->getTick());
    for (size_t i = 0; i + 1 < mains.size(); ++i) {
        const int tileMs = songs::mainTileMs(mains[i]->getTick(), mains[i + 1]->getTick());
        // Longer than the beat: a half note or more (a beat may be a tick longer than the shortest).
        const bool held = tileMs * 2 >= shortest * 3;
        EXPECT_EQ(songs::isLongTileMs(tileMs), held) << "tile " << i << " of " << tileMs << " ms";
        longTiles += songs::isLongTileMs(tileMs);
    }
    EXPECT_LT(longTiles * 4, static_cast<int>(mains.size())) << "most of the first song is tapped";
}

// A clip in the package that no song names is dead weight, and usually a renamed song whose
// catalogue row still points at the old name.
TEST_F(PackagedCatalogue, EveryPackagedClipBelongsToASong) {
    std::set<std::string> named;
    for (const auto& song : list_->getSongs()) named.insert(song->getMidiPath());
    const fs::path root = fs::path(kResources);
    for (const auto& entry : fs::recursive_directory_iterator(root / "res" / "clip")) {
        if (!entry.is_regular_file()) continue;
        const std::string rel = fs::relative(entry.path(), root).generic_string();
        EXPECT_TRUE(named.count(rel)) << rel << " is not in the catalogue";
    }
}

// The database is built from tools/songs/catalogue.sql; a source edited without rebuilding ships
// the old catalogue.
TEST(CatalogueSource, PackagedDatabaseMatchesTheSql) {
    const std::string sql = readFile(fs::path(PELLARO_SOURCE_DIR) / "tools" / "songs" / "catalogue.sql");
    ASSERT_FALSE(sql.empty());
    sqlite3* fromSource = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &fromSource), SQLITE_OK);
    char* err = nullptr;
    ASSERT_EQ(sqlite3_exec(fromSource, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");

    sqlite3* packaged = nullptr;
    const std::string dbPath = kResources + "/db/db.db";
    ASSERT_EQ(sqlite3_open_v2(dbPath.c_str(), &packaged, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);

    EXPECT_EQ(rowsOf(packaged), rowsOf(fromSource)) << "rebuild with tools/songs/build.sh";
    sqlite3_close(packaged);
    sqlite3_close(fromSource);
}

}  // namespace
