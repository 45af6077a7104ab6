// Recording and watching replays of the play scene.
//
// Every run of the play scene is recorded: from the frame after the scene finished entering, each
// frame's step and every touch and key the dispatcher is handed (the bot's touches included, as
// they come through the same input) are kept by play frame, with the revive offer's outcome; when
// the run ends the replay is written to "replays/" in the writable directory, as the song's last
// run, and as its best run when it scored more than the best kept.
//
// Watching is the same scene driven by a replay: the random state, speeds and frame steps of the
// recorded run are put back, its input is handed to the dispatcher before the frames it came
// before, and the revive offer is answered as it was. A watched run pays, spends and records
// nothing, and is not recorded again.
//
// The play scene calls the hooks below; the session does the rest.
#pragma once

#include <atomic>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "gameplay/Replay.h"
#include "songs/SongStart.h"

namespace engine {
class Scene;
}

class ReplaySession {
public:
    static ReplaySession& instance();

    // --- watching ------------------------------------------------------------------------------
    // Checks a replay against the clip it names (its content hash), for the song id or clip path
    // it gives; the clip's full path on success, nullopt with the reason otherwise. A path is
    // looked for only in the resources and the writable directory, relative and without "..":
    // anything else is refused with the same words as a clip that is not there.
    static std::optional<std::string> resolveClip(const Replay& replay, std::string* error);
    // The next play scene is driven by this replay, playing the clip at clipPath (resolveClip's).
    // onDone runs once the watched run has ended.
    void watch(Replay replay, std::string clipPath, std::function<void()> onDone = {});
    bool isWatching() const { return _watching.has_value(); }
    const Replay* watched() const { return _watching ? &*_watching : nullptr; }
    // The full path of the clip the watched replay plays.
    const std::string& watchedClipPath() const { return _watchedClip; }
    // The start of the watched run: the replay's song and speed. Watching pays nothing.
    SongStart watchedStart() const;
    void stopWatching();
    // The latest watched run decided otherwise than its recording: its hash differs, the offer
    // came where the recording holds no answer (or went the other way), or it ran on past the
    // recording's end. Such a watch is ended rather than left waiting.
    bool lastWatchDiverged() const { return _lastDiverged; }
    // A watched run that has run out of its recording ends after this much song time (or this
    // many seconds of frames, when the song clock stands).
    static constexpr float kOverrunSeconds = 3.f;
    // Watching in a window: recorded frames stepped for each frame shown, 1, 2 or 4 (the
    // banner's button cycles them), and kSkipSpeed through a stretch with no tile to play (what
    // the scene's quiet test says). A headless watch steps one frame at a time.
    static constexpr int kSkipSpeed = 8;
    int watchSpeed() const { return _speed; }
    int nextWatchSpeed() { return _speed = _speed >= 4 ? 1 : _speed * 2; }
    void setQuietTest(std::function<bool()> quiet) { _quiet = std::move(quiet); }
    int framesPerShownFrame() const;

    // --- the play scene's hooks ----------------------------------------------------------------
    // The scene has entered; the run starts with the next frame.
    void runStarted(int songId, const std::string& clipPath, const std::string& title, const std::string& singer,
                    int practice);
    // The speed factor for a star level: the watched run's, or the given one (and kept).
    float speedFor(int stars, float live);
    // An encore round begins: its speed, the watched run's for that round or the given one (kept,
    // and the run kept as an encore). The round's start is one of the run's decisions.
    float encoreSpeedFor(int round, float live);
    // Input between these calls is the bot's (it plays through the same input as a player).
    void setBotInput(bool bot) { _botInput = bot; }
    // Song time now, for the events (the scene sets it each frame).
    void setSongTime(float t) { _songTime = t; }
    // A tile, known by its lane and its start in song time, played for points or missed.
    void tilePlayed(int lane, float start, int points) { _decisions.tile("hit", lane, start, _songTime, points); }
    void tileMissed(int lane, float start) { _decisions.tile("miss", lane, start, _songTime, 0); }
    // The revive offer is up: input on it is not the board's and is not kept. Returns true while
    // watching: the scene shows no offer and waits for reviveAnswered from the replay.
    bool offerShown();
    // How the offer ended: revived (paid how: "gems", "video", ...) or closed.
    void revived(const std::string& how);
    void offerClosed();
    // The run is over: the replay is finished and written. `toResult`: the run reached its end
    // (the result, or where a watched run goes on from); otherwise it was left part-way (leave,
    // restart, quit), and a watched run goes nowhere of its own.
    void runEnded(int score, int stars, bool completed, bool toResult);
    // While watching: what the scene does when the replay answers the offer.
    void setOfferAnswer(std::function<void(bool revive)> answer) { _answer = std::move(answer); }
    // The window lost its focus while the run was on (the scene pauses); while watching, what the
    // scene does when the replay comes to that moment.
    void focusLost();
    void setFocusLostHandler(std::function<void()> handler) { _onFocusLost = std::move(handler); }
    // While watching: how the scene ends the run when the session must (it ran on past its
    // recording): to its end, as a run that goes to its result does.
    void setEndHandler(std::function<void()> handler) { _onEnd = std::move(handler); }

    // The hash of the latest run that ended ("" before any), and its replay's path ("" when it
    // could not be written). The files are written off the frame, on the writer thread: whoever
    // reads them waits for it (engine::writer_thread::waitIdle) first.
    const std::string& lastHash() const { return _lastHash; }
    std::string lastReplayPath() const;
    // The play scene, watching the best kept run of a song, ended back on the scene below it;
    // nullptr (and the reason on stderr) when there is none or it cannot be watched.
    static engine::Scene* watchBest(int songId);

private:
    ReplaySession() = default;
    void attach();
    void detach();
    void onFrame(float dt);
    void feed(int frame);
    void endOverrun();
    void keep(ReplayEvent e, std::string_view text = {});
    std::string soundsPlayed() const;

    bool _running = false;
    bool _offerUp = false;
    bool _botInput = false;
    int _frame = 0;
    float _songTime = 0.f;
    Replay _replay;                  // the run being recorded or watched
    std::optional<Replay> _watching;  // the replay to watch, until its run ends
    std::function<void()> _onDone;
    std::function<void(bool)> _answer;
    std::function<void()> _onFocusLost;
    std::function<void()> _onEnd;
    std::function<bool()> _quiet;
    int _speed = 1;
    std::string _watchedClip;
    std::size_t _next = 0;           // watching: the next event to hand over
    bool _diverged = false;          // watching: this run has left its recording
    bool _lastDiverged = false;
    int _overrunFrames = 0;          // watching: frames stepped past the recording's end
    float _overrunFrom = 0.f;        // the song time the recording's end came at
    ReplayDecisions _decisions;
    std::map<std::string, int> _soundsAtStart;
    std::string _lastHash;
    // The clip's content hash, taken on the writer thread from the run's start: reading and
    // hashing a long clip is not a frame's work.
    std::shared_future<std::string> _clipHash;
    std::string _lastPath;
    static constexpr int kWriting = 0, kWritten = 1, kNotWritten = 2;
    std::shared_ptr<std::atomic<int>> _lastWrite;  // how the latest run's write went
};
