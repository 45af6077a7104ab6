// How a run ends, through the real executable: a finished song is followed by the gold rush and
// the result screen (through an interstitial); a failed one by the revive offer, which either
// rewinds the board for another try or, closed, goes to the result with what was reached.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "support/files.h"
#include "support/game_run.h"

namespace {

using testsupport::runGame;
using testsupport::TempDir;

const bool kSilent = [] { return setenv("SDL_AUDIODRIVER", "dummy", 0) == 0; }();

constexpr int kGoldTiles = 100;
constexpr int kStartingGems = 5;  // a new player's

const rapidjson::Value* songProfile(const rapidjson::Value& profile, int id) {
    for (const auto& song : profile["songs"].GetArray())
        if (song["id"].GetInt() == id) return &song;
    return nullptr;
}

using test_support::readFile;

int soundPlays(const rapidjson::Value& report, const char* path) {
    const auto& sounds = report["sounds"];
    return sounds.HasMember(path) ? sounds[path].GetInt() : 0;
}

// Fails song 0 on purpose: the bot plays the opening, then a tap on the middle line between the
// two inner lanes, where no tile ever is.
std::string failingScript(int playSeconds) {
    return "wait-scene PlayScene 10\nautoplay on\nwait " + std::to_string(playSeconds) +
           "\nautoplay off\ntap 540 20\nwait-node popup.close 3\nwait 0.7\n";
}

TEST(CompletionRun, AFinishedSongEndsOnTheResultScreenWithThreeStarsAndPaysItsCoins) {
    TempDir dir("completion-finished");
    auto run = runGame(dir, {"--song", "0", "--autoplay", "--script",
                             dir.write("s.txt", "wait-scene ResultScene 200\nwait 1\n")});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(run.hasReport);
    const auto& r = run.report;
    EXPECT_STREQ(r["exit"].GetString(), "script");
    ASSERT_EQ(r["scenes"].Size(), 3u);
    EXPECT_STREQ(r["scenes"][1].GetString(), "SceneAdTransition");
    EXPECT_STREQ(r["scenes"][2].GetString(), "ResultScene");

    const auto& play = r["play"];
    EXPECT_TRUE(play["completed"].GetBool());
    EXPECT_EQ(play["failures"].GetInt(), 0);
    ASSERT_EQ(r["results"].Size(), 1u);
    const auto& result = r["results"][0];
    const int score = result["score"].GetInt();
    EXPECT_EQ(result["songId"].GetInt(), 0);
    EXPECT_EQ(result["stars"].GetInt(), 3);
    // Every tile of the song and every gold tile earns a point (long tiles earn more).
    EXPECT_GE(score, play["maxProgress"].GetInt() + kGoldTiles);
    EXPECT_EQ(result["coins"].GetInt(), score / 50);

    const auto& profile = r["profile"];
    EXPECT_EQ(profile["coin"].GetInt(), score / 50);
    EXPECT_EQ(profile["star"].GetInt(), 3);
    const rapidjson::Value* song = songProfile(profile, 0);
    ASSERT_NE(song, nullptr);
    EXPECT_EQ((*song)["star"].GetInt(), 3);
    EXPECT_EQ((*song)["point"].GetInt(), score);

    EXPECT_EQ(r["ads"]["interstitialsShown"].GetInt(), 1);
    EXPECT_EQ(soundPlays(r, "clap.mp3"), 1) << "the clapping loops from one start";
}

TEST(CompletionRun, ARevivePaidWithAGemOrAVideoRewindsAndTheSongEndsNormally) {
    struct Case {
        const char* button;
        int gemsLeft;
        int videosRewarded;
    } cases[] = {
        {"revive.gem", kStartingGems - 1, 0},
        {"revive.video", kStartingGems, 1},
    };
    for (const Case& c : cases) {
        TempDir dir(std::string("completion-revive-") + c.button);
        // A video plays for its length before it pays; then the board rewinds and waits for the tap.
        const std::string script = failingScript(8) + "screenshot " + dir.file("offer.png") + "\nwait 1\nscreenshot " +
                                   dir.file("offer_later.png") + "\ntap-node " + c.button +
                                   "\nwait 8\nscreenshot " + dir.file("rewound.png") + "\nwait 1\nscreenshot " +
                                   dir.file("still.png") + "\nautoplay on\nwait-scene ResultScene 200\nwait 1\n";
        auto run = runGame(dir, {"--song", "0", "--script", dir.write("s.txt", script)});
        ASSERT_EQ(run.exitCode, 0) << c.button << run.output;
        ASSERT_TRUE(run.hasReport);
        const auto& r = run.report;
        EXPECT_STREQ(r["exit"].GetString(), "script") << c.button;
        const auto& play = r["play"];
        EXPECT_EQ(play["failures"].GetInt(), 1) << c.button;
        EXPECT_TRUE(play["completed"].GetBool()) << c.button;
        EXPECT_EQ(play["progress"].GetInt(), play["maxProgress"].GetInt()) << c.button;
        ASSERT_EQ(r["results"].Size(), 1u) << c.button;
        EXPECT_EQ(r["results"][0]["stars"].GetInt(), 3) << c.button;
        EXPECT_GE(r["results"][0]["score"].GetInt(), play["maxProgress"].GetInt() + kGoldTiles) << c.button;
        EXPECT_EQ(r["profile"]["gem"].GetInt(), c.gemsLeft) << c.button;
        EXPECT_EQ(r["ads"]["videosRewarded"].GetInt(), c.videosRewarded) << c.button;
        // Under the offer the board is frozen, and rewound it stands still until the failed tile
        // is tapped: a second later neither picture has changed by a pixel.
        const std::string offer = readFile(dir.file("offer.png"));
        EXPECT_FALSE(offer.empty()) << c.button;
        EXPECT_TRUE(offer == readFile(dir.file("offer_later.png"))) << c.button << ": the board moved under the offer";
        const std::string rewound = readFile(dir.file("rewound.png"));
        EXPECT_FALSE(rewound.empty()) << c.button;
        EXPECT_TRUE(rewound == readFile(dir.file("still.png"))) << c.button << ": the board moved before the tap";
    }
}

TEST(CompletionRun, ClosingTheReviveOfferRecordsTheStarsAndTheScoreReachedSoFar) {
    TempDir dir("completion-closed");
    // Long enough for the first star tile (a third of the way) and not the second.
    const std::string script = failingScript(30) + "tap-node popup.close\nwait-scene ResultScene 10\nwait 1\n";
    auto run = runGame(dir, {"--song", "0", "--script", dir.write("s.txt", script)});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(run.hasReport);
    const auto& r = run.report;
    const auto& play = r["play"];
    EXPECT_FALSE(play["completed"].GetBool());
    EXPECT_EQ(play["failures"].GetInt(), 1);
    const int stars = play["stars"].GetInt();
    const int score = play["score"].GetInt();
    EXPECT_EQ(stars, 1);
    EXPECT_GT(score, 0);

    ASSERT_EQ(r["results"].Size(), 1u);
    EXPECT_EQ(r["results"][0]["stars"].GetInt(), stars);
    EXPECT_EQ(r["results"][0]["score"].GetInt(), score);
    const rapidjson::Value* song = songProfile(r["profile"], 0);
    ASSERT_NE(song, nullptr);
    EXPECT_EQ((*song)["star"].GetInt(), stars);
    EXPECT_EQ((*song)["point"].GetInt(), score);
    EXPECT_EQ(r["profile"]["star"].GetInt(), stars);
    EXPECT_EQ(r["profile"]["gem"].GetInt(), kStartingGems);
    EXPECT_EQ(r["ads"]["interstitialsShown"].GetInt(), 1);
    EXPECT_EQ(soundPlays(r, "clap.mp3"), 0) << "no gold rush after a closed offer";
}

TEST(CompletionRun, APlayerWithoutGemsIsOfferedTheGemsShopAndRevivesWithAGemFromAVideo) {
    TempDir dir("completion-no-gems");
    // The new player's five gems go on energy first, one at a time, from the main menu's top bar.
    std::string script = "wait-scene TopScene 10\nwait 1\ntap-node topmenu.energy\nwait-node shop.buy1 5\nwait 0.3\n";
    for (int i = 0; i < kStartingGems; ++i) script += "tap-node shop.buy1\nwait 0.3\n";
    script +=
        "tap-node shop.close\nwait 0.5\ntap-node home_play\n" + failingScript(6) +
        // No gem: told so, then the gems shop opens over the offer, whose video pays the gem the
        // revive takes.
        "tap-node revive.gem\nwait-node popup.action 5\nwait 0.5\ntap-node popup.action\nwait-node shop.video 5\nwait 0.5\ntap-node shop.video\nwait-node admob.video 5\nwait 6\n"
        "tap-node shop.close\nwait 0.5\ntap-node revive.gem\nwait 6\nautoplay on\nwait-scene ResultScene 200\nwait 1\n";
    const std::string services = dir.write("services.json", R"({"remoteConfig": {"values": {"isIgnoreTutorial": "true"}}})");
    auto run = runGame(dir, {"--services", services, "--script", dir.write("s.txt", script)});
    ASSERT_RUN_OK(run);
    const auto& r = run.report;
    const auto& play = r["play"];
    EXPECT_EQ(play["failures"].GetInt(), 1);
    EXPECT_TRUE(play["completed"].GetBool());
    ASSERT_EQ(r["results"].Size(), 1u);
    EXPECT_EQ(r["results"][0]["stars"].GetInt(), 3);
    EXPECT_EQ(r["profile"]["gem"].GetInt(), 0);
    EXPECT_EQ(r["profile"]["energy"].GetInt(), 15 + kStartingGems - 1);
    EXPECT_EQ(r["ads"]["videosRewarded"].GetInt(), 1);
}

}  // namespace
