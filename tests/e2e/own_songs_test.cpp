// The player's own songs and practice, played from outside: headless runs of the game with
// --import, the script commands "import" and "drop", and the menus, checked through the run
// report, the files under the data directory and a second run on the same data directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "songs/MidiFile.h"
#include "songs/MidiNote.h"
#include "songs/MidiTrack.h"
#include "support/files.h"
#include "support/game_run.h"
#include "support/smf_builder.h"

namespace {

using testsupport::GameRun;
using testsupport::runGame;
using testsupport::TempDir;

constexpr int kFirstOwnId = 1000000000;
const std::string kOpenMsx = "/usr/share/games/openttd/baseset/openmsx/";
const char* const kServices = R"({"remoteConfig": {"values": {"isIgnoreTutorial": "true"}}})";

using testsupport::script;

using test_support::readFile;

// One MTrk: a track name, then the keys one after another, a quarter note (0.5 s) each.
std::string noteTrack(const std::string& name, std::initializer_list<int> keys) {
    using namespace smf;
    std::string events = vlq(0) + bytes({0xFF, 0x03, static_cast<int>(name.size())}) + name;
    for (int k : keys) events += ev(0, {0x90, k, 100}) + ev(480, {0x80, k, 0});
    return track(events + endOfTrack());
}

// Format 1 at 480 ticks a quarter: a conductor track, then the note tracks.
std::string midiFile(const std::vector<std::string>& noteTracks) {
    std::string out = smf::header(1, static_cast<int>(noteTracks.size()) + 1, 480) +
                      smf::track(smf::tempo(0, 500000) + smf::endOfTrack());
    for (const std::string& t : noteTracks) out += t;
    return out;
}

struct Game {
    TempDir dir;
    explicit Game(const std::string& tag) : dir(tag) {}
    std::string data() const { return dir.file("data"); }
    std::string folder() const { return data() + "/mysongs"; }
    GameRun run(const std::string& text, std::vector<std::string> extra = {}) const {
        std::vector<std::string> args = {"--data-dir", data(), "--services", dir.write("services.json", kServices),
                                         "--script", dir.write("script.txt", text)};
        args.insert(args.end(), extra.begin(), extra.end());
        return runGame(dir, args);
    }
};

const rapidjson::Value* songRecord(const GameRun& r, int id) {
    for (const auto& s : r.report["profile"]["songs"].GetArray())
        if (s["id"].GetInt() == id) return &s;
    return nullptr;
}

// The profile's records of catalogue songs, as text, by id.
std::map<int, std::string> catalogueRecords(const GameRun& r) {
    std::map<int, std::string> out;
    for (const auto& s : r.report["profile"]["songs"].GetArray()) {
        const int id = s["id"].GetInt();
        if (id >= kFirstOwnId) continue;
        std::ostringstream text;
        for (const char* key : {"unlocked", "favorite"}) text << key << "=" << s[key].GetBool() << " ";
        for (const char* key : {"playCount", "point", "star"}) text << key << "=" << s[key].GetInt() << " ";
        out[id] = text.str();
    }
    return out;
}

int wallet(const GameRun& r, const char* key) { return r.report["profile"][key].GetInt(); }

const std::string kToMusic = "wait-scene TopScene 20\nwait 1\ntap-node music\nwait 1";
const std::string kToMySongs = kToMusic + "\ntap-node category_4\nwait 1";

TEST(OwnSongs, ImportedMidiFilesPlayToTheResultAndKeepTheirRecordsAfterARestart) {
    struct Case {
        std::string file;
        std::string title;  // the file's sequence name, or its name without the extension
    };
    const std::vector<Case> cases = {
        {"5432gone_redfarn.mid", "5432Gone"},
        {"coconut_run2.mid", "coconut_run2"},
        {"train_filled_with_cash.mid", "train_filled_with_cash"},
    };
    Game game("own-play");
    const GameRun before = game.run(script({"wait-scene TopScene 20", "quit"}));
    ASSERT_RUN_OK(before);

    std::vector<std::string> args = {"--import"};
    std::string text = kToMySongs + "\n";
    for (std::size_t i = 0; i < cases.size(); ++i) {
        args.push_back(kOpenMsx + cases[i].file);
        const std::string id = std::to_string(kFirstOwnId + static_cast<int>(i));
        text += "tap-node play_" + id + "\nautoplay on\nwait-scene ResultScene 600\nautoplay off\nwait 3\n" +
                "tap-node result.home\n" + kToMySongs + "\n";
    }
    text += "screenshot " + game.dir.file("my-songs.png") + "\nquit\n";
    const GameRun played = game.run(text, args);
    ASSERT_RUN_OK(played);

    const GameRun after = game.run(script({"wait-scene TopScene 20", "quit"}));
    ASSERT_RUN_OK(after);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].file);
        const int id = kFirstOwnId + static_cast<int>(i);
        EXPECT_NE(played.output.find("imported " + cases[i].file + ": \"" + cases[i].title + "\""), std::string::npos)
            << played.output;
        const auto& result = played.report["results"][static_cast<rapidjson::SizeType>(i)];
        EXPECT_EQ(result["songId"].GetInt(), id);
        EXPECT_EQ(result["title"].GetString(), cases[i].title);
        EXPECT_EQ(result["coins"].GetInt(), 0);
        const rapidjson::Value* kept = songRecord(after, id);
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ((*kept)["point"].GetInt(), result["score"].GetInt());
        EXPECT_GT((*kept)["point"].GetInt(), 0);
        EXPECT_EQ((*kept)["star"].GetInt(), 3);
        EXPECT_TRUE(std::filesystem::exists(game.folder() + "/" + std::to_string(id) + ".clip"));
    }
    // Own songs pay nothing and cost nothing: the wallet is as it was.
    for (const char* key : {"coin", "star", "gem", "energy"}) EXPECT_EQ(wallet(after, key), wallet(before, key)) << key;
    EXPECT_EQ(catalogueRecords(after), catalogueRecords(before));
}

// An own song's run, kept as its replay, is watched to the same decisions; one edited to play
// otherwise ends all the same, said to have diverged; and its clip played with --clip is still
// the own song. None of it pays, spends or writes a record.
TEST(OwnSongs, ARunIsWatchedAgainAndItsClipPlaysAsTheOwnSong) {
    Game game("own-replay");
    const std::string tune = game.dir.write(
        "tune.mid", midiFile({noteTrack("Lead", {60, 62, 64, 65, 67, 69, 71, 72, 71, 69, 67, 65, 64, 62, 60})}));
    const GameRun played = game.run(kToMySongs + "\ntap-node play_1000000000\nautoplay on\nwait-scene ResultScene 600\n" +
                                         "autoplay off\nwait 3\nquit\n",
                                     {"--import", tune});
    ASSERT_RUN_OK(played);
    ASSERT_EQ(played.report["results"][0]["songId"].GetInt(), kFirstOwnId);
    const std::string last = game.data() + "/replays/song-1000000000-last.replay";
    const std::string recorded = readFile(last);
    ASSERT_NE(recorded.find("\"path\":\"mysongs/1000000000.clip\""), std::string::npos) << recorded;

    // The bot's first tap taken out: the watched run misses where the recording played on.
    std::string edited = recorded;
    const std::size_t down = edited.find("\"down\"");
    ASSERT_NE(down, std::string::npos);
    const std::size_t from = edited.rfind('[', down), to = edited.find(']', down) + 2;
    edited.erase(from, to - from);
    const std::string diverging = game.dir.write("diverging.replay", edited);

    struct Case {
        const char* name;
        std::string replay;
        bool diverged;
    } cases[] = {{"as recorded", last, false}, {"a tap taken out", diverging, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GameRun watched = runGame(game.dir, {"--data-dir", game.data(), "--replay", c.replay});
        ASSERT_EQ(watched.exitCode, 0) << watched.output;
        EXPECT_STREQ(watched.report["exit"].GetString(), "closed");
        EXPECT_EQ(watched.report["diverged"].GetBool(), c.diverged);
        if (!c.diverged) {
            EXPECT_STREQ(watched.report["replayHash"].GetString(), played.report["replayHash"].GetString());
        }
        EXPECT_TRUE(readFile(last) == recorded) << "watching recorded the run again";
        for (const char* key : {"coin", "star", "gem", "energy"}) EXPECT_EQ(wallet(watched, key), wallet(played, key)) << key;
        ASSERT_NE(songRecord(watched, kFirstOwnId), nullptr);
        EXPECT_TRUE(*songRecord(watched, kFirstOwnId) == *songRecord(played, kFirstOwnId));
    }

    const GameRun clipRun =
        runGame(game.dir, {"--data-dir", game.data(), "--clip", game.folder() + "/1000000000.clip", "--autoplay"});
    ASSERT_EQ(clipRun.exitCode, 0) << clipRun.output;
    ASSERT_EQ(clipRun.report["results"].Size(), 1u);
    EXPECT_EQ(clipRun.report["results"][0]["songId"].GetInt(), kFirstOwnId);
    EXPECT_EQ(clipRun.report["results"][0]["coins"].GetInt(), 0);
    EXPECT_EQ(wallet(clipRun, "coin"), wallet(played, "coin"));
}

TEST(OwnSongs, FilesThatCannotMakeASongAreRefusedWithTheirReasonAndNothingIsWritten) {
    struct Case {
        std::string name;
        std::string bytes;
        std::string reason;
        std::string message;  // what the popup says, in English
    };
    const std::vector<Case> cases = {
        {"notes.mid", "these are my notes, not music\n", "import.refused.not_midi", "This is not a MIDI file."},
        {"empty.mid", midiFile({}), "import.refused.no_notes", "This MIDI file has no notes."},
        {"two.mid", midiFile({noteTrack("Lead", {60, 62})}), "import.refused.too_few",
         "The melody has too few notes to make a song."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game game("own-refused");
        const std::string file = game.dir.write(c.name, c.bytes);
        const GameRun r = game.run(script({"wait-scene TopScene 20", "wait 1", "drop " + file,
                                           "wait-node import.message 5", "wait 1",
                                           "screenshot " + game.dir.file("refused.png"), "tap-node popup.close",
                                           "wait 1", "import " + file, "quit"}));
        ASSERT_RUN_OK(r);
        const auto& imports = r.report["imports"];
        ASSERT_EQ(imports.Size(), 2u);  // the drop, then the command
        for (const auto& o : imports.GetArray()) {
            EXPECT_FALSE(o["imported"].GetBool());
            EXPECT_EQ(o["refused"].GetString(), c.reason);
        }
        EXPECT_EQ(imports[0]["message"].GetString(), c.name + "\n" + c.message);
        EXPECT_NE(r.output.find("refused " + c.name + ": "), std::string::npos) << r.output;
        EXPECT_FALSE(std::filesystem::exists(game.folder()));
    }
}

// Every MIDI file of openttd-openmsx brought in at once: each kept under a title of its own
// (never "Track 1"), its melody the tune (the kept clip's melody never sounds below C3 half the
// time).
TEST(OwnSongs, AllOfOpenMsxImportsWithTunesAndTitlesOfTheirOwn) {
    if (!std::filesystem::is_directory(kOpenMsx)) GTEST_SKIP() << "openttd-openmsx is not installed";
    Game game("own-openmsx");
    std::vector<std::string> args = {"--import"};
    for (const auto& e : std::filesystem::directory_iterator(kOpenMsx))
        if (e.path().extension() == ".mid") args.push_back(e.path().string());
    const GameRun r = game.run(script({"quit"}), args);
    ASSERT_RUN_OK(r);
    const auto& imports = r.report["imports"];
    ASSERT_EQ(imports.Size(), args.size() - 1);
    for (const auto& o : imports.GetArray()) {
        SCOPED_TRACE(o["file"].GetString());
        ASSERT_TRUE(o["imported"].GetBool()) << o["refused"].GetString();
        EXPECT_STRNE(o["title"].GetString(), "Track 1");
        MidiFile clip;
        clip.parse(readFile(game.folder() + "/" + std::to_string(o["id"].GetInt()) + ".clip"));
        const MidiTrack* melody = clip.getTrack(0);
        ASSERT_NE(melody, nullptr);
        std::vector<int> keys;
        for (int i = 0; i < melody->getNoteCount(); ++i) keys.push_back(melody->getNote(i)->getKey());
        ASSERT_FALSE(keys.empty());
        std::nth_element(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(keys.size() / 2), keys.end());
        EXPECT_GE(keys[keys.size() / 2], 48) << "melody track " << o["melody"].GetInt();
    }
}

TEST(OwnSongs, ASongIsRenamedAndAnotherDeletedAndTheListRemembersBoth) {
    Game game("own-edit");
    const std::string a = game.dir.write("a.mid", midiFile({noteTrack("Lead", {60, 62, 64, 65, 67, 69})}));
    const std::string b = game.dir.write("b.mid", midiFile({noteTrack("Lead", {72, 71, 69, 67, 65, 64})}));
    const std::string first = std::to_string(kFirstOwnId), second = std::to_string(kFirstOwnId + 1);
    const GameRun r = game.run(kToMySongs + "\n" + script({
                                   "tap-node rename_" + first, "wait-node rename.popup 5", "wait 0.5",
                                   "key Backspace", "wait 0.1", "type Night Train", "wait 0.1", "tap-node rename.ok",
                                   "wait 1", "tap-node delete_" + second,
                                   "wait-node delete.confirm 5", "wait 0.5", "tap-node popup.action", "wait 1",
                                   "quit"}),
                               {"--import", a, b});
    ASSERT_RUN_OK(r);
    // The next start lists the renamed song and not the deleted one.
    const GameRun again = game.run(kToMySongs + "\n" + script({"wait-node own_" + first + " 5", "screenshot " +
                                                                 game.dir.file("edited.png"), "quit"}));
    ASSERT_RUN_OK(again);

    rapidjson::Document index;
    const std::string text = readFile(game.folder() + "/index.json");
    index.Parse(text.c_str(), text.size());
    ASSERT_TRUE(index.IsObject()) << text;
    ASSERT_EQ(index["songs"].Size(), 1u) << text;
    EXPECT_EQ(index["songs"][0]["id"].GetInt(), kFirstOwnId);
    EXPECT_STREQ(index["songs"][0]["title"].GetString(), "Night Train");
    EXPECT_TRUE(std::filesystem::exists(game.folder() + "/" + first + ".clip"));
    EXPECT_FALSE(std::filesystem::exists(game.folder() + "/" + second + ".clip"));
    // Ids are never handed out twice: the deleted song's id stays used.
    EXPECT_EQ(index["nextId"].GetInt(), kFirstOwnId + 2);
}

TEST(OwnSongs, AFileWithSeveralTracksAsksForTheMelodyAndTheChosenTrackLeads) {
    Game game("own-melody");
    const std::string file = game.dir.write(
        "duet.mid", midiFile({noteTrack("Flute", {72, 74, 76, 77, 79}), noteTrack("Cello", {48, 50, 52, 53, 55})}));
    const GameRun r = game.run(script({"wait-scene TopScene 20", "wait 1",
                                       // Closed, the panel imports nothing.
                                       "drop " + file, "wait-node melody.panel 5", "wait 1", "tap-node popup.close",
                                       "wait 1",
                                       // The first track is preselected; the player takes the second.
                                       "drop " + file, "wait-node melody.panel 5", "wait 1",
                                       "screenshot " + game.dir.file("melody.png"), "tap-node melody_1", "wait 0.2",
                                       "tap-node melody.ok", "wait-node import.message 5", "quit"}));
    ASSERT_RUN_OK(r);
    ASSERT_EQ(r.report["imports"].Size(), 1u);
    const auto& o = r.report["imports"][0];
    EXPECT_TRUE(o["imported"].GetBool());
    EXPECT_EQ(o["melody"].GetInt(), 2);  // the file's third MTrk: the conductor comes first

    MidiFile clip;
    clip.parse(readFile(game.folder() + "/" + std::to_string(kFirstOwnId) + ".clip"));
    ASSERT_EQ(clip.getTrackCount(), 2);
    std::vector<int> melody;
    for (int i = 0; i < clip.getTrack(0)->getNoteCount(); ++i) melody.push_back(clip.getTrack(0)->getNote(i)->getKey());
    EXPECT_EQ(melody, (std::vector<int>{48, 50, 52, 53, 55}));
}

TEST(Practice, HalfSpeedTakesTwiceTheSongTimeAndLeavesTheProfileAsItWasButForTheMark) {
    // The three runs differ only in the song: the same menus, the same waits after it.
    const std::string playSong0 = "tap-node play_0\nautoplay on\nwait-scene ResultScene 600\nwait 2";
    Game idle("practice-idle"), normal("practice-normal"), practice("practice-half");
    const GameRun menu = idle.run(kToMusic + "\nwait 0.2\nwait 2\nquit\n");
    const GameRun full = normal.run(kToMusic + "\nwait 0.2\n" + playSong0 + "\nquit\n");
    const GameRun half = practice.run(kToMusic + "\n" +
                                      script({"tap-node practice_0", "wait 0.2", playSong0,
                                              "wait-node result.practice 1",
                                              "screenshot " + practice.dir.file("result.png"), "quit"}));
    for (const GameRun* r : {&menu, &full, &half}) {
        ASSERT_RUN_OK(*r);
    }
    // The song's part of each run: the engine time past the menus.
    const double menuSeconds = menu.report["engineSeconds"].GetDouble();
    const double normalSong = full.report["engineSeconds"].GetDouble() - menuSeconds;
    const double practiceSong = half.report["engineSeconds"].GetDouble() - menuSeconds;
    EXPECT_NEAR(practiceSong / normalSong, 2.0, 0.25) << normalSong << " s vs " << practiceSong << " s";

    const auto& result = half.report["results"][0];
    EXPECT_EQ(result["songId"].GetInt(), 0);
    EXPECT_EQ(result["practiceSpeed"].GetInt(), 50);
    EXPECT_EQ(result["coins"].GetInt(), 0);
    EXPECT_EQ(result["stars"].GetInt(), 0);
    EXPECT_GT(full.report["results"][0]["coins"].GetInt(), 0);  // the same run, not practised, pays
    for (const char* key : {"coin", "star", "gem", "energy"}) EXPECT_EQ(wallet(half, key), wallet(menu, key)) << key;
    EXPECT_EQ(catalogueRecords(half), catalogueRecords(menu));
    EXPECT_STREQ(half.report["profile"]["keyPairs"]["practised.0"].GetString(), "1");
}

}  // namespace
