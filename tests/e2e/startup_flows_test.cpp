// The start-up and the menus around the wallet, played from outside: headless scripted runs of the
// game, checked through their run reports. The age gate, the consent form over several starts, a
// failed first fetch, the shop, the daily lucky draw and the language menu. Screenshots are kept
// under <build>/screenshots/startup for a look.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/game_run.h"

namespace {

using testsupport::GameRun;
using testsupport::runGame;
using testsupport::TempDir;

// Each command ends in a newline, the last one too, so more commands can be appended to the
// result, as the daily draw's test does with its quit.
std::string lines(std::initializer_list<std::string> commands) {
    std::string s;
    for (const auto& c : commands) s += c + "\n";
    return s;
}

// Called while a script is being put together, so the directory exists before the game saves into
// it. It lies outside the TempDir, and a later run of the tests writes the same names again.
std::string shot(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(PELLARO_BINARY_DIR) / "screenshots" / "startup";
    std::filesystem::create_directories(dir);
    return (dir / (name + ".png")).string();
}

// A run with a services file; the data directory is the TempDir's unless `dataDir` names one.
GameRun start(const TempDir& dir, const std::string& tag, const std::string& services, const std::string& script,
              const std::string& dataDir = "") {
    // The tag names both input files, so several starts in one TempDir each keep their own. The
    // seed is the same for all of them.
    std::vector<std::string> args = {"--services", dir.write(tag + ".json", services), "--script",
                                     dir.write(tag + ".txt", script), "--seed", "7"};
    if (!dataDir.empty()) {
        args.push_back("--data-dir");
        args.push_back(dataDir);
    }
    return runGame(dir, args);
}

// Scenes in the order they were entered, with repeats kept, so a scene that is left and entered
// again appears twice.
std::vector<std::string> scenes(const GameRun& r) {
    std::vector<std::string> out;
    for (const auto& s : r.report["scenes"].GetArray()) out.push_back(s.GetString());
    return out;
}

// Only for members the profile is sure to have, since rapidjson asserts when a missing one is
// indexed; plays() below checks first, because a sound may be absent.
int profileInt(const GameRun& r, const char* key) { return r.report["profile"][key].GetInt(); }

int plays(const GameRun& r, const char* sound) {
    const auto& sounds = r.report["sounds"];
    return sounds.HasMember(sound) ? sounds[sound].GetInt() : 0;
}

// A macro rather than a function, because a failed ASSERT returns from the function it stands in:
// here that ends the test itself. The report is read only after hasReport, and "script" as the
// exit tells a finished script from a closed window.
#define ASSERT_SCRIPT_DONE(r)                                       \
    ASSERT_EQ((r).exitCode, 0) << (r).output;                      \
    ASSERT_TRUE((r).hasReport) << (r).output;                      \
    ASSERT_STREQ((r).report["exit"].GetString(), "script") << (r).output

// A new player's wallet.
constexpr int kGems = 5, kEnergy = 15;

// Straight to the main menu, so the runs below start where the wallet is.
constexpr const char* kToMenu = R"({"remoteConfig": {"values": {"isIgnoreTutorial": "true"}}})";

// The age is entered digit by digit: tapping 1 and then 2 makes 12, which is checked as a number
// in the startup report and as text among the profile's key pairs.
TEST(StartupRun, AgeGateForANewPlayerPutsTheAgeIntoTheProfileAndTheAdRequests) {
    TempDir dir("startup-age");
    const GameRun r = start(dir, "age", R"({"remoteConfig": {"values": {"ENTER_AGE": true}}})",
                            lines({"wait-scene SceneEnterAge 10", "tap-node age.1", "tap-node age.2",
                                   "screenshot " + shot("age_gate"), "tap-node age.ok", "wait-scene WelcomeScene 10",
                                   "quit"}));
    ASSERT_SCRIPT_DONE(r);
    // The splash appears twice because the age gate hands back to it, and it then goes on to the
    // welcome scene.
    EXPECT_EQ(scenes(r), (std::vector<std::string>{"SplashScene", "SceneEnterAge", "SplashScene", "WelcomeScene"}));
    const auto& s = r.report["startup"];
    EXPECT_EQ(s["age"].GetInt(), 12);
    EXPECT_STREQ(r.report["profile"]["keyPairs"]["age"].GetString(), "12");
    // Asserted before indexing, since a report without the member would stop the test program
    // inside rapidjson instead of failing this one test.
    ASSERT_TRUE(s.HasMember("adRequestBirthday"));
    EXPECT_EQ(s["adRequestBirthday"][0].GetInt(), 2007);

    // Back again with an age stored: no gate.
    const GameRun again = start(dir, "age2", R"({"remoteConfig": {"values": {"ENTER_AGE": true}}})",
                                lines({"wait-scene WelcomeScene 10", "quit"}), dir.file("data"));
    // This start names the first one's data directory, so the gate is still switched on in the
    // services file and only the stored age can keep it away.
    ASSERT_SCRIPT_DONE(again);
    EXPECT_EQ(again.report["startup"]["ageGates"].GetInt(), 0);
}

// All the starts use the same services file and data directory, so the form would be due each time
// if the first answer were not kept. The answer is given by the script's tap on the form.
TEST(StartupRun, AnEeaPlayerSeesTheConsentFormOnTheFirstStartOnly) {
    TempDir dir("startup-consent");
    const std::string services = R"({"consent": {"eeaUser": true, "formAnswer": "player"}})";
    const std::string data = dir.file("data");
    const GameRun first = start(dir, "first", services,
                                lines({"wait-node consent.form 10", "screenshot " + shot("consent_form"),
                                       "tap-node consent.nonPersonalized", "wait-scene WelcomeScene 10", "quit"}),
                                data);
    ASSERT_SCRIPT_DONE(first);
    EXPECT_EQ(first.report["startup"]["consentForms"].GetInt(), 1);
    EXPECT_EQ(first.report["host"]["consent"]["formsShown"].GetInt(), 1);

    // The third start shows that the second, which asked nothing, also left the stored answer in
    // place.
    for (const char* tag : {"second", "third"}) {
        SCOPED_TRACE(tag);
        const GameRun later = start(dir, tag, services, lines({"wait-scene WelcomeScene 10", "wait 1", "quit"}), data);
        ASSERT_SCRIPT_DONE(later);
        // Shows that the start read a stored profile, so the zero counts below belong to a
        // returning player and not to a new one.
        EXPECT_TRUE(later.report["profile"]["loaded"].GetBool());
        EXPECT_EQ(later.report["startup"]["consentForms"].GetInt(), 0);
        EXPECT_EQ(later.report["host"]["consent"]["formsShown"].GetInt(), 0);
    }
}

TEST(StartupRun, AFailedFirstFetchOffersARetryAndTheGameGoesOn) {
    TempDir dir("startup-fetch");
    const GameRun r = start(dir, "fetch", R"({"remoteConfig": {"fetch": ["invalid", "ok"]}})",
                            lines({"wait-node splash.retry 10", "wait 4", "screenshot " + shot("no_internet"),
                                   "tap-node splash.retry", "wait-scene WelcomeScene 10", "quit"}));
    ASSERT_SCRIPT_DONE(r);
    const auto& s = r.report["startup"];
    // The list in the services file answers the fetches in turn: the first is invalid, the tap on
    // retry makes the second, and that one succeeds. Hence one failure out of two fetches.
    EXPECT_EQ(s["failedFetches"].GetInt(), 1);
    EXPECT_EQ(s["fetches"].GetInt(), 2);
    EXPECT_TRUE(s["adsStarted"].GetBool());
    EXPECT_STREQ(s["next"].GetString(), "WelcomeScene");

    // Without a fetch that gets through the game stays on the splash.
    const GameRun stuck = start(dir, "stuck", R"({"remoteConfig": {"fetch": "invalid"}})",
                                lines({"wait-scene WelcomeScene 8"}));
    // The script's only step waits for a scene that does not come. After 8 seconds it fails, which
    // ends the run with exit code 3, and the report is still there to be read.
    EXPECT_EQ(stuck.exitCode, 3) << stuck.output;
    EXPECT_EQ(scenes(stuck), std::vector<std::string>{"SplashScene"});
    EXPECT_FALSE(stuck.report["startup"]["adsStarted"].GetBool());
}

// The steps depend on one another through the gems: five at the start, four after the energy,
// three after the coins. Three are too few for the second coin pack, so its tap brings up a popup,
// and the popup's action leads to the gem page with the video.
TEST(StartupRun, TheShopSellsEnergyAndCoinsForGemsAndGemsForAVideo) {
    TempDir dir("startup-shop");
    const GameRun r = start(dir, "shop", kToMenu,
                            lines({"wait-scene TopScene 10", "wait 1",
                                   // energy for one gem
                                   "tap-node topmenu.energy", "wait-node shop.buy1 5", "wait 0.3",
                                   "screenshot " + shot("shop_energy"), "tap-node shop.buy1", "wait 0.5",
                                   "tap-node shop.close", "wait 0.3",
                                   // coins for one gem, then a pack the gems left cannot pay
                                   "tap-node topmenu.coin", "wait-node shop.buy1 5", "wait 0.3", "tap-node shop.buy1",
                                   "wait 0.5", "tap-node shop.buy2", "wait-node popup.action 5", "wait 0.5",
                                   "screenshot " + shot("shop_too_few_gems"), "tap-node popup.action",
                                   "wait-node shop.video 5", "wait 0.3",
                                   "screenshot " + shot("shop_gems"),
                                   // a gem for a video watched to the end
                                   "tap-node shop.video", "wait-node admob.video 5", "wait 6",
                                   "screenshot " + shot("shop_after_video"), "quit"}));
    ASSERT_SCRIPT_DONE(r);
    EXPECT_EQ(profileInt(r, "energy"), kEnergy + 1);
    EXPECT_EQ(profileInt(r, "coin"), 5);
    // Two gems spent and one earned: 5 - 2 + 1 = 4. The pack that could not be paid took nothing.
    EXPECT_EQ(profileInt(r, "gem"), kGems - 2 + 1);
    EXPECT_EQ(r.report["ads"]["videosRewarded"].GetInt(), 1);
    EXPECT_EQ(plays(r, "sfx_energy.mp3"), 1);
    // Exactly one, although two coin packs were tapped: the refused one must not sound like a
    // purchase.
    EXPECT_EQ(plays(r, "sfx_coin.mp3"), 1);
    EXPECT_EQ(plays(r, "sfx_gem.mp3"), 1);
}

// The same button is tapped twice, first to start the spin and again once it has stopped. The
// waits of 2 and 4.5 seconds between the taps cover the spinning, so shortening them would tap too
// early.
TEST(StartupRun, TheDailyDrawPaysOnePrizeAndCannotBeOpenedAgainToday) {
    TempDir dir("startup-daily");
    const std::string spin = lines({"wait-scene TopScene 10", "wait 1", "tap-node bonus", "wait 0.5",
                                    "tap-node bonus_daily_open", "wait-node daily.action 5",
                                    "screenshot " + shot("daily_ready"), "tap-node daily.action", "wait 2",
                                    "screenshot " + shot("daily_spinning"), "wait 4.5",
                                    "screenshot " + shot("daily_stopped"), "tap-node daily.action", "wait 1",
                                    "tap-node daily.close", "wait 0.5", "screenshot " + shot("daily_countdown")});
    const GameRun r = start(dir, "daily", kToMenu, spin + "quit\n");
    ASSERT_SCRIPT_DONE(r);
    // Exactly one of the wallet's counts grew, by one of the board's amounts.
    const int energy = profileInt(r, "energy") - kEnergy;
    // Nothing is subtracted here because a new player starts with no coins.
    const int coins = profileInt(r, "coin");
    const int gems = profileInt(r, "gem") - kGems;
    // Each comparison counts as 0 or 1, so three coins won give 0 + 1 + 0 = 1. Two prizes at once
    // would give 2, and no prize 0.
    EXPECT_EQ((energy > 0) + (coins > 0) + (gems > 0), 1) << energy << " " << coins << " " << gems;
    // The sum above ignores a count that went down; these three checks also reject negative
    // values.
    EXPECT_TRUE(energy == 0 || energy == 1 || energy == 2) << energy;
    EXPECT_TRUE(coins == 0 || (coins >= 1 && coins <= 4)) << coins;
    EXPECT_TRUE(gems == 0 || gems == 1 || gems == 2) << gems;
    EXPECT_EQ(plays(r, "reward_4.mp3"), 1);
    EXPECT_EQ(plays(r, "SpinStop2.mp3"), 1);

    // The same day, the button counts down and the draw does not open.
    const GameRun later = start(dir, "later", kToMenu,
                                lines({"wait-scene TopScene 10", "wait 1", "tap-node bonus", "wait 0.5",
                                       "screenshot " + shot("daily_next_start"), "tap-node bonus_daily_open",
                                       "wait-node daily.action 2"}),
                                dir.file("data"));
    EXPECT_EQ(later.exitCode, 3) << later.output;
    // Exit code 3 only says that some step failed. The failed line must name daily.action, or a
    // missing bonus tab would pass for a draw that stays shut.
    EXPECT_NE(std::string(later.report["failedLine"].GetString()).find("daily.action"), std::string::npos);
    EXPECT_EQ(plays(later, "reward_4.mp3"), 0);
}

// The shop is opened over the settings tab, so once it is closed the language button can be tapped
// without choosing the tab again.
TEST(StartupRun, JapaneseForEveryMenuTextAndBackToEnglish) {
    TempDir dir("startup-language");
    const GameRun r = start(dir, "language", kToMenu,
                            lines({"wait-scene TopScene 10", "wait 1", "tap-node setting", "wait 0.5",
                                   "tap-node settings_language", "wait-node language.jp 5", "wait 0.3",
                                   "screenshot " + shot("language_menu"), "tap-node language.jp", "tap-node language.back",
                                   "wait-scene SceneAdTransition 5", "wait-scene TopScene 10", "wait 1",
                                   "screenshot " + shot("ja_home"), "tap-node music", "wait 0.6",
                                   "screenshot " + shot("ja_music"), "tap-node bonus", "wait 0.6",
                                   "screenshot " + shot("ja_bonus"), "tap-node setting", "wait 0.6",
                                   "screenshot " + shot("ja_settings"), "tap-node topmenu.gem", "wait 0.6",
                                   "screenshot " + shot("ja_shop"), "tap-node shop.close", "wait 0.3",
                                   "tap-node settings_language", "wait-node language.en 5", "wait 0.3",
                                   "tap-node language.en", "tap-node language.back", "wait-scene SceneAdTransition 5",
                                   "wait-scene TopScene 10", "wait 1", "tap-node setting", "wait 0.6",
                                   "screenshot " + shot("en_settings"), "quit"}));
    ASSERT_SCRIPT_DONE(r);
    EXPECT_EQ(profileInt(r, "language"), 0);
    const std::vector<std::string> seen = scenes(r);
    // Each change of language leaves the menu through SceneAdTransition and enters a new TopScene,
    // so two changes add two such pairs after the first menu.
    EXPECT_EQ(seen, (std::vector<std::string>{"SplashScene", "TopScene", "SceneAdTransition", "TopScene",
                                              "SceneAdTransition", "TopScene"}));

    // The choice stays for the next start.
    const GameRun japanese = start(dir, "to-ja", kToMenu,
                                   lines({"wait-scene TopScene 10", "wait 1", "tap-node setting", "wait 0.5",
                                          "tap-node settings_language", "wait-node language.jp 5", "wait 0.3",
                                          "tap-node language.jp", "tap-node language.back", "wait-scene TopScene 10",
                                          "quit"}),
                                   dir.file("data"));
    ASSERT_SCRIPT_DONE(japanese);
    // This start touches no menu, so the language checked below can only come from the profile
    // that the start before it saved.
    const GameRun next = start(dir, "next", kToMenu, lines({"wait-scene TopScene 10", "quit"}), dir.file("data"));
    ASSERT_SCRIPT_DONE(next);
    EXPECT_EQ(profileInt(next, "language"), 9);
}

}  // namespace
