#include "gameplay/PlayScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ads/Firebase.h"
#include "ads/RemoteConfig.h"
#include "ads/SceneAdTransition.h"
#include "app/AppUtils.h"
#include "app/LaneKeys.h"
#include "app/SceneRegistry.h"
#include "app/ScreenUtils.h"
#include "app/TexturePacker.h"
#include "app/ZOrder.h"
#include "audio/SoundManager.h"
#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/let_go.h"
#include "engine/render/label.h"
#include "engine/render/scale9_sprite.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_cache.h"
#include "engine/ui/button.h"
#include "gameplay/PianoTile.h"
#include "gameplay/PlaySceneParts.h"
#include "gameplay/ProgressBar.h"
#include "gameplay/ReplaySession.h"
#include "gameplay/ResultScene.h"
#include "gameplay/Starbar.h"
#include "localization/Localization.h"
#include "localization/NoteNames.h"
#include "profile/Practice.h"
#include "profile/UserProfile.h"
#include "songs/MidiFile.h"
#include "songs/TileRule.h"

using engine::Size;
using engine::Vec2;
using Play = TexturePacker::Sprite_play;
using State = RunState::State;

using play_scene::kClap;
using play_scene::kLabelZ;
using play_scene::makeLabel;

namespace {

constexpr const char* kBackground = "background/bg_play.jpg";
constexpr int kBoardZ = ZOrder::kBoard;
constexpr int kDecorationZ = ZOrder::kDecoration;
static_assert(PlayScene::kHitLineRatio == LaneKeys::kHitLineRatio, "a lane key's finger starts at the hit line");

std::function<void()>& leaveHandler() {
    static std::function<void()> handler;
    return handler;
}

}  // namespace

engine::Scene* PlayScene::createScene(const SongStart& start) { return PlayScene::create(start); }

PlayScene* PlayScene::create(const SongStart& start) {
    PlayScene* scene = engine::createRef<PlayScene>();
    if (scene) scene->_start = start;
    return scene;
}

void PlayScene::setLeaveHandler(std::function<void()> handler) { leaveHandler() = std::move(handler); }

const PlayScene::RunSummary& PlayScene::lastRun() { return RunRecord::last(); }

RunRecord::Tally PlayScene::tally() const {
    RunRecord::Tally t;
    if (_starbar) {
        t.counted = true;
        t.score = _starbar->getScore();
        t.progress = _starbar->getProgress();
        t.maxProgress = _starbar->getMaxProgress();
    }
    t.goldRush = _run.hasReachedGoldRush();
    t.stars = _starCount;
    if (_encore.on) {
        t.encore = true;
        t.encoreRound = _encore.round;
        t.crowns = _encore.crowns;
        t.endlessTiles = getEndlessTiles();
        t.encoreSpeed = _encore.speed;
        t.crownsBefore = _encore.crownsBefore;
        t.tilesBest = _encore.tilesBest;
    }
    return t;
}

void PlayScene::record() {
    _record.note(tally());
    showProgress();
}

PlayScene::~PlayScene() { engine::TextureCache::getInstance()->removeTextureForKey(kBackground); }

bool PlayScene::init() { return BaseScene::init(); }

int PlayScene::countMainTiles(const MidiFile& clip) { return songs::countMainTiles(clip); }

void PlayScene::initState1() {
    if (_isBuilt) return;
    _isBuilt = true;
    createBackground();

    UserProfile* profile = UserProfile::getInstance();
    _title = _start.title;
    _singer = _start.singer;
    _clipPath = _start.clipPath;
    _clip = std::make_unique<MidiFile>(_clipPath);
    if (Practice::isPracticeSpeed(_start.practiceSpeed)) {
        _practiceSpeed = _start.practiceSpeed;
        _practiceRate = static_cast<float>(_practiceSpeed) / 100.f;
    }
    // A clip that cannot make a song is turned away before anything counts it as played.
    _isRejected = !isPlayable(*_clip);
    // Decoded on the audio engine's worker while the scene comes in and the tiles run in.
    if (!_isRejected) PianoTile::prepareSounds(*_clip);
    PianoTile::_noteNames = NoteNames::current();
    _record.begin(_start, _title, _practiceSpeed, _isRejected);
    takeEncoreRequest();
    if (!_isRejected && !ReplaySession::instance().isWatching())
        profile->setIntegerForKey("appanalytics::playCount", profile->getIntegerForKey("appanalytics::playCount", 0) + 1);

    const Size visible = engine::Director::getInstance()->getVisibleSize();
    if (auto* bg = engine::Sprite::create(kBackground)) {
        bg->setAnchorPoint(Vec2(0.5f, 0.5f));
        bg->setPosition(ScreenUtils::middle());
        const float rw = bg->getContentSize().width / visible.width;
        const float rh = bg->getContentSize().height / visible.height;
        bg->setScale(rw > rh ? 1.f / rh : 1.f / rw);
        addChild(bg, 0);
    }

    auto* decoration = engine::Node::create();
    decoration->setName("piano_board");
    decoration->setPosition(ScreenUtils::bottomLeft());
    for (int i = 1; i <= 3; ++i) {
        auto* line = Play::createPiano_lineSprite();
        if (!line) break;
        line->setContentSize(Size(line->getContentSize().width, visible.height));
        line->setAnchorPoint(Vec2(0.5f, 0.f));
        line->setPosition(visible.width * static_cast<float>(i) / 4.f, 0.f);
        decoration->addChild(line);
    }
    addChild(decoration, kDecorationZ);
}

void PlayScene::initState2() { buildStage(); }

void PlayScene::onEnterTransitionDidFinish() {
    BaseScene::onEnterTransitionDidFinish();
    if (!_isBuilt) initState1();
    _speedFactor = 1.0f;
    if (_isRejected) {
        leave();
        return;
    }
    {
        ReplaySession& replay = ReplaySession::instance();
        if (replay.isWatching()) {
            replay.setFocusLostHandler([this] { onFocusLost(); });
            replay.setEndHandler([this] { gotoResult(); });
            replay.setQuietTest([this] { return isQuietStretch(); });
        }
        replay.runStarted(_start.songId, _clipPath, _title, _singer,
                          _practiceSpeed);
        // The first round's speed goes into the replay (a watched run takes the recorded one).
        if (_encore.on) _encore.speed = replay.encoreSpeedFor(0, _encore.speed);
        if (replay.isWatching()) showReplayBanner();
    }

    buildStage();
    startBanner();
    scheduleUpdate();
    AppUtils::addTouchListener<PlayScene>(this);
}

// What the screen shows before the song moves: the board and its lines, the star bar, the
// score, the progress bar, the banner (its content still off to the side) and the pause button,
// with their text drawn. Built behind the cover (initState2) where there is one, else on entry.
void PlayScene::buildStage() {
    if (_isStageBuilt || _isRejected) return;
    _isStageBuilt = true;
    const Size visible = engine::Director::getInstance()->getVisibleSize();
    _board = engine::Node::create();
    _board->setName("mid");
    _board->setAnchorPoint(Vec2(0.f, 0.f));
    _board->setContentSize(visible);
    _board->setPosition(ScreenUtils::bottomLeft());
    for (int i = 1; i <= 3; ++i) {
        auto* line = engine::Scale9Sprite::createWithSpriteFrameName(Play::piano_line, engine::Rect(0.f, 0.f, 2.f, 2.f));
        if (!line) break;
        line->setContentSize(Size(4.f, visible.height));
        line->setAnchorPoint(Vec2(0.5f, 0.f));
        line->setPosition(visible.width * static_cast<float>(i) / 4.f, 0.f);
        _board->addChild(line);
    }
    addChild(_board, kBoardZ);
    _tileBoard.setNode(_board);
    _tileBoard.setHooks({[this](PianoTile* tile, int points) { onScore(tile, points); },
                         [this](PianoTile* tile) { onFailed(tile); },
                         [this](int progressTotal) {
                             if (_starbar) _starbar->setMaxProgress(progressTotal);
                         }});
    _keycapsStay = _start.songId == kFirstSongId;

    _starbar = Starbar::create();
    _starbar->setAnchorPoint(Vec2(0.5f, 1.f));
    _starbar->setPosition(visible.width / 2.f, -75.f);
    _starbar->setType(0);
    _starbar->setOldScore(0);
    addChild(_starbar);

    _scoreLabel = makeLabel("0", 130.f, engine::Color3B(255, 0, 0));
    if (_scoreLabel) {
        _scoreLabel->enableShadow(engine::Color4B(0, 0, 0, 255), Size(3.f, -3.f));
        _scoreLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
        _scoreLabel->setPosition(ScreenUtils::middleTop() + Vec2(0.f, -200.f));
        _scoreLabel->setTag(0);
        addChild(_scoreLabel, kLabelZ);
    }

    if (_practiceSpeed > 0) {
        if (engine::Label* practice =
                makeLabel(Localization::getStringFmt("practice.on", _practiceSpeed), 60.f, engine::Color3B(255, 127, 0))) {
            practice->setName(kPracticeLabelName);
            practice->enableShadow(engine::Color4B(0, 0, 0, 255), Size(2.f, -2.f));
            practice->setAnchorPoint(Vec2(0.5f, 0.5f));
            practice->setPosition(ScreenUtils::middleTop() + Vec2(0.f, -340.f));
            addChild(practice, kLabelZ);
        }
    }
    if (_encore.on) showEncoreHud();
    _progressBar = ProgressBar::create(visible.width);
    if (_progressBar) {
        _progressBar->setPosition(ScreenUtils::bottomLeft() +
                                  Vec2(0.f, AppUtils::safeArea().getMaxY() - ScreenUtils::minY - ProgressBar::kTopMargin));
        addChild(_progressBar, kLabelZ);
    }

    buildBanner();
    showKeycaps();
    addPauseButton();
    engine::Label::prepareAll(this);
}

void PlayScene::startBanner() {
    if (!_bannerContent) {
        // Without the sheet there is no banner to slide in; the song still begins.
        createTiles(true, false);
        if (!_tileBoard.tiles().empty()) (_startTile = _tileBoard.tiles().front())->setStart();
        return;
    }
    // The board is built while the banner comes in, and the song starts once both are done.
    _tileBoard.begin(_clip.get(), false);
    schedule([this](float) { buildSlice(); }, kBuildKey);
    _bannerContent->runAction(engine::Sequence::create(engine::MoveTo::create(0.25f, Vec2(0.f, 0.f)),
                                                       engine::CallFunc::create([this] { startBoard(); })));
}

void PlayScene::createTiles(bool start, bool goldRush) {
    if (!_board || (!goldRush && !_clip)) return;
    _tileBoard.begin(_clip.get(), goldRush);
    finishTiles(start);
}

void PlayScene::finishTiles(bool start) {
    if (!_tileBoard.isBuilding()) return;
    _tileBoard.finishBuild();
    unschedule(kBuildKey);
    PianoTile* first = _tileBoard.expectedTile();
    if (_tileBoard.tiles().empty() || !first) return;

    SongClock& clock = _tileBoard.clock();
    if (start) {
        moveTo(State::RunIn);
        clock.set(first->getSecond() - kRunInLead);
        schedule([this](float dt) { runIn(dt); }, kRunInTick, kRunInKey);
    } else if (_tileBoard.isGoldRush()) {
        clock.set((first->getSecond() - kGoldLead) * _speedFactor);
    } else {
        // An encore's next round: the board keeps moving and its first tile reaches the hit line
        // kEncoreLead real seconds from now.
        clock.set(first->getSecond() - kEncoreLead * _speedFactor * getSongRate());
    }
    _tileBoard.updateLive(0.f);
    record();
}

void PlayScene::buildSlice() {
    if (!_tileBoard.build(kNotesPerFrame, kLayoutsPerFrame, kOrderingPerFrame)) return;
    unschedule(kBuildKey);
    if (_isStartWanted) {
        _isStartWanted = false;
        startBoard();
    }
}

void PlayScene::startBoard() {
    if (_tileBoard.isBuilding() && !_tileBoard.build(0, 0, 0)) {
        // Still building: the run-in starts with the frame that finishes it.
        _isStartWanted = true;
        return;
    }
    finishTiles(true);
    if (_tileBoard.tiles().empty()) return;
    _startTile = _tileBoard.tiles().front();
    _startTile->setStart();
    prefetchResultPictures();
}

void PlayScene::runIn(float dt) {
    if (!getExpectedTile()) {
        unschedule(kRunInKey);
        return;
    }
    SongClock& clock = _tileBoard.clock();
    const float before = clock.now();
    float step = kRunInRate * dt;
    clock.advance(step);
    bool arrived = false;
    if (clock.now() >= getExpectedTile()->getSecond()) {
        clock.set(getExpectedTile()->getSecond() - 0.0001f);
        step = clock.now() - before;
        arrived = true;
    }
    PianoTile* target = getExpectedTile();
    _tileBoard.updateLive(step);
    // A tap just before the arrival plays the target in these very updates: the run-in then goes
    // on to the next expected tile instead of stopping with it far above the hit line.
    if (!arrived || !getExpectedTile() || getExpectedTile() != target) return;

    moveTo(_run.isStarted() ? State::WaitingForTap : State::WaitingForFirstTap);
    getExpectedTile()->setStart();
    getExpectedTile()->revive();
    int progress = 0;
    for (PianoTile* t = _tileBoard.tiles().front(); t && t != getExpectedTile(); t = t->getNext()) progress += t->getTileCount();
    if (_starbar) _starbar->setProgress(progress);
    showProgress();
    unschedule(kRunInKey);
    if (!_run.isStarted() && _start.songId == kFirstSongId && !_encore.on) showFirstSongLine();
}

void PlayScene::update(float dt) {
    BaseScene::update(dt);
    if (_tileBoard.hasTilesToRelease()) _tileBoard.releaseSome();
    ReplaySession::instance().setSongTime(_tileBoard.clock().now());
    updateKeycaps();
    if (!_run.isStarted()) return;

    if (_scoreLabel && _starbar && _scoreLabel->getTag() != _starbar->getScore()) {
        const int shown = _scoreLabel->getTag() + 1;
        char text[16];
        std::snprintf(text, sizeof text, "%d", shown);
        _scoreLabel->setString(text);
        _scoreLabel->setTag(shown);
        if (!_scoreLabel->getActionByTag(kScorePopTag)) {
            auto* pop = engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.25f), engine::ScaleTo::create(0.1f, 1.0f));
            pop->setTag(kScorePopTag);
            _scoreLabel->runAction(pop);
        }
    }

    if (_run.isScriptedMotion() || _run.isWaitingForTap() || _tileBoard.tiles().empty()) return;
    const float step = _speedFactor * getSongRate() * dt;
    _tileBoard.clock().advance(step);
    _tileBoard.updateLive(step);
    // A tile that failed in these very updates (the last one, missed) ends nothing: the board
    // stands for the revive offer.
    if (_run.isScriptedMotion()) return;
    // The phase ends once the last tile has left the board and the accompaniment has sounded its
    // last note: a closing chord after the melody's last tile is part of the song.
    if (_tileBoard.isPhaseOver()) finish();
}

engine::Vec2 PlayScene::toBoard(engine::Touch* touch) const {
    return _board ? _board->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
}

Vec2 PlayScene::pressPoint(int touchId, Vec2 position) const {
    const int lane = LaneKeys::laneOfTouch(touchId);
    if (lane == 0 || !_board) return position;
    // A lane key is a finger laid on its lane where the lane's next tile is: the lowest tile of
    // the lane still to be played while any of it shows; else the lowest played one still there
    // (a second press, which the tile ignores); else the lane's empty spot at the hit line.
    const float height = _board->getContentSize().height;
    const PianoTile* unplayed = nullptr;
    const PianoTile* played = nullptr;
    auto consider = [&](const PianoTile* tile) {
        if (!tile->isVisibleTile() || !tile->isVisible() || tile->getLane() != lane) return;
        const engine::Rect box = tile->getBoundingBox();
        if (box.getMaxY() <= 0.f || box.getMinY() >= height) return;
        const PianoTile*& lowest = tile->isPlayed() ? played : unplayed;
        if (!lowest || box.getMinY() < lowest->getBoundingBox().getMinY()) lowest = tile;
    };
    for (const PianoTile* tile : _tileBoard.liveTiles()) {
        consider(tile);
        // Only the first linked tile of a chord stands in a lane; the others play by themselves.
        if (!tile->getLinkedTiles().empty()) consider(tile->getLinkedTiles().front());
    }
    const PianoTile* target = unplayed ? unplayed : played;
    const float x = (static_cast<float>(lane) - 0.5f) * _board->getContentSize().width / LaneKeys::kLanes;
    if (!target) return Vec2(x, PianoTile::_perfectPosY + LaneKeys::kAboveHitLine);
    const engine::Rect box = target->getBoundingBox();
    const float low = std::max(box.getMinY(), 0.f);
    const float high = std::min(box.getMaxY(), height);
    return Vec2(x, (low + high) / 2.f);
}

bool PlayScene::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (LaneKeys::laneOfTouch(touch->getID()) != 0) laneKeyPressed();
    if (_run.isPaused() || _run.isCountingIn()) return false;
    if (!_run.isWaitingForTap() && _run.isScriptedMotion()) return false;
    if (!getExpectedTile()) return false;
    const int id = touch->getID();
    // Fingers, the mouse and lane keys meet here: from now on a press is a point on the board.
    const Vec2 position = pressPoint(id, toBoard(touch));

    if (!_run.isStarted()) {
        if (!getExpectedTile()->onTouchBegan(position, getExpectedTile(), id)) return false;
        // Tapped on its way down, the run-in goes on to the next tile's arrival.
        moveTo(_run.isScriptedMotion() ? State::RunInAfterTap : State::Playing);
        removeChildByName("banner");
        if (engine::Node* caps = getChildByName(kKeycapsName))
            caps->runAction(engine::MoveTo::create(0.25f, ScreenUtils::bottomLeft()));
        if (engine::Node* line = getChildByName(kFirstSongLineName)) {
            line->runAction(engine::Sequence::create(engine::FadeOut::create(0.3f), engine::RemoveSelf::create()));
        }
        return true;
    }
    if (_run.isWaitingForTap()) {
        if (!getExpectedTile()->onTouchBegan(position, getExpectedTile(), id)) return false;
        moveTo(State::Playing);
        hideGoOn();
        return true;
    }
    for (PianoTile* tile : _tileBoard.liveTiles())
        if (tile->onTouchBegan(position, getExpectedTile(), id)) return true;
    if (getExpectedTile()->isVisible()) getExpectedTile()->forceFail(position);
    return false;
}

void PlayScene::onTouchMoved(engine::Touch* touch, engine::Event*) {
    const Vec2 position = toBoard(touch);
    for (PianoTile* tile : _tileBoard.liveTiles()) tile->onTouchMoved(position, getExpectedTile(), touch->getID());
}

void PlayScene::onTouchEnded(engine::Touch* touch, engine::Event*) {
    const Vec2 position = toBoard(touch);
    for (PianoTile* tile : _tileBoard.liveTiles()) tile->onTouchEnded(position, getExpectedTile(), touch->getID());
}

void PlayScene::onTouchCancelled(engine::Touch* touch, engine::Event*) {
    const Vec2 position = toBoard(touch);
    for (PianoTile* tile : _tileBoard.liveTiles()) tile->onTouchCancelled(position, getExpectedTile(), touch->getID());
}

void PlayScene::onScore(PianoTile* tile, int points) {
    ReplaySession::instance().tilePlayed(tile->getLane(), tile->getSecond(), points);
    if (_starbar) _starbar->addScore(points);
    if (tile->getStar() > _starCount) {
        _starCount = tile->getStar();
        announceStar();
    }
    if (getExpectedTile() && getExpectedTile()->isPlayAll()) {
        if (_starbar) _starbar->addProgress(getExpectedTile()->getTileCount());
        _tileBoard.setExpectedTile(getExpectedTile()->getNext());
    }
    record();
}

void PlayScene::clearTiles() { _tileBoard.clear(); }

void PlayScene::moveTo(State state) {
    if (!_run.isGoingToResult()) _run.go(state);
}

void PlayScene::finish() {
    clearTiles();
    _record.completed();
    record();
    completeSong();
}

void PlayScene::completeSong() {
    if (_run.isGoingToResult()) return;
    if (_encore.on) {
        // An encore has no gold rush: the next round follows at once, faster.
        nextEncoreRound();
        return;
    }
    if (!_run.hasReachedGoldRush()) {
        moveTo(State::GoldRush);
        goldRush();
        return;
    }
    moveTo(State::Complete);
    // However the stars were passed on the way, a finished run has all three.
    _starCount = 3;
    record();
    SoundManager::getInstance()->stop2d(kClap);
    unscheduleUpdate();
    scheduleOnce([this](float) { gotoResult(); }, kResultDelay, kGotoResultKey);
}

void PlayScene::updateTileSpeed() {
    // The built-in values stand in for a start without the services' defaults, and for a fetched
    // value that would stop the board or run it backwards.
    static constexpr float kFallback[] = {1.0f, 1.2f, 1.4f, 1.75f};
    char key[16];
    std::snprintf(key, sizeof key, "speed%d", _starCount);
    float factor = firebase::Firebase::remoteConfig()->getFloat(key);
    if (!(factor > 0.f) || !std::isfinite(factor)) factor = kFallback[std::clamp(_starCount, 0, 3)];
    _speedFactor = ReplaySession::instance().speedFor(_starCount, factor);
}

void PlayScene::goldRush() {
    clearTiles();
    updateTileSpeed();
    createTiles(false, true);
    SoundManager::getInstance()->preload(kClap);
    scheduleOnce([](float) { SoundManager::getInstance()->play2d(kClap, true, 1.0f, -1.0f); },
                 kGoldRushSoundAt / (_speedFactor * getSongRate()), kGoldRushSoundKey);
    scheduleOnce([this](float) { showGoldRushText(); }, kGoldRushTextAt / (_speedFactor * getSongRate()),
                 kGoldRushTextKey);
}

bool PlayScene::isQuietStretch() const {
    // Nothing to play on the board: a rest in the melody, the wait before the gold rush.
    if (!_run.isStarted() || _run.isWaitingForTap() || _run.isScriptedMotion() || _run.isPaused()) return false;
    return std::none_of(_tileBoard.liveTiles().begin(), _tileBoard.liveTiles().end(), [](const PianoTile* t) { return t->isVisibleTile(); });
}

void PlayScene::endReplayRun(bool toResult) {
    const int score = _starbar ? _starbar->getScore() : 0;
    ReplaySession::instance().runEnded(score, _starCount, RunRecord::last().completed, toResult);
}

void PlayScene::prefetchResultPictures() {
    // The cover and the result screen each show a full-screen picture; decoded while the song
    // plays, on threads of their own, the frames that build them only upload them. A watched
    // run ends without either.
    if (ReplaySession::instance().isWatching()) return;
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    cache->prefetch(SceneAdTransition::kCoverPicture);
    cache->prefetch(ResultScene::kBackground);
}

void PlayScene::gotoResult() {
    if (_run.isGoingToResult()) return;
    _run.go(State::GoingToResult);
    if (ReplaySession::instance().isWatching()) {
        // Watching pays nothing and records nothing: the session says where to go next.
        endReplayRun(true);
        return;
    }
    endReplayRun(true);
    // An encore's record is its own (crowns, tiles), raised here; the song's stars and best stay.
    if (_practiceSpeed == 0 && _encore.on) recordEncore();
    const ResultData data = _record.keep(tally());
    record();
    // The result screen plays no notes: the song's go before its pictures come (a note still
    // sounding plays to its end).
    SoundManager::getInstance()->prepareNotes({});
    ResultScene* result = ResultScene::createScene(data);
    SceneAdTransition* cover = result ? SceneAdTransition::createReplaceScene(result, true) : nullptr;
    if (!cover) {
        leave();
        return;
    }
    BaseScene::replaceScene(cover, true);
}

void PlayScene::leave() {
    if (leaveHandler()) {
        leaveHandler()();
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    if (director->getSceneStackSize() > 1) BaseScene::popScene();
    else BaseScene::replaceScene(SceneRegistry::createScene(SceneRegistry::SceneId::First), true);
}

void PlayScene::onExit() {
    // A run left before its result (leave, restart, quit) is over all the same; an encore keeps
    // what it reached.
    recordEncore();
    endReplayRun(false);
    BaseScene::onExit();
    // A long clip's notes are megabytes: freed off the frame that leaves the song.
    engine::let_go::later(std::shared_ptr<MidiFile>(std::move(_clip)));
    if (!_run.isGoingToResult()) {
        engine::TextureCache* cache = engine::TextureCache::getInstance();
        cache->cancelPrefetch(SceneAdTransition::kCoverPicture);
        cache->cancelPrefetch(ResultScene::kBackground);
    }
}

void PlayScene::cleanup() {
    BaseScene::cleanup();
    SoundManager::getInstance()->unload(kClap);
}
