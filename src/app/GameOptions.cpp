/*
 * Adds the command-line options that start a song without the menus or turn the bot on, a script
 * command for the bot, and the game's sections of the run report. Parsing a song option only
 * records the choice in directStart() and posts startDirectRun() to the main thread. That function
 * later loads the resources, writes the chosen song into the profile and switches to the play
 * scene. The report sections are functions that read the sound manager, the last run and the bot
 * when they are called.
 */
#include "app/GameOptions.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "app/BaseScene.h"
#include "app/GameLoading.h"
#include "audio/SoundManager.h"
#include "engine/core/director.h"
#include "engine/core/main_thread.h"
#include "engine/harness/options.h"
#include "engine/harness/report.h"
#include "engine/harness/runner.h"
#include "engine/harness/script.h"
#include "gameplay/AutoPlayer.h"
#include "gameplay/PlayScene.h"
#include "gameplay/RunResults.h"
#include "profile/UserProfile.h"
#include "songs/MidiFile.h"
#include "songs/SongList.h"
#include "songs/SongRecord.h"

namespace {

// The song chosen on the command line, either by songId or by clipPath. Each option clears the
// other's field, so the last one given wins. A songId of -1 means no catalogue song, since 0 is a
// valid id.
struct DirectStart {
    bool requested = false;
    bool posted = false;
    int songId = -1;
    std::string clipPath;
};

DirectStart& directStart() {
    static DirectStart d;
    return d;
}

// Does nothing when there is no current runner.
void quitRun(const std::string& reason, int exitCode = engine::Runner::kExitOk) {
    if (engine::Runner* runner = engine::Runner::current()) runner->requestQuit(reason, exitCode);
}

// Runs in the first frame, once the application has launched and the run is in progress.
void startDirectRun() {
    const DirectStart& d = directStart();
    loadGameResources();
    UserProfile* profile = UserProfile::getInstance();
    if (d.songId >= 0) {
        SongList catalogue;
        const SongRecord* song = catalogue.getSongById(d.songId);
        // An id can pass the parser and still be missing from the catalogue. The run then ends
        // with an error code before the profile is touched or a scene is built.
        if (!song) {
            std::fprintf(stderr, "pellaro-piano: no song %d in the catalogue\n", d.songId);
            quitRun("no-song", engine::Runner::kExitError);
            return;
        }
        // The play scene plays the song chosen in the profile, so these three keys have to be
        // written before it is created. The clip branch below fills the same three.
        profile->setStringForKey("songNameToPlay", song->title);
        profile->setStringForKey("songNameToPlaySinger", song->singer);
        profile->setStringForKey("songNameToPlayPath", song->getMidiPath());
        // A clip the play scene turns away is not a play.
        if (PlayScene::isPlayable(MidiFile(song->getMidiPath()))) profile->playSong(song->id);
    } else {
        // A loose clip has no catalogue entry, so its path supplies the texts: songs/Bach/air.mid
        // gives the title "air" and the singer "Bach". It is not counted through playSong(), which
        // needs a song id.
        std::filesystem::path path(d.clipPath);
        profile->setStringForKey("songNameToPlay", path.stem().string());
        profile->setStringForKey("songNameToPlaySinger", path.parent_path().filename().string());
        profile->setStringForKey("songNameToPlayPath", d.clipPath);
    }
    // No menu lies under a directly started song, so leaving the play scene ends the run.
    PlayScene::setLeaveHandler([] { quitRun("closed"); });
    // Headless (or stepped as headless, the bot's run in a browser) and without a script, nobody
    // would ever leave the result screen: the run ends once it has been shown (and paid). A
    // script decides for itself when the run is over, and in a window the player goes on from
    // there.
    if (engine::Runner* runner = engine::Runner::current();
        runner && (runner->config().headless || runner->config().fixedStep) && runner->config().scriptPath.empty()) {
        // The count is taken before the play scene exists, so results already in the list do not
        // end the run: with 3 entries now, the hook quits once there are 4.
        const std::size_t shown = RunResults::entries().size();
        runner->addPreFrameHook([shown] {
            if (RunResults::entries().size() > shown) quitRun("closed");
        });
    }
    PlayScene* scene = PlayScene::create();
    // Both deferred build stages have to run, in this order, before the scene is shown.
    scene->initState1();
    scene->initState2();
    BaseScene::replaceScene(scene, false);
}

void requestDirectStart() {
    DirectStart& d = directStart();
    d.requested = true;
    // With both --song and --clip given, a second post would start two plays. The one already
    // queued reads directStart() when it runs, so it sees the later choice.
    if (d.posted) return;
    d.posted = true;
    engine::main_thread::post(startDirectRun);
}

// One JSON object with a member for each sound path and its play count as the value. The writer
// escapes the paths, so quotes or backslashes in them keep the JSON valid.
std::string soundsJson() {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.StartObject();
    for (const auto& [path, count] : SoundManager::getInstance()->getPlayCounts()) {
        w.Key(path.c_str(), static_cast<rapidjson::SizeType>(path.size()));
        w.Int(count);
    }
    w.EndObject();
    return buffer.GetString();
}

// Describes the last run as one JSON object. The touches come from the bot itself and not from the
// run's summary.
std::string playJson() {
    const PlayScene::RunSummary& s = PlayScene::lastRun();
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.StartObject();
    w.Key("title");
    w.String(s.title.c_str(), static_cast<rapidjson::SizeType>(s.title.size()));
    w.Key("rejected");
    w.Bool(s.rejected);
    w.Key("completed");
    w.Bool(s.completed);
    w.Key("failures");
    w.Int(s.failures);
    w.Key("score");
    w.Int(s.score);
    w.Key("progress");
    w.Int(s.progress);
    w.Key("maxProgress");
    w.Int(s.maxProgress);
    w.Key("stars");
    w.Int(s.stars);
    w.Key("botTouches");
    w.Int(AutoPlayer::instance().touchesMade());
    w.EndObject();
    return buffer.GetString();
}

}  // namespace

void registerGameOptions(engine::OptionParser& parser) {
    parser.addValue("--song", "ID", "play catalogue song ID at once (no menus, no energy spent)",
                    [](const std::string& value) {
                        auto id = engine::parseInteger(value);
                        // The range is checked before the cast, so the value is sure to fit an
                        // int: 1000000 passes, while -1 and 1000001 are refused. Whether the song
                        // exists is found out only in startDirectRun().
                        if (!id || *id < 0 || *id > 1000000) return false;
                        directStart().songId = static_cast<int>(*id);
                        directStart().clipPath.clear();
                        requestDirectStart();
                        return true;
                    });
    parser.addValue("--clip", "PATH", "play any clip file at once (title: the file's name)",
                    [](const std::string& value) {
                        if (value.empty()) return false;
                        std::error_code ec;
                        // The path is made absolute at once because the clip is opened later, when
                        // the working directory may have changed. The error_code form reports
                        // failure by refusing the option instead of throwing. Whether the file
                        // exists is not checked here.
                        std::filesystem::path absolute = std::filesystem::absolute(value, ec);
                        if (ec) return false;
                        directStart().clipPath = absolute.lexically_normal().string();
                        directStart().songId = -1;
                        requestDirectStart();
                        return true;
                    });
    parser.addFlag("--autoplay", "the bot plays every song it is given", [] {
        // The hook needs the run, which exists from the first frame on.
        engine::main_thread::post([] { AutoPlayer::instance().setEnabled(true); });
    });

    // Takes exactly one argument. A word other than "on" or "off" returns false and leaves the bot
    // as it was.
    engine::Script::registerCommand("autoplay", 1, 1, [](const engine::ScriptCommand& c) {
        if (c.args[0] == "on") AutoPlayer::instance().setEnabled(true);
        else if (c.args[0] == "off") AutoPlayer::instance().setEnabled(false);
        else return false;
        return true;
    });

    engine::RunReport& report = engine::RunReport::instance();
    report.addSection("notesPlayed", [] { return std::to_string(SoundManager::getInstance()->getNotesPlayed()); });
    report.addSection("sounds", soundsJson);
    report.addSection("play", playJson);
}

// True from the parsing of the option on, before the play scene exists, and it stays true after
// the song has started because nothing resets the record.
bool isDirectStart() { return directStart().songId >= 0 || !directStart().clipPath.empty(); }
