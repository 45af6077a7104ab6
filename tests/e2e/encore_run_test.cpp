// Encores from outside: a song finished with three stars is played again from its row's Encore
// button, faster each round, by the bot; what the run reached is in its report, in the song's
// record after a restart, and in its replay. Scripted headless runs checked through their reports.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "gameplay/Replay.h"
#include "profile/UserProfile.h"
#include "support/game_run.h"
#include "support/profile_seed.h"

namespace {

using testsupport::GameRun;
using testsupport::runGame;
using testsupport::script;
using testsupport::TempDir;

const bool kSilent = [] { return setenv("SDL_AUDIODRIVER", "dummy", 0) == 0; }();

constexpr int kSong = 3;

// A returning player who has song 3 unlocked but not yet played.
void seedPlayer(const TempDir& dir) {
    testsupport::seedProfile(dir, [](UserProfile& p) {
        p.setTutorialDone();
        p.unlock(kSong);
    });
}

// The music tab, its level list dragged up by four rows so that song 3's row (the eighth, behind the
// easier new songs placed ahead of it) is all in sight, with a row's room either way.
const std::string kToRow = script({"tap-node music", "wait 0.5", "down 1 540 500", "wait 0.05", "move 1 540 800",
                                   "wait 0.05", "move 1 540 1100", "wait 0.05", "move 1 540 1400", "wait 0.05",
                                   "move 1 540 1700", "wait 0.05", "up 1 540 1700", "wait 1"});

// Song 3 played through by the bot from its row, then its Encore from the same row.
std::string toEncore() {
    const std::string id = std::to_string(kSong);
    return script({"wait-scene TopScene 15", "wait 1"}) + kToRow +
           script({"tap-node play_" + id, "wait-scene PlayScene 15", "autoplay on", "wait-scene ResultScene 240",
                   "wait 3", "tap-node result.home", "wait-scene TopScene 30", "wait 1"}) +
           kToRow + script({"wait-node encore_" + id + " 5", "tap-node encore_" + id, "wait-scene PlayScene 15"});
}

const rapidjson::Value* songRecord(const GameRun& r, int id) {
    for (const auto& s : r.report["profile"]["songs"].GetArray())
        if (s["id"].GetInt() == id) return &s;
    return nullptr;
}

TEST(EncoreRun, TheBotReachesEndlessAndTheRecordOutlivesARestart) {
    TempDir dir("encore-endless");
    seedPlayer(dir);
    // Three rounds of the song's minute at 1.25x, 1.5x and 2.0x take two minutes: the run waits for
    // the third crown, then plays endless loops a while before it quits.
    const GameRun run = runGame(
        dir, {"--script", dir.write("encore.txt", toEncore() + script({"wait-node encore.crown3 400", "wait 30",
                                                                         "screenshot " + dir.file("hud.png"), "quit"}))});
    ASSERT_RUN_OK(run);
    const rapidjson::Value& play = run.report["play"];
    ASSERT_TRUE(play.HasMember("encore")) << testsupport::toJson(play);
    const rapidjson::Value& encore = play["encore"];
    EXPECT_EQ(encore["crowns"].GetInt(), 3);
    EXPECT_GE(encore["lastSpeed"].GetDouble(), 2.0);
    EXPECT_GE(encore["rounds"].GetInt(), 4);
    EXPECT_GT(encore["endlessTiles"].GetInt(), play["maxProgress"].GetInt()) << "more than one loop of the song";
    EXPECT_EQ(play["failures"].GetInt(), 0);
    // The three crowns paid their coins once, on top of the first run's result.
    const rapidjson::Value& results = run.report["results"];
    ASSERT_EQ(results.Size(), 1u);
    EXPECT_EQ(run.report["profile"]["coin"].GetInt(), results[0]["coins"].GetInt() + 10 + 20 + 40);

    const GameRun again = runGame(dir, {"--script", dir.write("again.txt",
                                                              script({"wait-scene TopScene 15", "wait 1"}) + kToRow +
                                                                  script({"wait-node encore_crown02 5", "quit"}))});
    ASSERT_RUN_OK(again);
    const rapidjson::Value* song = songRecord(again, kSong);
    ASSERT_NE(song, nullptr);
    EXPECT_EQ((*song)["crowns"].GetInt(), 3);
    EXPECT_EQ((*song)["endlessTiles"].GetInt(), encore["endlessTiles"].GetInt());
    EXPECT_EQ((*song)["star"].GetInt(), 3) << "the encore leaves the song's stars as they were";
}

// The bot lets a tile of the second round go and the offer is declined: the encore ends with the
// first crown, its result says so, and its replay watched again decides the same.
TEST(EncoreRun, ADeclinedMissInTheSecondRoundEndsWithOneCrownAndWatchesTheSame) {
    TempDir dir("encore-declined");
    seedPlayer(dir);
    const GameRun run = runGame(
        dir, {"--script",
              dir.write("encore.txt", toEncore() + script({"wait-node encore.crown1 200", "wait 4", "autoplay off",
                                                           "wait-node popup.close 30", "wait 1", "tap-node popup.close",
                                                           "wait-scene ResultScene 30", "wait 3",
                                                           "wait-node result.crowns 5", "wait-node result.endless 5",
                                                           "wait-node result.encorebest 5", "quit"}))});
    ASSERT_RUN_OK(run);
    const rapidjson::Value& encore = run.report["play"]["encore"];
    EXPECT_EQ(encore["rounds"].GetInt(), 2);
    EXPECT_EQ(encore["crowns"].GetInt(), 1);
    EXPECT_DOUBLE_EQ(encore["lastSpeed"].GetDouble(), 1.5);
    const int tiles = encore["endlessTiles"].GetInt();
    EXPECT_GT(tiles, run.report["play"]["maxProgress"].GetInt()) << "the first round's and some of the second";
    const rapidjson::Value& results = run.report["results"];
    ASSERT_EQ(results.Size(), 2u);
    const rapidjson::Value& result = results[1];
    EXPECT_EQ(result["crowns"].GetInt(), 1);
    EXPECT_EQ(result["endlessTiles"].GetInt(), tiles);
    EXPECT_TRUE(result["failed"].GetBool());
    EXPECT_EQ(result["stars"].GetInt(), 0) << "an encore adds no stars";
    EXPECT_EQ(results[0]["crowns"].GetInt(), 0);
    const rapidjson::Value* song = songRecord(run, kSong);
    ASSERT_NE(song, nullptr);
    EXPECT_EQ((*song)["crowns"].GetInt(), 1);
    EXPECT_EQ((*song)["point"].GetInt(), results[0]["score"].GetInt()) << "the best score is the normal run's";
    // One energy for the run and one for the encore; the first crown's coins once.
    EXPECT_EQ(run.report["profile"]["energy"].GetInt(), 13);
    EXPECT_EQ(run.report["profile"]["coin"].GetInt(),
              results[0]["coins"].GetInt() + results[1]["coins"].GetInt() + 10);

    // The encore is the song's last run; its best run stays the one played with Play.
    const std::string last = dir.file("data/replays/song-3-last.replay");
    const std::string best = dir.file("data/replays/song-3-best.replay");
    ASSERT_TRUE(std::filesystem::exists(last));
    std::string error;
    const std::optional<Replay> kept = Replay::load(best, &error);
    ASSERT_TRUE(kept) << error;
    EXPECT_EQ(kept->mode, Replay::kPlayMode);
    const std::optional<Replay> encoreReplay = Replay::load(last, &error);
    ASSERT_TRUE(encoreReplay) << error;
    EXPECT_EQ(encoreReplay->mode, Replay::kEncoreMode);
    EXPECT_EQ(encoreReplay->roundSpeeds, (std::vector<float>{1.25f, 1.5f}));

    const GameRun watched = runGame(dir, {"--replay", last, "--data-dir", dir.file("other")});
    ASSERT_EQ(watched.exitCode, 0) << watched.output;
    ASSERT_TRUE(watched.hasReport);
    EXPECT_STREQ(watched.report["replayHash"].GetString(), run.report["replayHash"].GetString());
    EXPECT_TRUE(watched.report["play"]["encore"] == encore) << testsupport::toJson(watched.report["play"]);
}

}  // namespace
