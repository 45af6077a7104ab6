// Runs around a mistake or an interruption, through the real executable: a clip from outside the
// catalogue, an interstitial that fails to show.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/game_run.h"

namespace {

using testsupport::runGame;
using testsupport::TempDir;

const bool kSilent = [] { return setenv("SDL_AUDIODRIVER", "dummy", 0) == 0; }();

// Ten notes half a second apart: a short song the bot finishes in a few seconds.
std::string shortClip() {
    std::string text = "0-0-0\nT\n";
    for (int i = 0; i < 10; ++i) text += std::to_string(60 + i) + "-" + std::to_string(30 + 15 * i) + "-5\n";
    return text;
}

const rapidjson::Value* songProfile(const rapidjson::Value& profile, int id) {
    for (const auto& song : profile["songs"].GetArray())
        if (song["id"].GetInt() == id) return &song;
    return nullptr;
}

TEST(InterruptionsRun, AClipRunKeepsItsResultApartFromTheCatalogue) {
    TempDir dir("clip-apart");
    auto run = runGame(dir, {"--clip", dir.write("mine.clip", shortClip()), "--autoplay", "--script",
                             dir.write("s.txt", "wait-scene ResultScene 120\nwait 1\n")});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(run.hasReport);
    const auto& r = run.report;
    ASSERT_EQ(r["results"].Size(), 1u);
    EXPECT_EQ(r["results"][0]["songId"].GetInt(), -1);
    EXPECT_EQ(r["results"][0]["stars"].GetInt(), 3);
    const auto& profile = r["profile"];
    EXPECT_EQ(profile["star"].GetInt(), 0);
    if (const rapidjson::Value* song0 = songProfile(profile, 0)) {
        EXPECT_EQ((*song0)["point"].GetInt(), 0);
        EXPECT_EQ((*song0)["star"].GetInt(), 0);
    }
    EXPECT_EQ(songProfile(profile, -1), nullptr);
}

TEST(InterruptionsRun, AnInterstitialThatFailsToShowStillReachesTheResultAndPays) {
    TempDir dir("interstitial-fails");
    const std::string services = dir.write("services.json", R"({"ads": {"admob": {"interstitial": {"showFails": true}}}})");
    auto run = runGame(dir, {"--services", services, "--song", "0", "--autoplay", "--script",
                             dir.write("s.txt", "wait-scene ResultScene 200\nwait 1\n")});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(run.hasReport);
    const auto& r = run.report;
    ASSERT_EQ(r["results"].Size(), 1u);
    const int coins = r["results"][0]["coins"].GetInt();
    EXPECT_GT(coins, 0);
    EXPECT_EQ(r["profile"]["coin"].GetInt(), coins);
}

}  // namespace
