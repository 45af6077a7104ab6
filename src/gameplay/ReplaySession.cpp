#include "gameplay/ReplaySession.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "audio/SoundManager.h"
#include "app/BaseScene.h"
#include "gameplay/AutoPlayer.h"
#include "gameplay/PlayScene.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/files.h"
#include "engine/core/random.h"
#include "engine/core/writer_thread.h"
#include "engine/runner/runner.h"
#include "profile/Practice.h"
#include "profile/ReplayFiles.h"
#include "profile/UserProfile.h"
#include "songs/SongList.h"
#include "songs/SongRecord.h"

namespace {

using Kind = ReplayEvent::Kind;
using Input = engine::EventDispatcher::InputKind;

engine::EventDispatcher* dispatcher() { return engine::Director::getInstance()->getEventDispatcher(); }

namespace fs = std::filesystem;

// Whether full lies inside base (both canonical).
bool isInside(const fs::path& full, const fs::path& base) {
    auto [b, f] = std::mismatch(base.begin(), base.end(), full.begin(), full.end());
    return b == base.end();
}

// The folders a replay's clip path may name a file in: the resources, then the writable directory.
std::vector<fs::path> clipFolders() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::vector<fs::path> folders;
    for (const std::string& root : {files->getResourceRoot(), files->getWritablePath()}) {
        std::error_code ec;
        fs::path base = fs::canonical(root, ec);
        if (!ec) folders.push_back(std::move(base));
    }
    return folders;
}

// A replay's clip path as the regular file it names inside one of those folders, or "": only a
// relative path without "..", which still lies inside once its links are followed.
std::string clipInsideFolders(const std::string& path) {
    const fs::path p(path);
    if (path.empty() || p.is_absolute()) return "";
    for (const fs::path& part : p)
        if (part == "..") return "";
    for (const fs::path& base : clipFolders()) {
        std::error_code ec;
        const fs::path full = fs::canonical(base / p, ec);
        if (!ec && isInside(full, base) && fs::is_regular_file(full, ec)) return full.string();
    }
    return "";
}

// The path a recording keeps for its clip: relative to the resources or the writable directory
// when it lies in one of them (so the replay can be watched wherever the game is), else as given.
std::string portableClipPath(const std::string& clipPath) {
    const std::string full = engine::FileUtils::getInstance()->fullPathForFilename(clipPath);
    std::error_code ec;
    const fs::path canonical = fs::canonical(full.empty() ? clipPath : full, ec);
    if (ec) return clipPath;
    for (const fs::path& base : clipFolders())
        if (isInside(canonical, base)) return canonical.lexically_relative(base).generic_string();
    return clipPath;
}

}  // namespace

ReplaySession& ReplaySession::instance() {
    static ReplaySession session;
    return session;
}

std::optional<std::string> ReplaySession::resolveClip(const Replay& replay, std::string* error) {
    std::string path = replay.clipPath;
    // A catalogue song's clip is wherever the catalogue has it now; an own song's or a clip file's
    // is where it was played from.
    if (replay.songId >= 0 && replay.songId < SongRecord::kFirstOwnSongId) {
        SongList catalogue;
        const SongRecord* song = catalogue.getSongById(replay.songId);
        if (!song) {
            if (error) *error = "the replay's song " + std::to_string(replay.songId) + " is not in the catalogue";
            return std::nullopt;
        }
        path = song->getMidiPath();
    }
    const bool inCatalogue = replay.songId >= 0 && replay.songId < SongRecord::kFirstOwnSongId;
    // The catalogue's own path is looked up as the game looks up its songs; a path the replay
    // gives only where a replay may point. Missing, unreadable or out of bounds: the same words,
    // which tell nothing of what lies elsewhere on the machine.
    const std::string full =
        inCatalogue ? engine::FileUtils::getInstance()->fullPathForFilename(path) : clipInsideFolders(path);
    const std::string hash = full.empty() ? "" : hashClipFile(full);
    if (hash.empty()) {
        if (error) *error = "the replay's clip cannot be found";
        return std::nullopt;
    }
    if (hash != replay.clipHash) {
        if (error) *error = "the replay's clip " + path + " has changed since it was recorded";
        return std::nullopt;
    }
    return full;
}

engine::Scene* ReplaySession::watchBest(int songId) {
    engine::writer_thread::waitIdle();  // the latest run's files are written
    const std::string path = ReplayFiles::bestPathFor(songId, "");
    std::string error;
    std::optional<Replay> replay = Replay::load(path, &error);
    std::optional<std::string> clip = replay ? resolveClip(*replay, &error) : std::nullopt;
    if (!clip) {
        std::fprintf(stderr, "pellaro-piano: %s: %s\n", path.c_str(), error.c_str());
        return nullptr;
    }
    // The scene takes the song from the watched replay: nothing of it goes into the profile.
    instance().watch(std::move(*replay), *clip, [] { BaseScene::popScene(); });
    PlayScene* play = PlayScene::create(instance().watchedStart());
    if (!play) instance().stopWatching();
    return play;
}

SongStart ReplaySession::watchedStart() const {
    SongStart start;
    if (!_watching) return start;
    start.clipPath = _watchedClip;
    start.title = _watching->title.empty() ? PlayScene::kDefaultTitle : _watching->title;
    start.singer = _watching->singer.empty() ? PlayScene::kDefaultSinger : _watching->singer;
    start.songId = _watching->songId;
    // A watched run goes at the speed it was recorded at.
    start.practiceSpeed = Practice::isPracticeSpeed(_watching->practice) ? _watching->practice : 0;
    start.encore = _watching->mode == Replay::kEncoreMode;
    return start;
}

void ReplaySession::watch(Replay replay, std::string clipPath, std::function<void()> onDone) {
    _watching = std::move(replay);
    _watchedClip = std::move(clipPath);
    _onDone = std::move(onDone);
}

void ReplaySession::stopWatching() {
    _watching.reset();
    _watchedClip.clear();
    _onDone = nullptr;
    _answer = nullptr;
    _onFocusLost = nullptr;
    _onEnd = nullptr;
    _quiet = nullptr;
    _speed = 1;
    if (engine::Runner* runner = engine::Runner::current()) {
        runner->setFrameStepSource({});
        runner->setFramesPerFrame({});
    }
}

void ReplaySession::runStarted(int songId, const std::string& clipPath, const std::string& title, const std::string& singer,
                               int practice) {
    detach();
    _replay = Replay();
    _decisions.clear();
    _frame = 0;
    _next = 0;
    _songTime = 0.f;
    _offerUp = false;
    _running = true;
    _diverged = false;
    _overrunFrames = 0;
    _soundsAtStart = SoundManager::getInstance()->getRequestCounts();
    if (_watching) {
        // The replay plays; the bot would only get in its way.
        AutoPlayer::instance().setEnabled(false);
        // The watched run draws what the recorded one drew, from the same state.
        engine::random::setState(_watching->random);
        _replay.speeds = _watching->speeds;
    } else {
        _replay.random = engine::random::state();
    }
    _replay.songId = songId;
    _replay.clipPath = _watching ? clipPath : portableClipPath(clipPath);
    _replay.title = title;
    _replay.singer = singer;
    _replay.practice = practice;
    const std::string full = engine::FileUtils::getInstance()->fullPathForFilename(clipPath);
    _clipHash = {};
    if (!full.empty() && !_watching) {
        auto hash = std::make_shared<std::promise<std::string>>();
        _clipHash = hash->get_future().share();
        engine::writer_thread::post([hash, full] { hash->set_value(hashClipFile(full)); });
    }
    attach();
}

void ReplaySession::attach() {
    engine::Director* director = engine::Director::getInstance();
    director->setFrameObserver([this](float dt) { onFrame(dt); });
    if (_watching) {
        if (engine::Runner* runner = engine::Runner::current())
            runner->setFrameStepSource([this]() -> std::optional<double> {
                if (!_running || !_watching || _frame >= _watching->frames) return std::nullopt;
                return _watching->stepOf(_frame);
            });
        if (engine::Runner* runner = engine::Runner::current()) runner->setFramesPerFrame([this] { return framesPerShownFrame(); });
        return;
    }
    dispatcher()->setInputObserver([this](const engine::EventDispatcher::InputEvent& in) {
        if (!_running || _offerUp) return;
        ReplayEvent e;
        e.bot = _botInput;
        e.id = in.id;
        e.x = in.point.x;
        e.y = in.point.y;
        switch (in.kind) {
            case Input::TouchBegan: e.kind = Kind::Down; break;
            case Input::TouchMoved: e.kind = Kind::Move; break;
            case Input::TouchEnded: e.kind = Kind::Up; break;
            case Input::TouchCancelled: e.kind = Kind::Cancel; break;
            case Input::KeyPressed:
                e = ReplayEvent();
                e.kind = Kind::Key;
                keep(e, in.key);
                return;
            case Input::KeyReleased: return;
        }
        keep(e);
    });
}

void ReplaySession::detach() {
    engine::Director::getInstance()->setFrameObserver({});
    dispatcher()->setInputObserver({});
    if (engine::Runner* runner = engine::Runner::current()) {
        runner->setFrameStepSource({});
        runner->setFramesPerFrame({});
    }
}

int ReplaySession::framesPerShownFrame() const {
    if (!_running || !_watching) return 1;
    return _quiet && _quiet() ? kSkipSpeed : _speed;
}

void ReplaySession::keep(ReplayEvent e, std::string_view text) {
    e.frame = _frame;
    e.songTime = _songTime;
    _replay.add(e, text);
}

// The number goes up last, so input arriving after the calls for frames 0, 1 and 2 is stamped 3
// and is fed back at the start of the call for frame 3.
void ReplaySession::onFrame(float dt) {
    if (!_running) return;
    if (_watching) {
        feed(_frame);
    } else if (_replay.otherSteps.empty() && _frame == 0) {
        // The first frame sets the usual step and later ones are stored only where they differ:
        // steps of 0.016, 0.016 and 0.033 give step 0.016 and one entry, (2, 0.033).
        _replay.step = dt;
    } else if (dt != _replay.step) {
        _replay.otherSteps.emplace_back(_frame, dt);
    }
    ++_frame;
}

void ReplaySession::feed(int frame) {
    // In a recording nothing comes between the offer and its answer (input on the offer is not
    // kept): an offer the recording's next event does not answer is one it never made. It is
    // declined, so the watch goes on to its end instead of waiting for ever.
    if (_offerUp && _answer) {
        const bool answered = _next < _watching->events.size() && (_watching->events[_next].kind == Kind::Revive ||
                                                                     _watching->events[_next].kind == Kind::Close);
        if (!answered) {
            _diverged = true;
            const std::function<void(bool)> answer = _answer;
            answer(false);
            return;
        }
    }
    // Each event is copied before it is handed over: handing it over can end the run, and the
    // watch with it, which frees the recording.
    while (_running && _watching && _next < _watching->events.size() && _watching->events[_next].frame <= frame) {
        const ReplayEvent e = _watching->events[_next++];
        if (e.frame < frame) continue;
        const engine::Vec2 p(e.x, e.y);
        AutoPlayer& bot = AutoPlayer::instance();
        switch (e.kind) {
            case Kind::Down: bot.replayTouch(AutoPlayer::Phase::Down, e.id, p, e.bot); break;
            case Kind::Move: bot.replayTouch(AutoPlayer::Phase::Move, e.id, p, e.bot); break;
            case Kind::Up: bot.replayTouch(AutoPlayer::Phase::Up, e.id, p, e.bot); break;
            case Kind::Cancel: bot.replayTouch(AutoPlayer::Phase::Cancel, e.id, p, e.bot); break;
            case Kind::Key: {
                const std::string key = _watching->textOf(e);
                dispatcher()->handleKey(key, true);
                dispatcher()->handleKey(key, false);
                break;
            }
            case Kind::Focus:
                if (_watching->textOf(e) == "lost" && _onFocusLost) _onFocusLost();
                break;
            case Kind::Revive:
            case Kind::Close:
                if (_offerUp && _answer) {
                    const std::function<void(bool)> answer = _answer;
                    answer(e.kind == Kind::Revive);
                } else {
                    _diverged = true;  // an answer to an offer this run did not make
                }
                break;
        }
    }
    if (_running && _watching && frame >= _watching->frames && _next >= _watching->events.size()) endOverrun();
}

void ReplaySession::endOverrun() {
    // The recording is over and this run is not: it decided otherwise somewhere. It is given a
    // little song time to end by itself (the last tile may be a hair late), then ended.
    if (_overrunFrames++ == 0) _overrunFrom = _songTime;
    const bool songTimeOver = _songTime - _overrunFrom >= kOverrunSeconds;
    const bool framesOver = static_cast<float>(_overrunFrames) * _watching->step >= 2.f * kOverrunSeconds;
    if (!songTimeOver && !framesOver) return;
    _diverged = true;
    if (_onEnd) {
        const std::function<void()> end = _onEnd;
        end();
    }
    // A scene that could not end it: ended here, where the watch goes on from.
    if (_running) runEnded(0, 0, false, true);
}

float ReplaySession::speedFor(int stars, float live) {
    if (stars < 0) stars = 0;
    const auto index = static_cast<std::size_t>(stars);
    // A level the recording never reached (0) is one this run should not reach either: it has
    // left the recording, and goes on at today's speed rather than none.
    if (_watching) return index < _replay.speeds.size() && _replay.speeds[index] > 0.f ? _replay.speeds[index] : live;
    // A level the run never reached is kept as 0.
    if (_replay.speeds.size() <= index) _replay.speeds.resize(index + 1, 0.f);
    _replay.speeds[index] = live;
    return live;
}

float ReplaySession::encoreSpeedFor(int round, float live) {
    if (round < 0) round = 0;
    const auto index = static_cast<std::size_t>(round);
    float speed = live;
    if (_watching) {
        if (index < _watching->roundSpeeds.size()) speed = _watching->roundSpeeds[index];
    } else {
        _replay.mode = Replay::kEncoreMode;
        if (_replay.roundSpeeds.size() <= index) _replay.roundSpeeds.resize(index + 1, live);
        _replay.roundSpeeds[index] = live;
    }
    char line[48];
    std::snprintf(line, sizeof line, "round %d %.2f", round, static_cast<double>(speed));
    _decisions.line(line);
    return speed;
}

void ReplaySession::focusLost() {
    if (!_running || _watching || _offerUp) return;
    ReplayEvent e;
    e.kind = Kind::Focus;
    keep(e, "lost");
}

bool ReplaySession::offerShown() {
    _offerUp = true;
    return _watching.has_value();
}

void ReplaySession::revived(const std::string& how) {
    _offerUp = false;
    _decisions.line("revive");
    if (_running && !_watching) {
        ReplayEvent e;
        e.kind = Kind::Revive;
        keep(e, how);
    }
}

void ReplaySession::offerClosed() {
    _offerUp = false;
    _decisions.line("close");
    if (_running && !_watching) {
        ReplayEvent e;
        e.kind = Kind::Close;
        keep(e);
    }
}

// Lists the sounds requested since the run started: a path at 3 then and 5 now gives "path:2;".
// One missing from the snapshot counts from 0, and one not requested since is left out.
std::string ReplaySession::soundsPlayed() const {
    std::string out;
    for (const auto& [path, count] : SoundManager::getInstance()->getRequestCounts()) {
        auto it = _soundsAtStart.find(path);
        const int before = it == _soundsAtStart.end() ? 0 : it->second;
        if (count > before) out += path + ":" + std::to_string(count - before) + ";";
    }
    return out;
}

void ReplaySession::runEnded(int score, int stars, bool completed, bool toResult) {
    if (!_running) return;
    _running = false;
    detach();
    _replay.frames = _frame;
    _replay.score = score;
    _replay.stars = stars;
    _replay.completed = completed;
    _replay.replayHash = _decisions.hash(score, stars, soundsPlayed());
    if (std::getenv("PELLARO_REPLAY_DEBUG")) std::fprintf(stderr, "%s%s\n", _decisions.text().c_str(), soundsPlayed().c_str());
    _lastHash = _replay.replayHash;

    _lastDiverged = false;
    if (_watching) {
        _lastDiverged = _diverged || (!_watching->replayHash.empty() && _watching->replayHash != _replay.replayHash);
        std::function<void()> done = std::move(_onDone);
        stopWatching();
        if (done && toResult) done();
        return;
    }
    // The hash was taken on the writer thread from the run's start (long done by now); the
    // files are written there too: a long song's replay and the best run read back to compare
    // are no frame's work.
    _replay.clipHash = _clipHash.valid() ? _clipHash.get() : "";
    _lastPath.clear();
    _lastWrite.reset();
    if (_replay.clipHash.empty()) return;
    if (_replay.overLimit) {
        std::fprintf(stderr, "pellaro-piano: the run's replay is not kept: more than %u events\n", Replay::kMaxEvents);
        return;
    }
    const std::string dir = ReplayFiles::folder();
    const std::string last = ReplayFiles::lastPathFor(_replay.songId, _replay.clipHash);
    const std::string best = ReplayFiles::bestPathFor(_replay.songId, _replay.clipHash);
    _lastPath = last;
    auto outcome = std::make_shared<std::atomic<int>>(kWriting);
    _lastWrite = outcome;
    engine::writer_thread::post([replay = std::move(_replay), dir, last, best, outcome] {
        if (!engine::FileUtils::getInstance()->createDirectory(dir)) {
            std::fprintf(stderr, "pellaro-piano: cannot create %s: the run's replay is not kept\n", dir.c_str());
            outcome->store(kNotWritten);
            return;
        }
        if (!replay.save(last)) {
            std::fprintf(stderr, "pellaro-piano: cannot write %s\n", last.c_str());
            outcome->store(kNotWritten);
            return;
        }
        outcome->store(kWritten);
        // The best run is the one that scored most; a replay of an older clip no longer counts.
        // An encore's score is of another kind (its rounds run faster and add up): it stays apart.
        if (replay.mode == Replay::kEncoreMode) return;
        std::optional<Replay> kept = Replay::load(best, nullptr);
        if (!kept || kept->clipHash != replay.clipHash || kept->score < replay.score) replay.save(best);
    });
    _replay = Replay();
}

std::string ReplaySession::lastReplayPath() const {
    // A write still on its way is taken to succeed (whoever opens the file waits for the
    // writer first); one that failed leaves nothing to watch.
    if (_lastWrite && _lastWrite->load() == kNotWritten) return "";
    return _lastPath;
}
