// The menus played from outside: scripted headless runs of the game, checked through the run
// report's scenes, profile and sounds, with screenshots kept for a look.
//
// Players who already have stars or coins are made by writing their profile, digest and all,
// with the game's own profile code into the run's data directory before the run.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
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

using testsupport::seedProfile;

GameRun run(const TempDir& dir, const std::string& text) {
    return runGame(dir, {"--script", dir.write("script.txt", text)});
}

std::vector<std::string> scenes(const GameRun& r) {
    std::vector<std::string> out;
    for (const auto& s : r.report["scenes"].GetArray()) out.push_back(s.GetString());
    return out;
}

const rapidjson::Value* song(const GameRun& r, int id) {
    for (const auto& s : r.report["profile"]["songs"].GetArray()) {
        if (s["id"].GetInt() == id) return &s;
    }
    return nullptr;
}

int profileInt(const GameRun& r, const char* key) { return r.report["profile"][key].GetInt(); }

TEST(MenusRun, NewPlayerWelcomeFirstSongResultMenuThenASongForOneEnergyAndTheChart) {
    TempDir dir("menus-first");
    const GameRun r = run(dir, script({
                                   "wait-scene WelcomeScene",
                                   "wait 1",
                                   "screenshot " + dir.file("welcome.png"),
                                   "tap-node welcome_play",
                                   "wait-scene PlayScene",
                                   "autoplay on",
                                   "wait-scene ResultScene 180",
                                   "wait 3",
                                   "screenshot " + dir.file("result.png"),
                                   "tap-node result.home",
                                   "wait-scene TopScene 30",
                                   "wait 1",
                                   "screenshot " + dir.file("home.png"),
                                   "tap-node home_play",
                                   "wait-scene PlayScene",
                                   "wait-scene ResultScene 180",
                                   "wait 3",
                                   "tap-node result.home",
                                   "wait-scene TopScene 30",
                                   "wait 1",
                                   "tap-node music",
                                   "tap-node category_3",
                                   "wait-node play_0",
                                   "screenshot " + dir.file("chart.png"),
                                   "quit",
                               }));
    ASSERT_RUN_OK(r);
    // The welcome song, then a song started from the menu through the ad cover.
    const std::vector<std::string> s = scenes(r);
    auto at = [&s](std::initializer_list<const char*> run) {
        return std::search(s.begin(), s.end(), run.begin(), run.end(),
                           [](const std::string& a, const char* b) { return a == b; }) != s.end();
    };
    ASSERT_GE(s.size(), 2u);
    EXPECT_EQ(s[0], "SplashScene");
    EXPECT_EQ(s[1], "WelcomeScene");  // a new player's first screen after the splash
    EXPECT_TRUE(at({"WelcomeScene", "PlayScene", "SceneAdTransition", "ResultScene", "SceneAdTransition", "TopScene"}))
        << r.output;
    EXPECT_TRUE(at({"TopScene", "SceneAdTransition", "PlayScene"}));
    EXPECT_TRUE(r.report["profile"]["tutorialDone"].GetBool());
    EXPECT_EQ(profileInt(r, "energy"), 14);  // the welcome song was free
    const rapidjson::Value* first = song(r, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ((*first)["playCount"].GetInt(), 2);
    // Both runs played that song, handed to the play scene by value: nothing of the start is left
    // in the profile.
    const rapidjson::Value& results = r.report["results"];
    ASSERT_EQ(results.Size(), 2u);
    for (const auto& result : results.GetArray()) EXPECT_EQ(result["songId"].GetInt(), 0);
    EXPECT_FALSE(r.report["profile"]["keyPairs"].HasMember("songNameToPlayPath"));
}

// One integer from the packaged catalogue: the query's first column with `arg` bound, or -1.
int catalogueInt(const char* query, int arg) {
    sqlite3* db = nullptr;
    int value = -1;
    const std::string path = std::string(PELLARO_RESOURCES_DIR) + "/db/db.db";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, query, -1, &stmt, nullptr) == SQLITE_OK) {
            if (sqlite3_bind_parameter_count(stmt) > 0) sqlite3_bind_int(stmt, 1, arg);
            if (sqlite3_step(stmt) == SQLITE_ROW) value = sqlite3_column_int(stmt, 0);
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return value;
}

// The id of the song at a place of the level list.
int songAtPlace(int place) { return catalogueInt("SELECT id FROM music WHERE place = ?", place); }
int catalogueSongCount() { return catalogueInt("SELECT count(*) FROM music", 0); }

TEST(MenusRun, MusicTabCategoriesSingerPageUnlocksAndFavourites) {
    TempDir dir("menus-music");
    // Prices go with places: the song at place 1 costs 19 coins by default, place 2 two stars and
    // place 3 three.
    const std::string first = std::to_string(songAtPlace(1)), second = std::to_string(songAtPlace(2)),
                      third = std::to_string(songAtPlace(3));
    ASSERT_NE(first, "-1");
    seedProfile(dir, [](UserProfile& p) {
        p.setTutorialDone();
        p.addCoin(19);
        p.addStar(2);
    });
    const GameRun r = run(dir, script({
                                   "wait-scene TopScene",
                                   "wait 1",
                                   "tap-node music",
                                   "wait 0.3",
                                   "screenshot " + dir.file("levels.png"),
                                   "tap-node category_1",
                                   "screenshot " + dir.file("singers.png"),
                                   "tap-node expand_0",
                                   "wait 0.5",
                                   "screenshot " + dir.file("singer_page.png"),
                                   "tap-node back_0",
                                   "wait 0.5",
                                   "wait-node expand_0",
                                   "tap-node category_2",
                                   "tap-node category_3",
                                   "tap-node category_0",
                                   // Not enough coins for the second song: the shop opens on its
                                   // coins page, where a gem buys the first pack.
                                   "tap-node unlock_coin_" + second,
                                   "wait-node shop.buy1 5",
                                   "wait 0.5",
                                   "screenshot " + dir.file("coin_shop.png"),
                                   "tap-node shop.buy1",
                                   "wait 0.5",
                                   "tap-node shop.close",
                                   "wait 0.5",
                                   // Not enough stars for the third: the message, nothing spent.
                                   "tap-node unlock_star_" + third,
                                   "wait-node popup.close",
                                   "wait 0.5",
                                   "screenshot " + dir.file("star_message.png"),
                                   "tap-node popup.close",
                                   "tap-node unlock_star_" + second,
                                   "tap-node unlock_coin_" + first,
                                   "wait-node play_" + first,
                                   "tap-node favorite_" + first,
                                   "screenshot " + dir.file("unlocked.png"),
                                   "tap-node category_2",
                                   "wait-node play_" + first,
                                   "screenshot " + dir.file("favourites.png"),
                                   "quit",
                               }));
    ASSERT_RUN_OK(r);
    EXPECT_EQ(profileInt(r, "coin"), 5);  // 19 + the pack's 5 - song 1's 19
    EXPECT_EQ(profileInt(r, "gem"), 4);
    EXPECT_EQ(profileInt(r, "star"), 0);
    struct Want {
        int id;
        bool unlocked, favorite;
    } wants[] = {{songAtPlace(1), true, true}, {songAtPlace(2), true, false}, {songAtPlace(3), false, false}};
    for (const Want& w : wants) {
        SCOPED_TRACE(w.id);
        const rapidjson::Value* s = song(r, w.id);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ((*s)["unlocked"].GetBool(), w.unlocked);
        EXPECT_EQ((*s)["favorite"].GetBool(), w.favorite);
    }
    EXPECT_EQ(r.report["sounds"]["reward_4.mp3"].GetInt(), 2);
    EXPECT_EQ(r.report["sounds"]["favo.mp3"].GetInt(), 1);
    EXPECT_EQ(r.report["sounds"]["sfx_coin.mp3"].GetInt(), 1);
}

TEST(MenusRun, PreviewsPlayOneAtATimeTwoSecondsAfterThePress) {
    // The second row of the list: the song at place 1, unlocked.
    const int second = songAtPlace(1);
    ASSERT_NE(second, -1);
    const std::string demoSecond = "tap-node demo_" + std::to_string(second);
    struct Case {
        const char* name;
        std::vector<std::string> steps;
        bool notesHeard;
    } cases[] = {
        {"silent for the first 2 s", {"tap-node demo_0", "wait 1.9"}, false},
        {"heard after 2 s", {"tap-node demo_0", "wait 2.3"}, true},
        {"a second preview stops the first before it sounds",
         {"tap-node demo_0", "wait 1", demoSecond, "wait 1.5"},
         false},
        {"pressing it again stops it", {"tap-node demo_0", "wait 1", "tap-node demo_0", "wait 2"}, false},
        {"a tab switch stops it", {"tap-node demo_0", "wait 1", "tap-node home", "wait 2"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir("menus-preview");
        seedProfile(dir, [second](UserProfile& p) {
            p.setTutorialDone();
            p.unlock(second);
        });
        std::string text = script({"wait-scene TopScene", "wait 1", "tap-node music", "wait 0.3"});
        for (const auto& s : c.steps) text += s + "\n";
        text += "quit\n";
        const GameRun r = run(dir, text);
        ASSERT_RUN_OK(r);
        EXPECT_EQ(r.report["notesPlayed"].GetInt() > 0, c.notesHeard) << r.report["notesPlayed"].GetInt();
    }
}

TEST(MenusRun, HomeVideosGiveAGemAndPlayTheMusicBoxSongWithoutEnergy) {
    TempDir dir("menus-videos");
    // Every song unlocked but 5: the day's music box holds song 5 alone.
    const int songs = catalogueSongCount();
    ASSERT_GT(songs, 5);
    seedProfile(dir, [songs](UserProfile& p) {
        p.setTutorialDone();
        for (int id = 0; id < songs; ++id) {
            if (id != 5) p.unlock(id);
        }
    });
    const GameRun r = run(dir, script({
                                   "wait-scene TopScene",
                                   "wait 2",
                                   "screenshot " + dir.file("home_box.png"),
                                   "tap-node home_gems",
                                   "wait 8",
                                   // Drag the list up: the box row's button is below the fold.
                                   "down 1 540 600",
                                   "wait 0.05",
                                   "move 1 540 700",
                                   "wait 0.05",
                                   "move 1 540 900",
                                   "wait 0.05",
                                   "move 1 540 1000",
                                   "wait 0.05",
                                   "up 1 540 1000",
                                   "wait 1",
                                   "tap-node home_box_5",
                                   "wait-scene PlayScene 15",
                                   "quit",
                               }));
    ASSERT_RUN_OK(r);
    EXPECT_EQ(r.report["ads"]["videosRewarded"].GetInt(), 2);
    EXPECT_EQ(profileInt(r, "gem"), 6);
    EXPECT_EQ(profileInt(r, "energy"), 15);
    EXPECT_EQ(r.report["sounds"]["sfx_gem.mp3"].GetInt(), 1);
    const rapidjson::Value* box = song(r, 5);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ((*box)["playCount"].GetInt(), 1);
    EXPECT_FALSE((*box)["unlocked"].GetBool());
    EXPECT_EQ(scenes(r).back(), "PlayScene");
}

TEST(MenusRun, CoinPriceFetchedFromRemoteConfiguration) {
    TempDir dir("menus-price");
    // "unlock_price1" is the price of the song at place 1.
    const int id = songAtPlace(1);
    ASSERT_NE(id, -1);
    seedProfile(dir, [](UserProfile& p) {
        p.setTutorialDone();
        p.addCoin(7);
    });
    const std::string services = dir.write("services.json", R"({"remoteConfig": {"values": {"unlock_price1": 7}}})");
    const GameRun r = runGame(dir, {"--services", services, "--script",
                                    dir.write("script.txt", script({
                                                                "wait-scene TopScene",
                                                                "wait 1",
                                                                "tap-node music",
                                                                "tap-node unlock_coin_" + std::to_string(id),
                                                                "wait-node play_" + std::to_string(id),
                                                                "quit",
                                                            }))});
    ASSERT_RUN_OK(r);
    EXPECT_EQ(profileInt(r, "coin"), 0);
    const rapidjson::Value* s = song(r, id);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE((*s)["unlocked"].GetBool());
}

}  // namespace
