// What the game keeps in its data folder survives what happens around it: a damaged store, a
// second game on the same folder, a full disk. Headless runs of the game, checked through their
// reports, their messages and the files they leave.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/files.h"
#include "support/game_run.h"
#include "support/profile_seed.h"

namespace {

using testsupport::GameRun;
using testsupport::runGame;
using testsupport::shellQuote;
using testsupport::TempDir;

const char* const kServices = R"({"remoteConfig": {"values": {"isIgnoreTutorial": "true"}}})";

using test_support::readFile;

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

rapidjson::Document parse(const std::string& text) {
    rapidjson::Document d;
    d.Parse(text.c_str(), text.size());
    return d;
}

// The record of a song in a report's profile, as text ("" when there is none).
std::string songRecord(const rapidjson::Value& report, int id) {
    for (const auto& s : report["profile"]["songs"].GetArray())
        if (s["id"].GetInt() == id) return testsupport::toJson(s);
    return "";
}

// A store.json cut anywhere (or emptied, or removed) keeps the coins and the records: the last
// good copy holds the digest.
TEST(DataFolder, AStoreCutAnywhereKeepsCoinsAndRecords) {
    TempDir dir("store-cut");
    const std::string data = dir.file("data");
    GameRun first = runGame(dir, {"--song", "3", "--autoplay"});
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const int coins = first.report["profile"]["coin"].GetInt();
    const std::string record = songRecord(first.report, 3);
    ASSERT_GT(coins, 0);
    ASSERT_NE(record, "");
    const std::string store = readFile(data + "/store.json");
    const std::string copy = readFile(data + "/store.json.last-good");
    const std::string profile = readFile(data + "/UserProfile.json");

    const struct {
        const char* name;
        size_t keep;  // bytes of the store kept
    } cases[] = {
        {"last byte lost", store.size() - 1},
        {"cut in the middle", store.size() / 2},
        {"cut after one byte", 1},
        {"emptied", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& e : std::filesystem::directory_iterator(data))
            if (e.path().filename().string().find(".corrupt-") != std::string::npos) std::filesystem::remove(e.path());
        writeFile(data + "/store.json", store.substr(0, c.keep));
        writeFile(data + "/store.json.last-good", copy);
        writeFile(data + "/UserProfile.json", profile);
        GameRun run = runGame(dir, {"--quit-after", "2"});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_STREQ(run.report["profile"]["check"].GetString(), "matched") << run.output;
        EXPECT_EQ(run.report["profile"]["coin"].GetInt(), coins);
        EXPECT_EQ(songRecord(run.report, 3), record);
        EXPECT_NE(run.output.find("its last good copy was taken"), std::string::npos) << run.output;
        EXPECT_FALSE(std::filesystem::exists(data + "/UserProfile.json.rejected-1"));
    }
}

// True when process `pid` holds a flock on the folder's lock file, as the kernel lists it in
// /proc/locks. Looked at, not tried: a probe that took the lock for a moment could meet the game
// taking it, and the game would then be the one refused.
bool lockHeld(const std::string& data, pid_t pid) {
    struct stat st {};
    if (::stat((data + "/game.lock").c_str(), &st) != 0) return false;
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        // "1: FLOCK  ADVISORY  WRITE 12345 08:01:1234567 0 EOF"
        std::istringstream fields(line);
        std::string number, kind, mode, access, owner, where;
        if (!(fields >> number >> kind >> mode >> access >> owner >> where) || kind != "FLOCK") continue;
        const std::size_t colon = where.rfind(':');
        if (colon == std::string::npos || owner != std::to_string(pid)) continue;
        if (where.substr(colon + 1) == std::to_string(st.st_ino)) return true;
    }
    return false;
}

// A second game on a folder in use says so and exits 2 before it reads or writes anything; the
// first plays on and keeps its coins.
TEST(DataFolder, ASecondGameOnTheSameFolderIsRefused) {
    TempDir dir("second-game");
    const std::string data = dir.file("data");
    const std::string firstReport = dir.file("first.json");
    // The first game stays on its result screen a while (engine time: a fraction of a second)
    // rather than ending with its song: the folder's lock must be seen held before it is let go,
    // and a song run ends in a few tens of milliseconds.
    const std::string firstScript = dir.file("first.txt");
    writeFile(firstScript, "wait-scene ResultScene 300\nwait 2000\nquit\n");
    const pid_t first = ::fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execl(PELLARO_GAME_BINARY, PELLARO_GAME_BINARY, "--headless", "--data-dir", data.c_str(), "--song", "0",
                "--autoplay", "--script", firstScript.c_str(), "--report", firstReport.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Held still the moment it holds the lock, so the second game meets it whatever the load.
    bool held = false;
    int status = 0;
    for (int i = 0; i < 60000 && !held; ++i) {
        if (::waitpid(first, &status, WNOHANG) == first) break;
        held = lockHeld(data, first);
        if (!held) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(held) << "the first game never held the folder's lock";
    ::kill(first, SIGSTOP);
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(data)) names.push_back(e.path().filename().string());

    GameRun second = runGame(dir, {"--song", "0", "--autoplay"});
    std::vector<std::string> after;
    for (const auto& e : std::filesystem::directory_iterator(data)) after.push_back(e.path().filename().string());
    ::kill(first, SIGCONT);
    ASSERT_EQ(::waitpid(first, &status, 0), first);

    EXPECT_EQ(second.exitCode, 2) << second.output;
    EXPECT_NE(second.output.find("Another pellaro piano is already running on the data folder"), std::string::npos)
        << second.output;
    EXPECT_EQ(after, names) << "the second game touched nothing in the folder";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const rapidjson::Document report = parse(readFile(firstReport));
    ASSERT_TRUE(report.IsObject());
    const int coins = report["profile"]["coin"].GetInt();
    EXPECT_GT(coins, 0);
    const rapidjson::Document saved = parse(readFile(data + "/UserProfile.json"));
    EXPECT_EQ(saved["userProfile"]["coin"].GetInt(), coins);
    // The lock goes with the game: the next start on the folder is a normal one.
    GameRun next = runGame(dir, {"--quit-after", "1"});
    EXPECT_EQ(next.exitCode, 0) << next.output;
    EXPECT_EQ(next.report["profile"]["coin"].GetInt(), coins);
}

TEST(DataFolder, AFolderThatIsAFileIsToldNotUsed) {
    TempDir dir("folder-file");
    writeFile(dir.file("data"), "not a folder");
    GameRun run = runGame(dir, {"--quit-after", "1"});
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find("cannot be used"), std::string::npos) << run.output;
    EXPECT_EQ(readFile(dir.file("data")), "not a folder");
}

// The game killed (SIGKILL, nothing of its own teardown runs) while the day's draw spins: the
// prize was paid with the press, so the next start has it, and the day's draw stays taken.
TEST(DataFolder, AKillInTheDrawsSpinKeepsThePrize) {
    TempDir dir("draw-kill");
    const std::string data = dir.file("data");
    const std::string services = dir.write("services.json", kServices);
    const std::string spinning = dir.file("spinning.png");
    const std::string script = dir.write(
        "s.txt", testsupport::script({"wait-scene TopScene 10", "wait 1", "tap-node bonus", "wait 0.5",
                                      "tap-node bonus_daily_open", "wait-node daily.action 5", "tap-node daily.action",
                                      "wait 1", "screenshot " + spinning, "wait 3000"}));
    const std::string game = shellQuote(PELLARO_GAME_BINARY) + " --headless --data-dir " + shellQuote(data) +
                             " --services " + shellQuote(services);
    // Killed once the spin is on screen and the frame after the press has saved (the save of the
    // press itself is what a kill may cut short; the one the test looks for is the one after it).
    const std::string profile = shellQuote(data + "/UserProfile.json");
    const std::string cmd = "(" + game + " --script " + shellQuote(script) + " >/dev/null 2>&1) & pid=$!; " +
                            "for i in $(seq 1200); do [ -f " + shellQuote(spinning) + " ] && break; sleep 0.05; done; " +
                            "for i in $(seq 200); do grep -q '\"dailyRewardYear\":[1-9]' " + profile +
                            " 2>/dev/null && break; sleep 0.05; done; kill -KILL $pid; wait $pid; exit 0";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    ASSERT_TRUE(std::filesystem::exists(spinning));

    const std::string later = dir.write("later.txt", testsupport::script({"wait-scene TopScene 10", "wait 1",
                                                                          "tap-node bonus", "wait 0.5",
                                                                          "tap-node bonus_daily_open",
                                                                          "wait-node daily.action 2"}));
    GameRun next = runGame(dir, {"--services", services, "--script", later});
    EXPECT_EQ(next.exitCode, 3) << "the draw does not open again today: " << next.output;
    const auto& p = next.report["profile"];
    const int won = p["energy"].GetInt() - 15 + p["coin"].GetInt() + p["gem"].GetInt() - 5;
    EXPECT_GE(won, 1) << testsupport::toJson(p);
    EXPECT_LE(won, 4) << testsupport::toJson(p);
    EXPECT_STREQ(p["check"].GetString(), "matched");
}

const char* const kOpenMsx = "/usr/share/games/openttd/baseset/openmsx/";
const std::string kToMySongs = "wait-scene TopScene 20\nwait 1\ntap-node music\nwait 1\ntap-node category_4\nwait 1\n";

// A damaged own-songs index keeps every song with its title, and the next import gets a new id,
// overwriting nothing.
TEST(DataFolder, ADamagedSongIndexKeepsEverySongAndGivesNewIds) {
    if (!std::filesystem::is_directory(kOpenMsx)) GTEST_SKIP() << "openttd-openmsx is not installed";
    const struct {
        const char* name;
        long keep;  // bytes of the index kept (negative: all but that many)
    } cases[] = {{"cut at the end", -1}, {"cut in the middle", 0x7fff}, {"emptied", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir("index-damage");
        const std::string data = dir.file("data");
        const std::string services = dir.write("services.json", kServices);
        const std::string first = std::string(kOpenMsx) + "coconut_run2.mid";
        const std::string second = std::string(kOpenMsx) + "wood_whistles.mid";
        const std::string third = std::string(kOpenMsx) + "train_filled_with_cash.mid";
        GameRun before = runGame(dir, {"--services", services, "--import", first, second, "--quit-after", "1"});
        ASSERT_EQ(before.exitCode, 0) << before.output;
        const std::string index = data + "/mysongs/index.json";
        std::string text = readFile(index);
        const size_t keep = c.keep < 0 ? text.size() - 1 : c.keep == 0x7fff ? text.size() / 2 : 0;
        writeFile(index, text.substr(0, keep));
        const std::string clip0 = readFile(data + "/mysongs/1000000000.clip");

        const std::string list = dir.write("list.txt", kToMySongs + "wait-node own_1000000000 5\n" +
                                                           "wait-node own_1000000001 5\nwait-node own_1000000002 5\n" +
                                                           "screenshot " + dir.file("list.png") + "\nquit\n");
        GameRun after = runGame(dir, {"--services", services, "--import", third, "--script", list});
        ASSERT_EQ(after.exitCode, 0) << after.output;
        ASSERT_EQ(after.report["imports"].Size(), 1u);
        EXPECT_EQ(after.report["imports"][0]["id"].GetInt(), 1000000002);
        EXPECT_EQ(readFile(data + "/mysongs/1000000000.clip"), clip0) << "nothing overwritten";
        const rapidjson::Document rebuilt = parse(readFile(index));
        ASSERT_TRUE(rebuilt.IsObject());
        std::vector<std::string> titles;
        for (const auto& song : rebuilt["songs"].GetArray()) titles.push_back(song["title"].GetString());
        EXPECT_EQ(titles, (std::vector<std::string>{"coconut_run2", "wood_whistles", "train_filled_with_cash"}));
        EXPECT_TRUE(std::filesystem::exists(index + ".damaged-1")) << "the damaged index is kept aside";
    }
}

// The data folder's own folders are folders of its own: a link there is taken away (and said),
// its target untouched, and the game writes into a real folder in its place.
TEST(DataFolder, LinkedFoldersAreReplacedAndWhatTheyPointAtIsLeftAlone) {
    for (const char* folder : {"replays", "mysongs", "db"}) {
        SCOPED_TRACE(folder);
        TempDir dir("linked-folder");
        const std::string data = dir.file("data");
        const std::string outside = dir.file("outside");
        std::filesystem::create_directories(outside);
        writeFile(outside + "/song-0-last.replay", "someone else's file");
        writeFile(outside + "/1000000000.clip", "someone else's file");
        writeFile(outside + "/db.db", "someone else's file");
        std::filesystem::create_directories(data);
        std::filesystem::create_directory_symlink(outside, data + "/" + folder);
        GameRun run = runGame(dir, {"--song", "0", "--autoplay", "--import",
                                    std::string(kOpenMsx) + "coconut_run2.mid"});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find(std::string(folder) + " was a link"), std::string::npos) << run.output;
        EXPECT_FALSE(std::filesystem::is_symlink(data + "/" + folder));
        EXPECT_TRUE(std::filesystem::is_directory(data + "/" + folder));
        for (const char* name : {"song-0-last.replay", "1000000000.clip", "db.db"})
            EXPECT_EQ(readFile(outside + "/" + name), "someone else's file") << name;
        int entries = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(outside)) ++entries;
        EXPECT_EQ(entries, 3) << "nothing written where the link pointed";
    }
}

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define PELLARO_TSAN 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define PELLARO_TSAN 1
#endif

// A game run with its clock set by libfaketime ("@2026-01-04 12:00:00": from then on).
GameRun runAt(const TempDir& dir, const std::string& offset, const std::vector<std::string>& args) {
    GameRun run;
    const std::string report = dir.file("report.json");
    std::filesystem::remove(report);
    // Built up piecewise: GCC 12 warns falsely (-Wrestrict) on literal + temporary string chains.
    std::string cmd = "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\" faketime -f ";
    cmd += shellQuote(offset);
    cmd += ' ';
    cmd += shellQuote(PELLARO_GAME_BINARY);
    cmd += " --headless --report ";
    cmd += shellQuote(report);
    cmd += " --data-dir ";
    cmd += shellQuote(dir.file("data"));
    for (const auto& a : args) {
        cmd += ' ';
        cmd += shellQuote(a);
    }
    FILE* p = ::popen((cmd + " 2>&1").c_str(), "r");
    if (!p) return run;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) run.output.append(buf, n);
    const int status = ::pclose(p);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    const std::string text = readFile(report);
    run.report.Parse(text.c_str(), text.size());
    run.hasReport = run.report.IsObject();
    return run;
}

// The clock moved by the player, forward and back, between starts: energy keeps refilling within
// its 15 minutes and the daily draw opens at the next midnight, never later; forward gives no more
// than the rules give for that much time.
TEST(DataFolder, TheClockMovedForwardAndBackKeepsTheDrawAndEnergyWorking) {
#ifdef PELLARO_TSAN
    GTEST_SKIP() << "libfaketime and ThreadSanitizer do not share a process";
#endif
    if (std::system("faketime -f +0 true > /dev/null 2>&1") != 0) GTEST_SKIP() << "faketime is not installed";
    TempDir dir("clock");
    const std::string services = dir.write("services.json", kServices);
    const std::string toDraw = "wait-scene TopScene 20\nwait 1\ntap-node bonus\nwait 0.5\ntap-node bonus_daily_open\n";
    const std::string take = dir.write("take.txt", toDraw + "wait-node daily.action 5\ntap-node daily.action\nwait 7\n"
                                                            "tap-node daily.action\nwait 1\nquit\n");
    const std::string closed = dir.write("closed.txt", toDraw + "wait-node daily.action 2\n");
    const std::string idle = dir.write("idle.txt", "wait 2\nquit\n");
    // A player with 10 energy, refilling from now, who took today's draw.
    testsupport::seedProfile(dir, [](UserProfile& p) {
        p.setTutorialDone();
        p.addEnergy(-5);
        p.updateDailyRewardTime();
    });
    // Local dates around today, at the given time of day (noon and after: far from midnight in
    // any time zone, whenever the test runs).
    const auto at = [](int days, const char* time) {
        std::time_t t = std::time(nullptr) + static_cast<std::time_t>(days) * 86400;
        std::tm local{};
        localtime_r(&t, &local);
        char date[32];
        std::strftime(date, sizeof date, "%Y-%m-%d", &local);
        return std::string("@") + date + " " + time;
    };
    const struct {
        const char* what;
        std::string clock;
        const std::string& script;
        int exitCode;        // 3: the draw did not open
        int energyLow, energyHigh;
    } steps[] = {
        {"a day back", at(-1, "12:00:00"), idle, 0, 10, 10},
        {"16 minutes on: one unit refilled", at(-1, "12:16:00"), idle, 0, 11, 11},
        {"the same day: the draw stays taken", at(-1, "12:25:00"), closed, 3, 11, 11},
        {"ten years on: energy to the cap, one draw", at(3652, "12:00:00"), take, 0, 15, 17},
        {"back to today: the draw stays taken", at(0, "12:00:00"), closed, 3, 15, 17},
        {"tomorrow: the draw opens", at(1, "12:00:00"), take, 0, 15, 19},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        GameRun run = runAt(dir, step.clock, {"--services", services, "--script", step.script});
        EXPECT_EQ(run.exitCode, step.exitCode) << run.output;
        ASSERT_TRUE(run.hasReport) << run.output;
        const int energy = run.report["profile"]["energy"].GetInt();
        EXPECT_GE(energy, step.energyLow);
        EXPECT_LE(energy, step.energyHigh);
        EXPECT_STREQ(run.report["profile"]["check"].GetString(), "matched");
        // Nothing saved lies in the run's future.
        const rapidjson::Document saved = parse(readFile(dir.file("data/UserProfile.json")));
        ASSERT_TRUE(saved.IsObject());
        EXPECT_LE(saved["userProfile"]["lastAutoFillEnergyTime"].GetDouble(),
                  static_cast<double>(saved["timestamp"].GetInt64()) / 1000.0 + 1);
    }
}

// Runs a shell script in a mount namespace of its own where `mountPoint` is a tmpfs of `size`;
// false when this machine lets no user namespace be made (the test is then skipped).
bool runOnSmallDisk(const std::string& mountPoint, const std::string& size, const std::string& body,
                    std::string& output) {
    const std::string inner = "mount -t tmpfs -o size=" + size + " none " + shellQuote(mountPoint) + " || exit 99\n" + body;
    const std::string cmd = "unshare -rm sh -c " + shellQuote(inner) + " 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return false;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) output.append(buf, n);
    const int status = ::pclose(p);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A full disk: the saves that fail are counted in the report, told on stderr and on the screen
// (the note "save.failed", once), and a dropped song is refused for the disk, not blamed on the
// file. Once there is room again, the next start saves as before.
TEST(DataFolder, AFullDiskIsToldOnScreenInTheReportAndForADrop) {
    TempDir dir("full-disk");
    const std::string disk = dir.file("disk");
    std::filesystem::create_directories(disk);
    const std::string data = disk + "/data";
    const std::string game = shellQuote(PELLARO_GAME_BINARY);
    const std::string services = dir.write("services.json", kServices);
    const std::string midi = "/usr/share/games/openttd/baseset/openmsx/coconut_run2.mid";
    const std::string script = dir.write("full.txt", testsupport::script({
                                                         "wait-scene TopScene 20",
                                                         "wait-node save.failed 10",
                                                         "tap-node music",
                                                         "wait 1",
                                                         "drop " + midi,
                                                         "wait-node melody.panel 5",
                                                         "wait 1",
                                                         "tap-node melody.ok",
                                                         "wait-node import.message 5",
                                                         "wait 1",
                                                         "screenshot " + dir.file("full.png"),
                                                         "quit",
                                                     }));
    const std::string common = " --headless --data-dir " + shellQuote(data) + " --services " + shellQuote(services);
    const std::string body =
        game + common + " --quit-after 2 > /dev/null 2>&1\n" +                 // a player on the disk
        "cat /dev/zero > " + shellQuote(disk + "/filler") + " 2>/dev/null\n" +   // then the disk fills
        game + common + " --script " + shellQuote(script) + " --report " + shellQuote(dir.file("full.json")) +
        " 2>&1\n" + "echo exit=$?\n" + "rm " + shellQuote(disk + "/filler") + "\n" + game + common +
        " --quit-after 2 --report " + shellQuote(dir.file("after.json")) + " > /dev/null 2>&1\n";
    std::string output;
    if (!runOnSmallDisk(disk, "4m", body, output)) {
        if (output.find("exit=") == std::string::npos) GTEST_SKIP() << "no tmpfs of our own here: " << output;
    }
    EXPECT_NE(output.find("exit=0"), std::string::npos) << "the note was on screen: " << output;
    EXPECT_NE(output.find("progress could not be saved"), std::string::npos) << output;
    EXPECT_NE(output.find("No space left on device"), std::string::npos) << output;

    const rapidjson::Document full = parse(readFile(dir.file("full.json")));
    ASSERT_TRUE(full.IsObject()) << output;
    EXPECT_GT(full["saveFailures"].GetInt(), 0);
    ASSERT_EQ(full["imports"].Size(), 1u);
    EXPECT_FALSE(full["imports"][0]["imported"].GetBool());
    EXPECT_STREQ(full["imports"][0]["refused"].GetString(), "import.refused.disk_full");
    EXPECT_NE(std::string(full["imports"][0]["message"].GetString()).find("no room"), std::string::npos);

    const rapidjson::Document after = parse(readFile(dir.file("after.json")));
    ASSERT_TRUE(after.IsObject()) << output;
    EXPECT_EQ(after["saveFailures"].GetInt(), 0);
    EXPECT_STREQ(after["profile"]["check"].GetString(), "matched");
}

// A data folder that became read-only: the game still starts (the lock already there is taken as
// it is), plays, and tells that its saves fail instead of losing them in silence.
TEST(DataFolder, AReadOnlyFolderPlaysAndTellsItsSavesFail) {
    TempDir dir("read-only");
    const std::string disk = dir.file("disk");
    std::filesystem::create_directories(disk);
    const std::string data = disk + "/data";
    const std::string game = shellQuote(PELLARO_GAME_BINARY) + " --headless --data-dir " + shellQuote(data);
    const std::string body = game + " --quit-after 2 > /dev/null 2>&1\n" + "mount -o remount,ro " + shellQuote(disk) +
                             " || exit 98\n" + game + " --song 0 --autoplay --report " +
                             shellQuote(dir.file("ro.json")) + " 2>&1\necho exit=$?\n";
    std::string output;
    if (!runOnSmallDisk(disk, "4m", body, output) && output.find("exit=") == std::string::npos)
        GTEST_SKIP() << "no tmpfs of our own here: " << output;
    EXPECT_NE(output.find("exit=0"), std::string::npos) << output;
    EXPECT_NE(output.find("Read-only file system"), std::string::npos) << output;
    const rapidjson::Document report = parse(readFile(dir.file("ro.json")));
    ASSERT_TRUE(report.IsObject()) << output;
    EXPECT_GT(report["saveFailures"].GetInt(), 0);
    EXPECT_STREQ(report["exit"].GetString(), "closed");
}

}  // namespace
