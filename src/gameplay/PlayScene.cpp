#include "gameplay/PlayScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/AppUtils.h"
#include "app/LaneKeys.h"
#include "app/SceneConfig.h"
#include "app/SceneRegistry.h"
#include "app/SceneRegistry.h"
#include "app/ScreenUtils.h"
#include "app/TexturePacker.h"
#include "app/ZOrder.h"
#include "ads/Firebase.h"
#include "ads/RemoteConfig.h"
#include "ads/SceneAdTransition.h"
#include "audio/SoundManager.h"
#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/let_go.h"
#include "engine/harness/report.h"
#include "engine/render/label.h"
#include "engine/render/layer_color.h"
#include "engine/render/scale9_sprite.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_cache.h"
#include "engine/ui/button.h"
#include "gameplay/PausePanel.h"
#include "gameplay/PianoTile.h"
#include "localization/NoteNames.h"
#include "gameplay/ReplaySession.h"
#include "popups/MenuWidgets.h"
#include "gameplay/ProgressBar.h"
#include "gameplay/ResultData.h"
#include "gameplay/RunAgain.h"
#include "gameplay/ResultScene.h"
#include "gameplay/Starbar.h"
#include "localization/Localization.h"
#include "popups/PopupMessageUI.h"
#include "popups/PopupRevive.h"
#include "popups/ShopView.h"
#include "profile/Encore.h"
#include "profile/Practice.h"
#include "profile/SongProfile.h"
#include "profile/UserProfile.h"
#include "songs/MidiFile.h"
#include "songs/SongRecord.h"
#include "songs/TileRule.h"

using engine::Size;
using engine::Vec2;
using Play = TexturePacker::Sprite_play;
using State = RunState::State;

namespace {

constexpr const char* kBackground = "background/bg_play.jpg";
constexpr const char* kClap = PlayScene::kClapSound;
constexpr int kBoardZ = ZOrder::kBoard;
constexpr int kDecorationZ = ZOrder::kDecoration;
constexpr int kLabelZ = ZOrder::kContent;
static_assert(PlayScene::kHitLineRatio == LaneKeys::kHitLineRatio, "a lane key's finger starts at the hit line");

std::function<void()>& leaveHandler() {
    static std::function<void()> handler;
    return handler;
}

PlayScene::RunSummary& summary() { return engine::RunReport::instance().state<PlayScene::RunSummary>(); }

const std::string& fontCommon() { return Localization::getFontCommon(); }


engine::Label* makeLabel(const std::string& text, float size, const engine::Color3B& colour) {
    auto* label = engine::Label::createWithTTF(text, fontCommon(), size);
    if (label) label->setTextColor(engine::Color4B(colour, 255));
    return label;
}

}  // namespace

engine::Scene* PlayScene::createScene(const SongStart& start) { return PlayScene::create(start); }

PlayScene* PlayScene::create(const SongStart& start) {
    PlayScene* scene = engine::createRef<PlayScene>();
    if (scene) scene->_start = start;
    return scene;
}

void PlayScene::setLeaveHandler(std::function<void()> handler) { leaveHandler() = std::move(handler); }

const PlayScene::RunSummary& PlayScene::lastRun() { return summary(); }

void PlayScene::record() {
    RunSummary& s = summary();
    if (_starbar) s.score = _starbar->getScore();
    // The report's progress is the song's: the gold rush counts its own tiles.
    if (_starbar && !_run.hasReachedGoldRush()) {
        s.progress = _starbar->getProgress();
        s.maxProgress = _starbar->getMaxProgress();
    }
    s.stars = _starCount;
    if (_encore.on) {
        s.encore = true;
        s.encoreRounds = _encore.round + 1;
        s.crowns = _encore.crowns;
        s.endlessTiles = getEndlessTiles();
        s.lastSpeed = _encore.speed;
    }
    showProgress();
}

void PlayScene::showProgress() {
    if (!_progressBar || !_starbar) return;
    // The gold rush after the song counts tiles of its own: the bar stays full.
    if (_run.hasReachedGoldRush()) _progressBar->show(1, 1, 3);
    else _progressBar->show(_starbar->getProgress(), _starbar->getMaxProgress(), _starCount);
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
    summary() = RunSummary();
    summary().title = _title;
    summary().rejected = _isRejected;
    summary().practiceSpeed = _practiceSpeed;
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

void PlayScene::addPauseButton() {
    _pauseButton = engine::Button::create(TexturePacker::Sprite_ui::pause_demo, TexturePacker::Sprite_ui::pause_demo_highlight,
                                          "", engine::TextureResType::PLIST);
    if (!_pauseButton) return;
    _pauseButton->setName(kPauseButtonName);
    const engine::Size size = _pauseButton->getContentSize();
    // Top left, under the progress bar: away from the hit line, where taps land.
    _pauseButton->setPosition(ScreenUtils::bottomLeft() +
                              Vec2(kPauseButtonInset + size.width / 2.f,
                                   AppUtils::safeArea().getMaxY() - ScreenUtils::minY - kPauseButtonDrop - size.height / 2.f));
    _pauseButton->addClickEventListener([this](engine::Ref*) { pauseSong(); });
    addChild(_pauseButton, kLabelZ);
}

void PlayScene::buildBanner() {
    const Size visible = engine::Director::getInstance()->getVisibleSize();
    auto* banner = Play::createPiano_lineSprite();
    if (!banner) return;
    banner->setName("banner");
    banner->setColor(engine::Color3B(255, 255, 255));
    banner->setContentSize(Size(visible.width, 400.f));
    banner->setAnchorPoint(Vec2(0.5f, 0.f));
    banner->setPosition(ScreenUtils::middleBottom());
    addChild(banner, kLabelZ);

    auto* content = engine::Node::create();
    content->setPosition(2.f * visible.width, 0.f);
    banner->addChild(content);
    _bannerContent = content;
    auto place = [content](engine::Node* node, float x, float y) {
        if (!node) return;
        node->setAnchorPoint(Vec2(0.f, 0.5f));
        node->setPosition(x, y);
        content->addChild(node);
    };
    place(makeLabel(_title, 80.f, engine::Color3B(0, 25, 51)), 100.f, 180.f);
    place(makeLabel(_singer, 50.f, engine::Color3B(64, 64, 64)), 100.f, 80.f);
    UserProfile* profile = UserProfile::getInstance();
    char best[16];
    const int songId = _start.songId;
    std::snprintf(best, sizeof best, "%d", songId >= 0 ? profile->getSongProfileById(songId)->point : 0);
    place(makeLabel(best, 80.f, engine::Color3B(64, 64, 64)), 250.f, 320.f);
    place(Play::createTrophySprite(), 100.f, 320.f);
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

std::string PlayScene::firstSongLineText() {
    // Two short sentences read best one over the other than wrapped wherever the width ends.
    std::string text = Localization::getString("play.firstsong");
    for (const char* stop : {". ", "\xe3\x80\x82", "! "}) {  // "。" closes a Japanese sentence
        const std::size_t at = text.find(stop);
        const std::size_t end = at == std::string::npos ? at : at + std::char_traits<char>::length(stop);
        if (end == std::string::npos || end >= text.size()) continue;
        text = text.substr(0, stop[0] == '.' || stop[0] == '!' ? at + 1 : end) + "\n" + text.substr(end);
        break;
    }
    // Where there is a keyboard, the keys play too.
    if (LaneKeys::hasKeyboard())
        text += "\n" + Localization::getStringFmt("play.firstsong.keys", LaneKeys::shown(LaneKeys::current()).c_str());
    return text;
}

void PlayScene::showFirstSongLine() { showLineOverExpectedTile(kFirstSongLineName, firstSongLineText()); }

void PlayScene::showLineOverExpectedTile(const std::string& name, const std::string& textShown) {
    if (!getExpectedTile() || !_board || getChildByName(name)) return;
    const Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::TTFConfig font(fontCommon(), kFirstSongLineFontSize);
    engine::Label* text = engine::Label::createWithTTF(font, textShown, engine::TextHAlignment::CENTER,
                                                       visible.width - 120.f);
    if (!text) return;
    text->setTextColor(engine::Color4B(engine::Color3B::WHITE, 255));
    const Size textSize = text->getContentSize();
    const Size box(visible.width - 80.f, textSize.height + 50.f);

    // Just over the tile, whose hint points at where to tap; above the tiles coming down.
    auto* line = engine::Node::create();
    line->setName(name);
    line->setContentSize(box);
    line->setAnchorPoint(Vec2(0.5f, 0.f));
    line->setCascadeOpacityEnabled(true);
    const engine::Rect tile = getExpectedTile()->getBoundingBox();
    const Vec2 top = _board->convertToWorldSpace(Vec2(visible.width / 2.f, tile.getMaxY()));
    line->setPosition(convertToNodeSpace(top) + Vec2(0.f, 30.f));
    if (auto* backing = engine::Scale9Sprite::createWithSpriteFrameName(TexturePacker::Sprite_ui::common_button,
                                                                        engine::Rect(40.f, 40.f, 20.f, 20.f))) {
        backing->setContentSize(box);
        backing->setAnchorPoint(Vec2(0.f, 0.f));
        backing->setColor(engine::Color3B(20, 30, 60));
        backing->setOpacity(215);
        line->addChild(backing);
    }
    text->setPosition(box.width / 2.f, box.height / 2.f);
    line->addChild(text, 1);
    line->setOpacity(0);
    line->runAction(engine::FadeIn::create(0.3f));
    addChild(line, kLabelZ);
}

void PlayScene::showGoOn() {
    if (!getExpectedTile()) return;
    showLineOverExpectedTile(kGoOnLineName, Localization::getString("play.goon"));
    // The tile to tap glows and fades, over and over, until it is tapped.
    if (getExpectedTile()->getChildByName(kGoOnPulseName)) return;
    auto* glow = engine::Scale9Sprite::createWithSpriteFrameName(Play::piano_tile, engine::Rect(4.f, 4.f, 260.f, 260.f));
    if (!glow) return;
    glow->setName(kGoOnPulseName);
    const Size size = getExpectedTile()->getContentSize();
    glow->setContentSize(size);
    glow->setAnchorPoint(Vec2(0.5f, 0.5f));
    glow->setPosition(size.width / 2.f, size.height / 2.f);
    glow->setColor(engine::Color3B(90, 200, 255));
    glow->setOpacity(0);
    glow->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeTo::create(kGoOnPulseHalf, 190), engine::FadeTo::create(kGoOnPulseHalf, 0))));
    getExpectedTile()->addChild(glow, 5);
}

void PlayScene::hideGoOn() {
    if (engine::Node* line = getChildByName(kGoOnLineName)) {
        line->setName("");
        line->runAction(engine::Sequence::create(engine::FadeOut::create(0.2f), engine::RemoveSelf::create()));
    }
    for (PianoTile* tile : _tileBoard.liveTiles())
        if (engine::Node* glow = tile->getChildByName(kGoOnPulseName)) glow->removeFromParent();
}

void PlayScene::showKeycaps() {
    if (!LaneKeys::hasKeyboard() || !_board || getChildByName(kKeycapsName)) return;
    const Size visible = engine::Director::getInstance()->getVisibleSize();
    auto* caps = engine::Node::create();
    caps->setName(kKeycapsName);
    // Over the song's banner while it is up, down to the bottom once it goes.
    caps->setPosition(ScreenUtils::bottomLeft() + Vec2(0.f, getChildByName("banner") ? kKeycapsOverBanner : 0.f));
    caps->setCascadeOpacityEnabled(true);
    const LaneKeys::Names& names = LaneKeys::current();
    for (int lane = 1; lane <= LaneKeys::kLanes; ++lane) {
        engine::Node* cap = LaneKeys::makeKeycap(names[static_cast<std::size_t>(lane - 1)], kKeycapSide);
        if (!cap) break;
        cap->setName("keycap." + std::to_string(lane));
        cap->setPosition((static_cast<float>(lane) - 0.5f) * visible.width / LaneKeys::kLanes, kKeycapLift);
        caps->addChild(cap);
    }
    caps->setOpacity(190);
    // Over the tiles and the banner, under the popups.
    addChild(caps, kLabelZ + 1);
}

void PlayScene::laneKeyPressed() {
    if (_keycapsStay) return;
    if (engine::Node* caps = getChildByName(kKeycapsName)) {
        caps->setName("");
        caps->runAction(engine::Sequence::create(engine::FadeOut::create(0.3f), engine::RemoveSelf::create()));
    }
}

void PlayScene::updateKeycaps() {
    // The keys may change while the song is up (a script's keys): the caps follow.
    engine::Node* caps = getChildByName(kKeycapsName);
    if (!caps) return;
    const LaneKeys::Names& names = LaneKeys::current();
    for (int lane = 1; lane <= LaneKeys::kLanes; ++lane)
        LaneKeys::setKeycapName(caps->getChildByName("keycap." + std::to_string(lane)),
                                names[static_cast<std::size_t>(lane - 1)]);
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

void PlayScene::announceStar() {
    const Size visible = engine::Director::getInstance()->getVisibleSize();
    auto* node = engine::Node::create();
    node->setName("starAnnouncement");
    node->setPosition(visible.width / 2.f, 0.8f * visible.height);
    for (int i = 0; i < _starCount; ++i) {
        auto* star = engine::Sprite::createWithSpriteFrameName(TexturePacker::Sprite_ui::star_big_active);
        if (!star) break;
        star->setPosition((static_cast<float>(i) - static_cast<float>(_starCount - 1) / 2.f) * 250.f, 0.f);
        node->addChild(star);
    }
    node->setCascadeOpacityEnabled(true);
    node->setOpacity(0);
    node->setScale(1.25f);
    node->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.5f),
        engine::Spawn::create(engine::ScaleTo::create(0.25f, 0.7f), engine::FadeIn::create(0.2f)),
        engine::DelayTime::create(0.3f),
        engine::Spawn::create(engine::ScaleTo::create(0.25f, 1.25f), engine::FadeOut::create(0.2f)),
        engine::RemoveSelf::create()));
    addChild(node, kLabelZ);
}

void PlayScene::onFailed(PianoTile* tile) {
    if (tile) ReplaySession::instance().tileMissed(tile->getLane(), tile->getSecond());
    ++summary().failures;
    record();
    // A second tile slipping by in the same frame changes nothing: the board already stands for
    // the one offer. Nor does a miss on the way out: the run is over.
    const State under = _run.underneath();
    if (under == State::ShowingMiss || under == State::Failed || _run.isGoingToResult()) return;
    // A tile missed fails once it has left the board: the board rolls back (as a revive does) so
    // the player sees the very tile, standing above the bottom edge and blinking red, before the
    // offer. A wrong tap fails the expected tile where it stands, in sight.
    const bool showMiss = tile && tile == getExpectedTile() && tile->isFinished();
    moveTo(showMiss ? State::ShowingMiss : State::Failed);
    if (showMiss) {
        schedule([this](float dt) { rewind(dt); }, kRewindTick, kReviveRewindKey);
        return;
    }
    scheduleOnce([this](float) { showRevivePopup(); }, kMissShowSeconds, kRevivePopupKey);
}

void PlayScene::clearTiles() { _tileBoard.clear(); }

void PlayScene::moveTo(State state) {
    if (!_run.isGoingToResult()) _run.go(state);
}

void PlayScene::finish() {
    clearTiles();
    summary().completed = true;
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

void PlayScene::showGoldRushText() {
    if (!_scoreLabel) return;
    auto* text = makeLabel(Localization::getString("top.bonus.title"), 300.f, engine::Color3B(255, 127, 0));
    if (!text) return;
    text->setName(kGoldRushTextName);
    text->enableShadow(engine::Color4B(0, 0, 0, 255), Size(2.f, -2.f));
    const Size label = _scoreLabel->getContentSize();
    text->setPosition(label.width / 2.f, label.height / 2.f - 400.f);
    text->setOpacity(255);
    text->setScale(0.5f);
    text->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::ScaleTo::create(1.0f, 1.0f), engine::FadeOut::create(1.0f)),
        engine::RemoveSelf::create()));
    _scoreLabel->addChild(text);
}

void PlayScene::showRevivePopup() {
    if (_run.isGoingToResult() || getChildByName("revivePopup")) return;
    ReplaySession& replay = ReplaySession::instance();
    if (replay.offerShown()) {
        // A watched run answers the offer as the recorded one did, and pays nothing for it.
        replay.setOfferAnswer([this](bool revive) {
            if (revive) {
                ReplaySession::instance().revived("replay");
                startRevive();
            } else {
                ReplaySession::instance().offerClosed();
                gotoResult();
            }
        });
        return;
    }
    prefetchResultPictures();
    PopupRevive* popup = PopupRevive::create();
    if (!popup) {
        // Without the offer there is no way on: the run ends as if it had been declined.
        gotoResult();
        return;
    }
    popup->setName("revivePopup");
    popup->setOnCloseCallback([this] {
        ReplaySession::instance().offerClosed();
        gotoResult();
    });
    popup->setOnReviveCallback([this] {
        ReplaySession::instance().revived("offer");
        startRevive();
    });
    addChild(popup, kPopupZ);
}

void PlayScene::startRevive() {
    moveTo(State::Rewinding);
    scheduleOnce([this](float) { schedule([this](float dt) { rewind(dt); }, kRewindTick, kReviveRewindKey); },
                 kReviveDelay, kReviveDelayKey);
}

void PlayScene::showReplayBanner() {
    auto* banner = makeLabel(Localization::getString("replay.banner"), 64.f, engine::Color3B(255, 255, 255));
    if (!banner) return;
    banner->setName("replay.banner");
    banner->enableShadow(engine::Color4B(0, 0, 0, 255), Size(2.f, -2.f));
    banner->setAnchorPoint(Vec2(0.5f, 1.f));
    // Below the score, which sits at the top of the board.
    banner->setPosition(ScreenUtils::middleTop() - Vec2(0.f, 300.f));
    addChild(banner, kLabelZ + 1);

    // How fast the watch goes: 1x, 2x, 4x, round again.
    auto* speed = MenuWidgets::makeButton(TexturePacker::Sprite_ui::common_button, TexturePacker::Sprite_ui::common_button);
    if (!speed) return;
    speed->setName("replay.speed");
    MenuWidgets::sliceButton(speed, engine::Rect(40.f, 40.f, 20.f, 20.f), Size(170.f, 110.f));
    const engine::Color3B ink(20, 30, 60);
    MenuWidgets::setTitle(speed, "1x", 56.f, ink);
    speed->setPosition(ScreenUtils::middleTop() - Vec2(-330.f, 335.f));
    speed->addClickEventListener([speed, ink](engine::Ref*) {
        const int now = ReplaySession::instance().nextWatchSpeed();
        MenuWidgets::setTitle(speed, std::to_string(now) + "x", 56.f, ink);
    });
    addChild(speed, kLabelZ + 1);
}

bool PlayScene::isQuietStretch() const {
    // Nothing to play on the board: a rest in the melody, the wait before the gold rush.
    if (!_run.isStarted() || _run.isWaitingForTap() || _run.isScriptedMotion() || _run.isPaused()) return false;
    return std::none_of(_tileBoard.liveTiles().begin(), _tileBoard.liveTiles().end(), [](const PianoTile* t) { return t->isVisibleTile(); });
}

void PlayScene::endReplayRun(bool toResult) {
    const int score = _starbar ? _starbar->getScore() : 0;
    ReplaySession::instance().runEnded(score, _starCount, summary().completed, toResult);
}

void PlayScene::rewind(float dt) {
    if (!getExpectedTile()) {
        unschedule(kReviveRewindKey);
        return;
    }
    const float target = getExpectedTile()->getSecond();
    auto direction = [target](float clock) { return clock > target ? -1.f : 1.f; };
    SongClock& clock = _tileBoard.clock();
    const float d = direction(clock.now());
    const float candidate = clock.now() + kRewindRate * dt * d;
    if (direction(candidate) == d) {
        clock.set(candidate);
        _tileBoard.updateLive(dt);
        return;
    }
    const float step = target - clock.now();
    clock.set(target);
    _tileBoard.updateLive(step);
    unschedule(kReviveRewindKey);

    if (_run.underneath() == State::ShowingMiss) {
        moveTo(State::Failed);
        getExpectedTile()->showMissed(kMissBlinkSeconds);
        scheduleOnce([this](float) { showRevivePopup(); }, kMissBlinkSeconds + kMissStandSeconds, kRevivePopupKey);
        return;
    }
    moveTo(State::WaitingForTap);
    getExpectedTile()->revive();
    int progress = 0;
    for (PianoTile* t = _tileBoard.tiles().empty() ? nullptr : _tileBoard.tiles().front(); t && t != getExpectedTile(); t = t->getNext()) {
        t->setDone();
        progress += t->getTileCount();
    }
    if (_starbar) _starbar->setProgress(progress);
    record();
    showGoOn();
}

// --- pause ----------------------------------------------------------------------------------------

bool PlayScene::canPause() const {
    // Before the tiles are built there is nothing to stop (and the banner's arrival would start
    // the run-in under the panel); the revive offer holds the board still by itself.
    return _board && !_tileBoard.tiles().empty() && !_run.isGoingToResult() && !_isRejected && !_run.isPaused() &&
           !getChildByName("revivePopup");
}

void PlayScene::pauseSong() {
    if (_run.isGoingToResult()) return;
    if (_run.isCountingIn()) {
        // The scene is still paused under the count-in: back to the panel.
        removeChildByName(kCountInName);
    } else {
        if (!canPause()) return;
        // The scene's own callbacks stop: the song clock and the tiles (update), the run-in and
        // the rewinds, the offer's, the gold rush's and the result's timers.
        engine::Node::pause();
        SoundManager::getInstance()->pause(kClap);
    }
    _run.go(State::Paused);
    if (_pauseButton) _pauseButton->setVisible(false);
    PausePanel* panel = PausePanel::create({[this] { resumeSong(); }, [this] { restartSong(); }, [this] { leaveSong(); }});
    if (panel) addChild(panel, kPopupZ);
}

void PlayScene::resumeSong() {
    if (!_run.isPaused() || _run.isGoingToResult()) return;
    _run.go(State::CountingIn);
    removeChildByName(PausePanel::kName);
    auto* count = makeLabel("3", kCountInFontSize, engine::Color3B(255, 255, 255));
    if (!count) {
        endCountIn();
        return;
    }
    count->setName(kCountInName);
    count->enableShadow(engine::Color4B(0, 0, 0, 255), Size(4.f, -4.f));
    count->setAnchorPoint(Vec2(0.5f, 0.5f));
    count->setPosition(ScreenUtils::middle());
    // The label's own actions: the scene's are paused until the count ends.
    count->runAction(engine::Sequence::create(
        engine::DelayTime::create(kCountInStep), engine::CallFunc::create([count] { count->setString("2"); }),
        engine::DelayTime::create(kCountInStep), engine::CallFunc::create([count] { count->setString("1"); }),
        engine::DelayTime::create(kCountInStep), engine::CallFunc::create([this] { endCountIn(); }),
        engine::RemoveSelf::create()));
    addChild(count, kPopupZ);
}

void PlayScene::endCountIn() {
    // Back to the state the pause interrupted.
    if (_run.isCountingIn() && !_run.isGoingToResult()) _run.go(_run.underneath());
    if (_pauseButton) _pauseButton->setVisible(true);
    engine::Node::resume();
    SoundManager::getInstance()->resume(kClap);
}

void PlayScene::restartSong() {
    if (_run.isGoingToResult()) return;  // already on the way out
    if (endWatching()) return;
    // The same start again, paid as a replay from the result screen is (RunAgain.h); an encore
    // starts again from its first round.
    std::optional<SongStart> again = run_again::pay(_start);
    if (!again) {
        PopupMessageUI* popup = PopupMessageUI::create(Localization::getString("popup.not_enough.energy"), [this] {
            if (ShopView* shop = ShopView::create(ShopView::SHOP_ENERGY)) addChild(shop, kPopupZ + 2);
        });
        if (popup) addChild(popup, kPopupZ + 1);
        return;
    }
    again->encore = _encore.on;
    PlayScene* play = PlayScene::create(*again);
    if (!play) return;
    SceneAdTransition* cover = SceneAdTransition::createReplaceScene(play, false);
    if (!cover) return;
    _run.go(State::GoingToResult);  // nothing of this run is recorded from here on
    BaseScene::replaceScene(cover, true);
}

bool PlayScene::endWatching() {
    // A watched run is left as it ends: back where the watching started, nothing paid or spent.
    if (!ReplaySession::instance().isWatching()) return false;
    if (!_run.isGoingToResult()) _run.go(State::GoingToResult);
    endReplayRun(true);
    return true;
}

void PlayScene::leaveSong() {
    if (_run.isGoingToResult()) return;
    if (endWatching()) return;
    auto* top = dynamic_cast<BaseScene*>(SceneRegistry::createScene(SceneRegistry::SceneId::Top));
    SceneAdTransition* cover = top ? SceneAdTransition::createReplaceScene(top, false) : nullptr;
    if (!cover) return;
    // The play was counted when the song started; nothing else of the run is recorded.
    _run.go(State::GoingToResult);
    BaseScene::replaceScene(cover, true);
}

bool PlayScene::onBack() {
    if (_run.isPaused()) resumeSong();
    else pauseSong();
    return true;
}

void PlayScene::onFocusLost() {
    ReplaySession::instance().focusLost();
    if (_run.isCountingIn() || canPause()) pauseSong();
}

void PlayScene::onFocusGained() {
    // Coming back resumes every sound; the loop of a paused gold rush waits for the count-in.
    if (_run.isPaused() || _run.isCountingIn()) SoundManager::getInstance()->pause(kClap);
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
    UserProfile* profile = UserProfile::getInstance();
    const int score = _starbar ? _starbar->getScore() : 0;
    const int songId = _start.songId;
    int earlierBest = 0;
    // A clip from outside the catalogue earns nothing in the catalogue's records.
    if (songId >= 0) {
        const SongProfile* song = profile->getSongProfileById(songId);
        earlierBest = song ? song->point : 0;
    }
    if (_practiceSpeed > 0) {
        // Practice keeps no score and no stars: only that the song was practised.
        if (songId >= 0) Practice::markPractised(songId);
    } else if (_encore.on) {
        // An encore's record is its own (crowns, tiles); the song's stars and best score stay.
        recordEncore();
    } else if (songId >= 0) {
        profile->setStar(songId, _starCount);
        // Stars of the player's own songs stay out of the wallet: the economy is the catalogue's.
        if (songId < SongRecord::kFirstOwnSongId) profile->addStar(_starCount);
        profile->setScoreForCurrentSong(score);
    }

    ResultData data;
    data.songId = songId;
    data.start = _start;
    data.practiceSpeed = _practiceSpeed;
    data.songTitle = _title;
    data.score = score;
    data.stars = _practiceSpeed > 0 || _encore.on ? 0 : _starCount;
    // A practice run or an encore is no record: the best stays the song's own.
    const bool keepsBest = _practiceSpeed > 0 || _encore.on;
    data.best = keepsBest ? earlierBest : std::max(earlierBest, score);
    data.isFailed = !_run.hasReachedGoldRush();
    // A failed run may set the best, but it is no record to celebrate: the screen says "Best: N".
    data.isRecord = !keepsBest && !data.isFailed && earlierBest > 0 && score > earlierBest;
    if (_encore.on) {
        data.isEncore = true;
        data.crowns = _encore.crowns;
        data.endlessTiles = getEndlessTiles();
        data.isEncoreBest = _encore.crowns > _encore.crownsBefore || data.endlessTiles > _encore.tilesBest;
    }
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
