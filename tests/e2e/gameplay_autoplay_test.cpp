// The bot plays catalogue songs headless from the first tile to the last, through the real
// executable; the run report tells what was heard.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "support/game_run.h"

namespace {

using testsupport::runGame;
using testsupport::TempDir;

// The runs play hundreds of notes: on the silent driver, whatever machine runs the tests.
const bool kSilent = [] { return setenv("SDL_AUDIODRIVER", "dummy", 0) == 0; }();

struct CatalogueSong {
    int id = 0;
    std::string title;
    std::string clip;  // full path of the clip file
};

// The catalogue as the game reads it: the table "music" of the packaged database.
std::vector<CatalogueSong> readCatalogue() {
    std::vector<CatalogueSong> songs;
    sqlite3* db = nullptr;
    std::string path = std::string(PELLARO_RESOURCES_DIR) + "/db/db.db";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return songs;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT * from music", -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            auto text = [st](int c) {
                const unsigned char* t = sqlite3_column_text(st, c);
                return std::string(t ? reinterpret_cast<const char*>(t) : "");
            };
            if (sqlite3_column_type(st, 0) == SQLITE_NULL) break;
            songs.push_back({std::atoi(text(0).c_str()), text(1),
                             std::string(PELLARO_RESOURCES_DIR) + "/res/clip/" + text(2) + "/" + text(5) + ".clip"});
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return songs;
}

// Notes a full run must sound: every melody note that is not earlier than the main tile before
// it (the third note of a chord plays by itself too) and every accompaniment note from the first
// melody note; keys without a sample play nothing.
int audibleNotes(const std::string& clipPath) {
    std::ifstream in(clipPath);
    std::string line;
    if (!std::getline(in, line)) return 0;
    long a = 0, b = 0, c = 0;
    std::sscanf(line.c_str(), "%ld-%ld-%ld", &a, &b, &c);
    int track = -1, count = 0;
    long tailMs = 0, firstMs = 0;
    bool haveTail = false;
    while (std::getline(in, line)) {
        if (line == "T") {
            ++track;
            continue;
        }
        long x = 0, y = 0, z = 0;
        if (line.empty() || std::sscanf(line.c_str(), "%ld-%ld-%ld", &x, &y, &z) < 2) continue;
        const long key = (x - b) >> c;
        const long ms = ((y - b) >> a) * 1000 / 30;
        const bool sounds = key >= 21 && key <= 108;
        if (track <= 0) {
            if (haveTail && ms < tailMs) continue;
            if (!haveTail) firstMs = ms;
            if (!haveTail || std::labs(ms - tailMs) >= 200) tailMs = ms;
            haveTail = true;
            count += sounds;
        } else if (haveTail && ms >= firstMs) {
            count += sounds;
        }
    }
    return count;
}

struct Played {
    testsupport::GameRun run;
};

Played playSong(const std::string& tag, int id) {
    TempDir dir(tag);
    Played p;
    p.run = runGame(dir, {"--song", std::to_string(id), "--autoplay", "--quit-after", "900"});
    return p;
}

// Checks one bot run of a song; returns the failures as text ("" when it went well).
std::string checkRun(const CatalogueSong& song, const Played& p) {
    std::ostringstream err;
    const auto& r = p.run.report;
    if (p.run.exitCode != 0 || !p.run.hasReport) return "exit " + std::to_string(p.run.exitCode) + ": " + p.run.output;
    if (std::string(r["exit"].GetString()) != "closed") err << " exit=" << r["exit"].GetString();
    const auto& play = r["play"];
    if (!play["completed"].GetBool()) err << " not completed";
    if (play["failures"].GetInt() != 0) err << " failures=" << play["failures"].GetInt();
    if (play["progress"].GetInt() != play["maxProgress"].GetInt())
        err << " progress " << play["progress"].GetInt() << "/" << play["maxProgress"].GetInt();
    if (play["stars"].GetInt() != 3) err << " stars=" << play["stars"].GetInt();
    const int expected = audibleNotes(song.clip);
    if (r["notesPlayed"].GetInt() != expected) err << " notesPlayed=" << r["notesPlayed"].GetInt() << " expected " << expected;
    return err.str();
}

TEST(GameplayAutoplay, SongZeroIsPlayedFromTheFirstTileToTheLast) {
    auto catalogue = readCatalogue();
    auto it = std::find_if(catalogue.begin(), catalogue.end(), [](const CatalogueSong& s) { return s.id == 0; });
    ASSERT_NE(it, catalogue.end()) << "song 0 is in the catalogue";
    Played p = playSong("autoplay-song0", 0);
    EXPECT_EQ(checkRun(*it, p), "");
    ASSERT_TRUE(p.run.hasReport);
    const auto& r = p.run.report;
    EXPECT_STREQ(r["play"]["title"].GetString(), it->title.c_str());
    // The song, then the gold rush and its result screen, where a run without a script ends.
    ASSERT_EQ(r["scenes"].Size(), 3u);
    EXPECT_STREQ(r["scenes"][2].GetString(), "ResultScene");
    // The note sounds add up to the report's count; the gold rush's clapping is not a note.
    int sum = 0;
    for (auto m = r["sounds"].MemberBegin(); m != r["sounds"].MemberEnd(); ++m) {
        const std::string name = m->name.GetString();
        if (name.rfind("res/music/note/", 0) == 0) sum += m->value.GetInt();
        else EXPECT_EQ(name, "clap.mp3");
    }
    EXPECT_EQ(sum, r["notesPlayed"].GetInt());
}

TEST(GameplayAutoplay, EverySongOfTheCatalogueIsPlayedWithoutAFailure) {
    auto catalogue = readCatalogue();
    ASSERT_FALSE(catalogue.empty());
    std::vector<std::string> problems(catalogue.size());
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i; (i = next++) < catalogue.size();) {
            Played p = playSong("autoplay-all-" + std::to_string(i), catalogue[i].id);
            problems[i] = checkRun(catalogue[i], p);
        }
    };
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
    for (auto& t : pool) t.join();
    for (size_t i = 0; i < catalogue.size(); ++i)
        EXPECT_EQ(problems[i], "") << "song " << catalogue[i].id << " " << catalogue[i].title;
}

TEST(GameplayDirectStart, BadSongsEndTheRunCleanly) {
    TempDir dir("direct-bad");
    // A melody of two main tiles cannot make a song: turned away, nothing played.
    std::string shortClip = dir.write("short.clip", "0-0-0\nT\n60-30-5\n62-45-5\n");
    std::string midi = dir.write("song.mid", std::string("MThd\0\0\0\6\0\0\0\1\0\x60", 14));
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* exit;      // report "exit", or "" when no report is written
        const char* message;   // in the output
    } cases[] = {
        {{"--song", "abc"}, 2, "", "bad value 'abc' for --song"},
        {{"--song", "-1"}, 2, "", "bad value '-1' for --song"},
        {{"--song", "99999"}, 2, "no-song", "no song 99999 in the catalogue"},
        // A clip that cannot be played says why and ends the run as a missing song does.
        {{"--clip", shortClip}, 2, "no-clip", "gives 2 tile(s), at least 3 are needed"},
        {{"--clip", dir.file("missing.clip")}, 2, "no-clip", "missing.clip: no such file"},
        {{"--clip", dir.path.string()}, 2, "no-clip", "a folder, not a regular file"},
        {{"--clip", midi}, 2, "no-clip", "a MIDI file, not a clip"},
    };
    for (const Case& c : cases) {
        auto run = runGame(dir, c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args[1] << ": " << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.args[1] << ": " << run.output;
        if (*c.exit == 0) continue;
        ASSERT_TRUE(run.hasReport) << c.args[1];
        EXPECT_STREQ(run.report["exit"].GetString(), c.exit) << c.args[1];
        EXPECT_EQ(run.report["notesPlayed"].GetInt(), 0) << c.args[1];
    }
}

TEST(GameplayDirectStart, AClipFileIsPlayedUnderItsFileName) {
    TempDir dir("direct-clip");
    std::string clip = dir.write("little_tune.clip", "0-0-0\nT\n60-30-5\n62-45-5\n64-60-5\n65-75-20\nT\n48-40-10\n");
    auto run = runGame(dir, {"--clip", clip, "--autoplay"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(run.hasReport);
    EXPECT_STREQ(run.report["play"]["title"].GetString(), "little_tune");
    EXPECT_TRUE(run.report["play"]["completed"].GetBool());
    EXPECT_EQ(run.report["notesPlayed"].GetInt(), 5);
}

TEST(GameplayDirectStart, ScriptsSwitchTheBotOnAndOff) {
    TempDir dir("direct-script");
    std::string clip = dir.write("tune.clip", "0-0-0\nT\n60-30-5\n62-45-5\n64-60-5\n65-75-5\n67-90-5\n69-105-5\n");
    struct Case {
        const char* script;
        bool completed;
        int failures;
    } cases[] = {
        {"autoplay on\nwait 60\n", true, 0},
        // Off once the song runs (the board waits for no one): the next tile scrolls away unplayed.
        {"autoplay on\nwait 3\nautoplay off\nwait 60\n", false, 1},
    };
    for (const Case& c : cases) {
        auto run = runGame(dir, {"--clip", clip, "--script", dir.write("s.txt", c.script)});
        ASSERT_EQ(run.exitCode, 0) << c.script << run.output;
        ASSERT_TRUE(run.hasReport) << c.script;
        EXPECT_STREQ(run.report["exit"].GetString(), "script") << c.script;
        EXPECT_EQ(run.report["play"]["completed"].GetBool(), c.completed) << c.script;
        EXPECT_EQ(run.report["play"]["failures"].GetInt(), c.failures) << c.script;
    }
}

}  // namespace
