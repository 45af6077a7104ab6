// The desktop test ads end to end: the game run headless with a script that shows an
// interstitial and rewarded videos, checked through the run report's "ads" member and the
// screenshots of the overlays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/image.h"
#include "support/game_run.h"

namespace {

using testsupport::GameRun;
using testsupport::TempDir;

// The test ad's white card in the picture: a blank spot left of its texts, above its middle.
bool showsTheAdCard(const std::string& png) {
    auto image = engine::Image::loadPNG(png);
    if (!image || image->empty()) return false;
    const engine::Color4B c = image->pixel(image->width * 15 / 100, image->height * 45 / 100);
    return c.r > 240 && c.g > 240 && c.b > 240;
}

int adsCount(const GameRun& run, const char* member) {
    if (!run.hasReport || !run.report.HasMember("ads")) return -1;
    const auto& ads = run.report["ads"];
    return ads.HasMember(member) ? ads[member].GetInt() : -1;
}

TEST(ServicesE2E, TheTestInterstitialAndAWatchedVideoShowAsOverlaysAndCount) {
    TempDir dir("services-ads");
    std::string script = dir.write("ads.txt",
                                   "wait 2\n"
                                   "ad interstitial\n"
                                   "wait-node admob.interstitial 2\n"
                                   // A screenshot shows the last frame drawn: let one draw the ad.
                                   "wait 0.1\n"
                                   "screenshot " + dir.file("interstitial.png") + "\n"
                                   "wait 2.5\n"
                                   "ad video\n"
                                   "wait-node admob.video 2\n"
                                   "wait 1\n"
                                   "screenshot " + dir.file("video.png") + "\n"
                                   "wait 5\n"
                                   "quit\n");
    GameRun run = testsupport::runGame(dir, {"--script", script});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(run.hasReport) << run.output;
    EXPECT_EQ(adsCount(run, "interstitialsShown"), 1);
    EXPECT_EQ(adsCount(run, "videosShown"), 1);
    EXPECT_EQ(adsCount(run, "videosRewarded"), 1);
    EXPECT_TRUE(showsTheAdCard(dir.file("interstitial.png")));
    EXPECT_TRUE(showsTheAdCard(dir.file("video.png")));
}

TEST(ServicesE2E, AVideoClosedEarlyDoesNotReward) {
    TempDir dir("services-video-closed");
    std::string script = dir.write("ads.txt",
                                   "wait 2\n"
                                   "ad video\n"
                                   "wait-node admob.video 2\n"
                                   "wait 1\n"
                                   "tap-node admob.close\n"
                                   "wait 1\n"
                                   "quit\n");
    GameRun run = testsupport::runGame(dir, {"--script", script});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(adsCount(run, "videosShown"), 1);
    EXPECT_EQ(adsCount(run, "videosRewarded"), 0);
}

TEST(ServicesE2E, TheServicesFileDecidesFillAndTheRemoteNetworkList) {
    struct Case {
        const char* name;
        const char* services;
        const char* shownNode;  // the overlay the interstitial appears in; "" when none fills
        bool directStart = false;  // a --song start, which runs the services without the splash
    } cases[] = {
        {"no fill anywhere",
         R"({"ads": {"admob": {"interstitial": {"fill": false}}, "videoNetwork": {"fill": false}}})", ""},
        {"the rewarded-video network first", R"({"remoteConfig": {"values": {"AD_NETWORKS": "UA"}}})", "ad.screen"},
        // The splash waits behind its no-internet message until a fetch succeeds: no ads yet.
        {"an invalid fetch holds the splash before the ads", R"({"remoteConfig": {"fetch": "invalid"}})", ""},
        {"an invalid fetch starts a direct start's ads on the defaults", R"({"remoteConfig": {"fetch": "invalid"}})",
         "admob.interstitial", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir("services-file");
        std::string services = dir.write("services.json", c.services);
        std::string script = dir.write("ads.txt", std::string("wait 2\nad interstitial\n") +
                                                      (*c.shownNode ? std::string("wait-node ") + c.shownNode + " 2\n"
                                                                    : std::string()) +
                                                      "quit\n");
        std::vector<std::string> args = {"--services", services, "--script", script};
        if (c.directStart) args.insert(args.end(), {"--song", "0"});
        GameRun run = testsupport::runGame(dir, args);
        ASSERT_TRUE(run.hasReport) << run.output;
        if (*c.shownNode) {
            EXPECT_EQ(run.exitCode, 0) << run.output;
            EXPECT_EQ(adsCount(run, "interstitialsShown"), 1);
        } else {
            // Nothing to show: the script's "ad" step fails the run.
            EXPECT_EQ(run.exitCode, 3) << run.output;
            EXPECT_EQ(adsCount(run, "interstitialsShown"), 0);
        }
    }
}

}  // namespace
