// The game in a real window on an X server (Xvfb), driven by real input through xdotool: the
// window's title, and a song played from the main menu (a click into the window made wider, so
// letterboxed) with the lane keys, failed, given up with Escape, then back home and out with
// Escape and the quit question's Quit. The run's script only waits and
// takes screenshots: each screenshot file tells the driver that the next screen is up.
// Skipped where xvfb-run or xdotool is missing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/game_run.h"

namespace {

using testsupport::shellQuote;
using testsupport::TempDir;

bool haveTool(const char* name) {
    std::string cmd = "command -v ";
    cmd += name;
    cmd += " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

// Runs `driver` (a bash script, given the game binary and the run directory) under a fresh Xvfb
// server; returns its output.
std::string underXvfb(const TempDir& dir, const std::string& driver) {
    const std::string path = dir.write("driver.sh", driver);
    // In sanitizer builds the leak check looks away: the display driver keeps allocations of its
    // own past the window's end, which it cannot tell from ours (the headless runs keep it).
    std::string cmd = "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" ";
    cmd += "timeout 90 xvfb-run -a -s '-screen 0 1280x1024x24' bash ";
    cmd += shellQuote(path);
    cmd += ' ';
    cmd += shellQuote(PELLARO_GAME_BINARY);
    cmd += ' ';
    cmd += shellQuote(dir.path.string());
    cmd += " 2>&1";
    std::string out;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The window, the pointer and the keys, shared by the drivers: `start ARGS...` launches the game
// in a 540 x 960 window and finds the window by its name; `click X Y` presses the left button at
// window pixels; `press KEY` types a key into the focused window; `await FILE SECONDS` waits for
// the run to write a file (false when the game ended or the time ran out).
const char* kDriverPrelude = R"sh(set -u
game="$1"; dir="$2"
start() {
  "$game" --window 540x960 --data-dir "$dir/data" --report "$dir/report.json" "$@" >"$dir/game.log" 2>&1 &
  pid=$!
  win=""
  for _ in $(seq 1 100); do
    win=$(xdotool search --name '^pellaro piano$' 2>/dev/null | head -1)
    [ -n "$win" ] && break
    sleep 0.1
  done
  [ -n "$win" ] || { echo "no window"; kill "$pid"; exit 1; }
  echo "title: $(xdotool getwindowname "$win")"
  echo "geometry: $(xdotool getwindowgeometry "$win" | sed -n 's/.*Geometry: //p')"
  xdotool windowfocus "$win"
}
click() { xdotool mousemove --window "$win" "$1" "$2" click 1; }
press() { xdotool key --clearmodifiers "$1"; }
await() {
  for _ in $(seq 1 $(( $2 * 10 ))); do
    [ -f "$1" ] && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
finish() {
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill "$pid" 2>/dev/null
  wait "$pid"; echo "game exit: $?"
}
)sh";

class WindowRun : public ::testing::Test {
protected:
    void SetUp() override {
        if (!haveTool("xvfb-run") || !haveTool("xdotool")) GTEST_SKIP() << "needs xvfb-run and xdotool";
    }
};

TEST_F(WindowRun, WindowIsTitledWithTheGamesNameAndEndsClosedWhenTheSessionEndsIt) {
    TempDir dir("window-title");
    std::string driver = kDriverPrelude;
    // SIGTERM is what a desktop session sends on logging out: the run ends as a closed window.
    driver += "start --quit-after 30\nsleep 2\nkill -TERM \"$pid\"\nfinish\n";
    const std::string out = underXvfb(dir, driver);
    EXPECT_NE(out.find("title: pellaro piano\n"), std::string::npos) << out;
    EXPECT_NE(out.find("geometry: 540x960"), std::string::npos) << out;
    EXPECT_NE(out.find("game exit: 0"), std::string::npos) << out << readFile(dir.file("game.log"));
    rapidjson::Document report;
    const std::string text = readFile(dir.file("report.json"));
    report.Parse(text.c_str(), text.size());
    ASSERT_TRUE(report.IsObject()) << "no run report";
    EXPECT_STREQ(report["exit"].GetString(), "closed");
}

TEST_F(WindowRun, ClicksAndKeysPlayASongToTheResultAndEscapeQuits) {
    TempDir dir("window-play");
    // A player who has seen the tutorial's offer skipped: the splash leads to the main menu.
    dir.write("services.json", R"({"remoteConfig": {"values": {"isIgnoreTutorial": "true"}}})");
    const std::string shot = dir.path.string() + "/";
    dir.write("run.script",
              "wait-scene TopScene 20\nwait 1\nscreenshot " + shot + "1-menu.png\n"
              "wait-scene PlayScene 20\nwait 1.5\nscreenshot " + shot + "2-play.png\n"
              "wait-node revive.gem 30\nwait 0.5\nscreenshot " + shot + "3-revive.png\n"
              "wait-scene ResultScene 20\nwait 1.5\nscreenshot " + shot + "4-result.png\n"
              "wait-scene TopScene 20\nwait 1\nscreenshot " + shot + "5-menu.png\n"
              "wait-node quitQuestion 20\nwait 0.6\nscreenshot " + shot + "6-quit.png\n"
              "wait 30\n");
    std::string driver = kDriverPrelude;
    driver += R"sh(start --services "$dir/services.json" --script "$dir/run.script" --quit-after 80
await "$dir/1-menu.png" 25 || { echo "no menu"; finish; exit 0; }
# Twice as wide: the picture keeps its aspect in the middle, bars left and right, and the
# play button is where the picture put it.
xdotool windowsize "$win" 1080 960
sleep 1
click 540 542                       # the home tab's play button
await "$dir/2-play.png" 20 || { echo "no play scene"; finish; exit 0; }
# The lanes in turn: one key starts the song on its first tile, a later one taps an empty lane.
for round in 1 2 3; do
  for k in d f j k; do press "$k"; sleep 0.3; done
  [ -f "$dir/3-revive.png" ] && break
done
await "$dir/3-revive.png" 10 || { echo "no revive offer"; finish; exit 0; }
press Escape                        # give up the run
await "$dir/4-result.png" 20 || { echo "no result screen"; finish; exit 0; }
press F11; sleep 0.5; press F11; sleep 0.5
press Escape                        # home
await "$dir/5-menu.png" 20 || { echo "no way home"; finish; exit 0; }
press Escape                        # the quit question
await "$dir/6-quit.png" 20 || { echo "no quit question"; finish; exit 0; }
click 540 567                       # its Quit button, in the middle of the letterboxed picture
finish
)sh";
    const std::string out = underXvfb(dir, driver);
    SCOPED_TRACE(out + readFile(dir.file("game.log")));
    EXPECT_NE(out.find("title: pellaro piano\n"), std::string::npos);
    EXPECT_NE(out.find("game exit: 0"), std::string::npos);

    rapidjson::Document report;
    const std::string text = readFile(dir.file("report.json"));
    report.Parse(text.c_str(), text.size());
    ASSERT_TRUE(report.IsObject()) << "no run report";
    EXPECT_STREQ(report["exit"].GetString(), "closed") << "Escape on the home tab ends the run";
    std::string scenes;
    for (const auto& s : report["scenes"].GetArray()) scenes += std::string(s.GetString()) + " ";
    for (const char* scene : {"TopScene", "PlayScene", "ResultScene"})
        EXPECT_NE(scenes.find(scene), std::string::npos) << scene << " in " << scenes;
    ASSERT_TRUE(report.HasMember("play"));
    EXPECT_GE(report["play"]["failures"].GetInt(), 1) << "a tap on an empty lane fails the run";
    EXPECT_GE(report["play"]["progress"].GetInt(), 1) << "a lane key played the first tile";

    // What the player had when the window went is what is on disk.
    rapidjson::Document saved;
    const std::string file = readFile(dir.file("data/UserProfile.json"));
    saved.Parse(file.c_str(), file.size());
    ASSERT_TRUE(saved.IsObject()) << "no saved profile";
    ASSERT_TRUE(report["profile"].HasMember("coin"));
    EXPECT_EQ(saved["userProfile"]["coin"].GetInt(), report["profile"]["coin"].GetInt());
    EXPECT_EQ(saved["userProfile"]["energy"].GetInt(), report["profile"]["energy"].GetInt());
    EXPECT_EQ(saved["userProfile"]["energy"].GetInt(), 14) << "one song started from the menu";
}

}  // namespace

namespace {

// A run played in a window with the lane keys (real key presses, frames as long as the display
// makes them) and given up at the offer, then watched headless: the same decisions.
TEST_F(WindowRun, ARunPlayedWithKeysIsDecidedTheSameWhenWatchedHeadless) {
    TempDir dir("window-replay");
    const std::string shot = dir.path.string() + "/";
    dir.write("run.script", "wait-scene PlayScene 20\nwait 1\nscreenshot " + shot + "1-play.png\n"
                            "wait-node revive.gem 30\nwait 0.5\nscreenshot " + shot + "2-revive.png\n"
                            "wait-scene ResultScene 20\nwait 1\nscreenshot " + shot + "3-result.png\nwait 30\n");
    std::string driver = kDriverPrelude;
    driver += R"sh(start --song 0 --script "$dir/run.script" --quit-after 80
await "$dir/1-play.png" 25 || { echo "no play scene"; finish; exit 0; }
# The lanes in turn until one of them is wrong (a loaded machine may take a while to answer).
for round in $(seq 1 20); do
  for k in d f j k; do press "$k"; sleep 0.3; done
  [ -f "$dir/2-revive.png" ] && break
done
await "$dir/2-revive.png" 20 || { echo "no revive offer"; finish; exit 0; }
press Escape                        # give up the run
await "$dir/3-result.png" 20 || { echo "no result screen"; finish; exit 0; }
kill -TERM "$pid"
finish
)sh";
    const std::string out = underXvfb(dir, driver);
    SCOPED_TRACE(out + readFile(dir.file("game.log")));
    rapidjson::Document played;
    const std::string text = readFile(dir.file("report.json"));
    played.Parse(text.c_str(), text.size());
    ASSERT_TRUE(played.IsObject()) << "no run report";
    ASSERT_TRUE(played["replayHash"].IsString());
    ASSERT_GE(played["play"]["failures"].GetInt(), 1);

    auto watched = testsupport::runGame(dir, {"--replay", dir.file("data/replays/song-0-last.replay"),
                                              "--data-dir", dir.file("headless")});
    ASSERT_EQ(watched.exitCode, 0) << watched.output;
    EXPECT_STREQ(watched.report["replayHash"].GetString(), played["replayHash"].GetString());
    EXPECT_TRUE(watched.report["play"] == played["play"]) << testsupport::toJson(watched.report["play"]) << " watched, "
                                                          << testsupport::toJson(played["play"]) << " played";
}

}  // namespace
