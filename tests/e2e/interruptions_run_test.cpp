// Runs around a mistake or an interruption, through the real executable: a clip from outside the
// catalogue, an interstitial that fails to show.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/render/image.h"
#include "support/files.h"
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

using test_support::readFile;

// Results shown in the run (the report has no "results" before the first).
unsigned resultCount(const rapidjson::Value& report) {
    return report.HasMember("results") ? report["results"].Size() : 0u;
}

int scenesNamed(const rapidjson::Value& report, const char* name) {
    int n = 0;
    for (const auto& scene : report["scenes"].GetArray()) n += std::string(scene.GetString()) == name;
    return n;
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

TEST(InterruptionsRun, PausingStopsTheSongAndThePanelResumesRestartsOrLeaves) {
    enum class Then { Completes, Restarts, Leaves };
    struct Case {
        const char* name;
        const char* pause;   // what pauses the song
        const char* answer;  // what the panel is answered with
        Then then;
    } cases[] = {
        {"the pause button, then Resume", "tap-node pause.button", "tap-node pause.resume", Then::Completes},
        {"Escape, then Escape on the panel", "key Escape", "key Escape", Then::Completes},
        {"the focus lost and regained, then Resume", "focus lost\nwait 1\nfocus gained", "tap-node pause.resume",
         Then::Completes},
        {"the pause button, then Restart", "tap-node pause.button", "tap-node pause.restart", Then::Restarts},
        {"the pause button, then Leave", "tap-node pause.button", "tap-node pause.leave", Then::Leaves},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir("pause");
        std::string script = std::string("wait-scene PlayScene 10\nautoplay on\nwait 6\n") + c.pause +
                             "\nwait-node pause.panel 2\nwait 0.5\nscreenshot " + dir.file("paused.png") +
                             "\nwait 2\nscreenshot " + dir.file("later.png") + "\n" + c.answer + "\n";
        switch (c.then) {
            case Then::Completes:
                script += "wait-node pause.countIn 1\nwait-scene ResultScene 200\nwait 1\n";
                break;
            case Then::Restarts:
                script += "wait 1\nwait-scene PlayScene 10\nwait 1\n";
                break;
            case Then::Leaves:
                script += "wait-scene TopScene 10\nwait 1\n";
                break;
        }
        auto run = runGame(dir, {"--song", "0", "--script", dir.write("s.txt", script)});
        ASSERT_RUN_OK(run);
        const auto& r = run.report;
        const std::string paused = readFile(dir.file("paused.png"));
        EXPECT_FALSE(paused.empty());
        EXPECT_TRUE(paused == readFile(dir.file("later.png"))) << "the board moved while paused";

        const auto& profile = r["profile"];
        const rapidjson::Value* song0 = songProfile(profile, 0);
        ASSERT_NE(song0, nullptr);
        switch (c.then) {
            case Then::Completes:
                EXPECT_TRUE(r["play"]["completed"].GetBool());
                EXPECT_EQ(r["play"]["failures"].GetInt(), 0);
                ASSERT_EQ(r["results"].Size(), 1u);
                EXPECT_EQ(r["results"][0]["stars"].GetInt(), 3);
                break;
            case Then::Restarts:
                // A direct start spends nothing; the restart costs what a replay costs.
                EXPECT_EQ(scenesNamed(r, "PlayScene"), 2);
                EXPECT_EQ(profile["energy"].GetInt(), 14);
                EXPECT_EQ((*song0)["playCount"].GetInt(), 2);
                EXPECT_EQ(resultCount(r), 0u);
                break;
            case Then::Leaves:
                EXPECT_EQ(resultCount(r), 0u);
                EXPECT_FALSE(r["play"]["completed"].GetBool());
                EXPECT_EQ((*song0)["playCount"].GetInt(), 1);
                EXPECT_EQ((*song0)["point"].GetInt(), 0);
                EXPECT_EQ(profile["star"].GetInt(), 0);
                break;
        }
    }
}

// Pixels of the missed tile's red (the cover over the dark tile) in a screenshot.
int redPixels(const std::string& png) {
    auto image = engine::Image::loadPNG(png);
    if (!image || image->empty()) return -1;
    int n = 0;
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) {
            const engine::Color4B c = image->pixel(x, y);
            n += c.r > 170 && c.g < 90 && c.b < 90;
        }
    return n;
}

TEST(InterruptionsRun, AMissedTileStandsInSightRedBeforeTheOffer) {
    TempDir dir("missed-red");
    const std::string script = "wait-scene PlayScene 10\nautoplay on\nwait 6\nscreenshot " + dir.file("playing.png") +
                               "\nautoplay off\nwait-node missed 5\nwait 0.9\nscreenshot " + dir.file("missed.png") +
                               "\nwait-node revive.gem 2\n";
    auto run = runGame(dir, {"--song", "0", "--script", dir.write("s.txt", script)});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(run.hasReport);
    EXPECT_EQ(run.report["play"]["failures"].GetInt(), 1);
    // The score is red too: the tile adds a quarter of the width by at least 100 rows (540 x 960).
    const int before = redPixels(dir.file("playing.png"));
    ASSERT_GE(before, 0);
    EXPECT_GT(redPixels(dir.file("missed.png")), before + 135 * 100);
}

TEST(InterruptionsRun, AMissedLastTileIsAFailureLikeAnyOther) {
    // Nine tiles half a second apart, then the last one 5 s later: the bot is switched off in the
    // gap. Star tiles: the 3rd, the 6th and the last.
    std::string clip = "0-0-0\nT\n";
    for (int i = 0; i < 9; ++i) clip += std::to_string(60 + i) + "-" + std::to_string(30 + 15 * i) + "-5\n";
    clip += "72-300-5\n";
    struct Case {
        const char* name;
        const char* answer;
        bool completed;
        int stars;
    } cases[] = {
        {"the offer closed", "tap-node popup.close\nwait-scene ResultScene 10\nwait 1\n", false, 2},
        {"a gem revive", "tap-node revive.gem\nwait 1\nautoplay on\nwait-scene ResultScene 60\nwait 1\n", true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir("last-tile");
        const std::string script = std::string("wait-scene PlayScene 10\nautoplay on\nwait 8.5\nautoplay off\n") +
                                   "wait-node revive.gem 10\nwait 0.7\n" + c.answer;
        auto run = runGame(dir, {"--clip", dir.write("gap.clip", clip), "--script", dir.write("s.txt", script)});
        ASSERT_RUN_OK(run);
        const auto& r = run.report;
        const auto& play = r["play"];
        EXPECT_EQ(play["failures"].GetInt(), 1);
        EXPECT_EQ(play["completed"].GetBool(), c.completed);
        ASSERT_EQ(r["results"].Size(), 1u);
        const auto& result = r["results"][0];
        EXPECT_EQ(result["stars"].GetInt(), c.stars) << "stars only for the tiles played";
        EXPECT_EQ(result["failed"].GetBool(), !c.completed);
        // The gold rush (and its clapping) only after the song is really finished.
        EXPECT_EQ(r["sounds"].HasMember("clap.mp3"), c.completed);
        if (c.completed) {
            EXPECT_EQ(play["progress"].GetInt(), play["maxProgress"].GetInt());
            EXPECT_GE(result["score"].GetInt(), play["maxProgress"].GetInt() + 100) << "every gold tile played";
        } else {
            EXPECT_EQ(play["progress"].GetInt(), 9);
        }
    }
}

// The wallet in the profile as saved on disk at the end of the run.
int savedWallet(const TempDir& dir) {
    rapidjson::Document saved;
    const std::string text = readFile(dir.file("data/UserProfile.json"));
    saved.Parse(text.c_str(), text.size());
    if (!saved.IsObject() || !saved.HasMember("userProfile")) return -1;
    const auto& p = saved["userProfile"];
    return p["coin"].GetInt() + p["energy"].GetInt() + p["gem"].GetInt();
}

TEST(InterruptionsRun, QuittingKeepsADrawPrizeShownButNotClaimed) {
    // The day's draw spun and stopped on its prize, its claim button not pressed; then the run ends.
    const std::string spin =
        "wait-scene TopScene 10\nwait 1\ntap-node bonus\nwait 0.5\ntap-node bonus_daily_open\n"
        "wait-node daily.action 5\ntap-node daily.action\nwait 7\n";
    struct Case {
        const char* name;
        bool sigterm;
    } cases[] = {{"the script quits", false}, {"SIGTERM", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir("exit-teardown");
        const std::string services = dir.write("services.json", R"({"remoteConfig": {"values": {"isIgnoreTutorial": "true"}}})");
        const std::string stopped = dir.file("stopped.png");
        const std::string script = dir.write("s.txt", spin + "screenshot " + stopped + "\n" + (c.sigterm ? "wait 3000\n" : "quit\n"));
        const std::string report = dir.file("report.json");
        std::string cmd = testsupport::shellQuote(PELLARO_GAME_BINARY) + " --headless --report " +
                          testsupport::shellQuote(report) + " --data-dir " + testsupport::shellQuote(dir.file("data")) +
                          " --services " + testsupport::shellQuote(services) + " --script " +
                          testsupport::shellQuote(script) + " >/dev/null 2>&1";
        if (c.sigterm) {
            cmd = "(" + cmd + ") & pid=$!; for i in $(seq 600); do [ -f " + testsupport::shellQuote(stopped) +
                  " ] && break; sleep 0.05; done; kill -TERM $pid; wait $pid";
        }
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        rapidjson::Document r;
        const std::string text = readFile(report);
        r.Parse(text.c_str(), text.size());
        ASSERT_TRUE(r.IsObject());
        EXPECT_STREQ(r["exit"].GetString(), c.sigterm ? "closed" : "script");
        // The prize was paid with the press: the report (the profile before the teardown) holds
        // it already, a new player's 5 gems and 15 energy and one prize of 1 to 4, and so does
        // the file the run left.
        const auto& p = r["profile"];
        const int wallet = p["coin"].GetInt() + p["energy"].GetInt() + p["gem"].GetInt();
        EXPECT_GE(wallet, 21);
        EXPECT_LE(wallet, 24);
        EXPECT_EQ(savedWallet(dir), wallet);
    }
}

}  // namespace
