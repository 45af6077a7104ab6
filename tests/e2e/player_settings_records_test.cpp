// What a returning player sets and sees, from outside: the piano and effects volumes and what
// they silence over a restart, the result screen's best and record over two runs, and the question Escape asks on
// the home tab. Scripted headless runs checked through their reports.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/AppUtils.h"
#include "engine/core/files.h"
#include "engine/core/store.h"
#include "profile/UserProfile.h"
#include "support/game_run.h"
#include "support/profile_seed.h"

namespace {

using testsupport::GameRun;
using testsupport::runGame;
using testsupport::TempDir;

using testsupport::script;

// A player past the welcome song.
void seedReturningPlayer(const TempDir& dir) {
    testsupport::seedProfile(dir, [](UserProfile& p) { p.setTutorialDone(); });
}

GameRun run(const TempDir& dir, const std::string& name, const std::string& text) {
    return runGame(dir, {"--script", dir.write(name + ".txt", text)});
}

int played(const GameRun& r, const char* path) {
    const rapidjson::Value& sounds = r.report["sounds"];
    return sounds.HasMember(path) ? sounds[path].GetInt() : 0;
}

// From the home tab: song 0 played through by the bot, then the favourite pressed on the result.
const std::initializer_list<std::string> kSongAndFavourite = {
    "tap-node home_play", "wait-scene PlayScene 15", "autoplay on", "wait-scene ResultScene 240", "wait 3",
    "tap-node result.favorite", "wait 0.5"};

std::string withSong(std::initializer_list<std::string> before) {
    std::string s = script(before);
    for (const auto& l : kSongAndFavourite) s += l + "\n";
    return s + "quit\n";
}

int notePlays(const GameRun& r) {
    int n = 0;
    for (const auto& m : r.report["sounds"].GetObject())
        if (std::string(m.name.GetString()).rfind("res/music/note/", 0) == 0) n += m.value.GetInt();
    return n;
}

int effectPlays(const GameRun& r) {
    int n = 0;
    for (const auto& m : r.report["sounds"].GetObject())
        if (std::string(m.name.GetString()).rfind("res/music/note/", 0) != 0) n += m.value.GetInt();
    return n;
}

// The volumes are set (or the old switch left off) in the first session; the second only plays.
// A channel at 0 plays nothing of its own, the other plays on: the notes and the accompaniment are
// the piano, the result's fanfare and the favourite's click are effects.
TEST(VolumeRun, AChannelAtZeroIsSilentAloneAndStaysSoAfterARestart) {
    const std::initializer_list<std::string> menuOnly = {"wait-scene TopScene 15", "wait 1"};
    struct Case {
        const char* name;
        std::initializer_list<std::string> firstSession;
        bool oldSwitchOff;  // a store of an earlier version, its one sound switch off
        bool notesHeard;
        bool effectsHeard;
    } cases[] = {
        {"untouched", menuOnly, false, true, true},
        {"effects 0 by script", {"wait-scene TopScene 15", "volume effects 0", "wait 0.5"}, false, true, false},
        {"piano 0 by script", {"wait-scene TopScene 15", "volume piano 0", "wait 0.5"}, false, false, true},
        // From 100 %, ten taps of the row's "-".
        {"piano 0 on the settings tab",
         {"wait-scene TopScene 15", "wait 1", "tap-node setting", "wait 0.5", "tap-node settings.piano.down",
          "tap-node settings.piano.down", "tap-node settings.piano.down", "tap-node settings.piano.down",
          "tap-node settings.piano.down", "tap-node settings.piano.down", "tap-node settings.piano.down",
          "tap-node settings.piano.down", "tap-node settings.piano.down", "tap-node settings.piano.down",
          "wait 0.5", "tap-node home", "wait 0.5"},
         false, false, true},
        {"old sound switch off", menuOnly, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir("volume");
        testsupport::seedProfile(dir, [&c](UserProfile& p) {
            p.setTutorialDone();
            if (c.oldSwitchOff) engine::KeyValueStore::getInstance()->setBoolForKey("sfx", false);
        });
        const GameRun first = run(dir, "first", withSong(c.firstSession));
        ASSERT_RUN_OK(first);
        const GameRun second = run(dir, "second", withSong(menuOnly));
        ASSERT_RUN_OK(second);
        for (const GameRun* r : {&first, &second}) {
            EXPECT_EQ(r->report["notesPlayed"].GetInt() > 0, c.notesHeard) << "the tiles' notes";
            EXPECT_EQ(notePlays(*r) > 0, c.notesHeard) << "notes among the sounds";
            EXPECT_EQ(played(*r, "score3.mp3") > 0, c.effectsHeard) << "the result's fanfare";
            EXPECT_EQ(played(*r, "favo.mp3") > 0, c.effectsHeard) << "the favourite's click";
            EXPECT_EQ(effectPlays(*r) > 0, c.effectsHeard) << "any effect among the sounds";
            EXPECT_EQ(r->report["results"].Size(), 1u) << "the song was played to its result either way";
        }
    }
}

// A run given up after a miss, then the song played through from the result's replay: the first
// result is failed and sets the best, the second beats it.
TEST(RecordRun, ASecondBetterRunShowsTheNewBestAsARecord) {
    TempDir dir("records");
    seedReturningPlayer(dir);
    const GameRun r = run(dir, "records",
                          script({"wait-scene TopScene 15", "wait 1", "tap-node home_play", "wait-scene PlayScene 15",
                                  "autoplay on", "wait 5", "autoplay off", "wait-node popup.close 30", "wait 0.7",
                                  "tap-node popup.close", "wait-scene ResultScene 30", "wait 3",
                                  "screenshot " + dir.file("failed.png"), "wait-node result.best 5",
                                  "wait-node result.failed 5", "tap-node result.replay", "wait-scene PlayScene 15",
                                  "autoplay on", "wait-scene ResultScene 240", "wait 3",
                                  "screenshot " + dir.file("record.png"), "wait-node result.record 5", "quit"}));
    ASSERT_RUN_OK(r);
    const rapidjson::Value& results = r.report["results"];
    ASSERT_EQ(results.Size(), 2u);
    const rapidjson::Value& given = results[0];
    const rapidjson::Value& better = results[1];
    EXPECT_TRUE(given["failed"].GetBool());
    EXPECT_FALSE(given["record"].GetBool()) << "a first score has no best to beat";
    EXPECT_EQ(given["best"].GetInt(), given["score"].GetInt());
    EXPECT_FALSE(better["failed"].GetBool());
    EXPECT_GT(better["score"].GetInt(), given["score"].GetInt());
    EXPECT_TRUE(better["record"].GetBool());
    EXPECT_EQ(better["best"].GetInt(), better["score"].GetInt());
}

// Two runs given up after a miss, the second further: it sets the best, and the result says
// "Best: N" without calling a failed run a record.
TEST(RecordRun, AFailedRunSetsTheBestWithoutARecord) {
    TempDir dir("failed-best");
    seedReturningPlayer(dir);
    auto givenUpAfter = [](const char* seconds) {
        return std::vector<std::string>{"tap-node home_play", "wait-scene PlayScene 15", "autoplay on",
                                        std::string("wait ") + seconds, "autoplay off", "wait-node popup.close 30",
                                        "wait 0.7", "tap-node popup.close", "wait-scene ResultScene 30", "wait 3",
                                        "wait-node result.best 5", "tap-node result.home", "wait-scene TopScene 15",
                                        "wait 1"};
    };
    std::vector<std::string> lines = {"wait-scene TopScene 15", "wait 1"};
    for (const char* seconds : {"3", "8"})
        for (const std::string& line : givenUpAfter(seconds)) lines.push_back(line);
    lines.push_back("quit");
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    const GameRun r = run(dir, "failed-best", text);
    ASSERT_RUN_OK(r);
    const rapidjson::Value& results = r.report["results"];
    ASSERT_EQ(results.Size(), 2u);
    EXPECT_TRUE(results[1]["failed"].GetBool());
    ASSERT_GT(results[1]["score"].GetInt(), results[0]["score"].GetInt());
    EXPECT_EQ(results[1]["best"].GetInt(), results[1]["score"].GetInt()) << "the best is set";
    EXPECT_FALSE(results[1]["record"].GetBool()) << "a failed run is no record";
}

// Escape on the home tab asks first: Escape again keeps the player in the game, the question's
// Quit ends the run as a closed window. The share on the desktop says it copied the text.
TEST(QuitQuestionRun, EscapeOnTheHomeTabAsksBeforeQuitting) {
    struct Case {
        const char* name;
        std::vector<std::string> answer;
        const char* exit;
    } cases[] = {
        {"Escape again stays", {"key Escape", "wait 0.5", "wait-scene TopScene 1", "quit"}, "script"},
        {"Quit quits", {"tap-node popup.action", "wait 10"}, "closed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir("quit-question");
        seedReturningPlayer(dir);
        std::string text = script({"wait-scene TopScene 15", "wait 1",
                                   // the share row is at the end of the home list
                                   "down 1 540 600", "move 1 540 1000", "move 1 540 1500", "up 1 540 1500",
                                   "wait 1.5", "tap-node home_share", "wait-node home.copied 1",
                                   "key Escape", "wait-node quitQuestion 5", "wait 0.5"});
        for (const auto& l : c.answer) text += l + "\n";
        const GameRun r = run(dir, "quit", text);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        ASSERT_TRUE(r.hasReport) << r.output;
        EXPECT_STREQ(r.report["exit"].GetString(), c.exit)
            << testsupport::failedLine(r.report);
    }
}

}  // namespace
