#include "gameplay/PianoTile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "localization/Localization.h"
#include "app/TexturePacker.h"
#include "audio/SoundManager.h"
#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/random.h"
#include "engine/render/label.h"
#include "engine/render/layer_color.h"
#include "engine/render/scale9_sprite.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "songs/MidiFile.h"
#include "songs/MidiNote.h"
#include "songs/TileRule.h"

using engine::Rect;
using engine::Size;
using engine::Vec2;
using Play = TexturePacker::Sprite_play;

float PianoTile::_speed = 500.f;
float PianoTile::_perfectPosY = 576.f;
NoteNameStyle PianoTile::_noteNames = NoteNameStyle::Off;

namespace {

const Rect kTileInsets(4.f, 4.f, 260.f, 260.f);
constexpr uint8_t kTouchedOpacity = 64;
constexpr float kTouchedFadeSeconds = 0.3f;
const engine::Color3B kMissedColour(230, 40, 40);
constexpr uint8_t kMissedCoverAlpha = 210;
constexpr int kMissedBlinks = 4;

// The visible size, fixed for a run: lanes are quarters of its width.
Size visibleSize() { return engine::Director::getInstance()->getVisibleSize(); }

float laneX(int lane) { return (static_cast<float>(lane) - 0.5f) * visibleSize().width / 4.f; }

constexpr float kNoteNameSize = 64.f;
constexpr float kNoteNameFoot = 22.f;
constexpr float kNoteNameX = 66.f;

engine::Scale9Sprite* makeTilePicture(const std::string& frame, const Size& size) {
    auto* s = engine::Scale9Sprite::createWithSpriteFrameName(frame, kTileInsets);
    if (!s) return nullptr;
    s->setAnchorPoint(Vec2(0.5f, 0.5f));
    s->setContentSize(size);
    s->setPosition(size.width / 2.f, size.height / 2.f);
    return s;
}

// The long-tile indicator: a rail with rounded caps down the middle of the tile.
void addHead(engine::Scale9Sprite* picture, const Size& tileSize, float duration) {
    if (!picture) return;
    picture->removeChildByName("head");
    const engine::SpriteFrame* frame =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(Play::piano_indicator);
    if (!frame) return;
    Size original = frame->getOriginalSize();
    auto* head = engine::Scale9Sprite::createWithSpriteFrame(
        frame, Rect(0.f, 34.f, original.width, original.height - 68.f));
    if (!head) return;
    head->setName("head");
    head->setAnchorPoint(Vec2(0.5f, 0.5f));
    head->setContentSize(Size(original.width, (duration - 0.1f) * PianoTile::_speed));
    head->setPosition(tileSize.width / 2.f, tileSize.height / 2.f);
    picture->addChild(head);
}

}  // namespace

PianoTile* PianoTile::create(const MidiNote& note, bool visible, const SongClock* clock) {
    return engine::createRefWith<PianoTile>(&PianoTile::initWithNote, note, visible, clock);
}

bool PianoTile::initWithNote(const MidiNote& note, bool visible, const SongClock* clock) {
    if (!engine::Node::init()) return false;
    _clock = clock;
    if (visible) _flags |= kVisible;
    else _flags &= ~kVisible;
    _flags &= ~kPlayed;
    _key = note.getKey();
    _velocity = note.getVelocity();
    _start = note.getSecond();
    _duration = note.getDurationSecod();
    _startMs = note.getTick();
    _durationMs = note.getDurationTick();
    if (!visible) return true;

    Size size(kTileWidth, _duration * _speed);
    setContentSize(size);
    setAnchorPoint(Vec2(0.5f, 0.f));
    setPositionY(_perfectPosY + _start * _speed);
    return true;
}

void PianoTile::dress() {
    if (!isVisibleTile() || _picture) return;
    const Size size = tileSize();
    _picture = makeTilePicture(Play::piano_tile, size);
    if (_picture) addChild(_picture);
    const std::string name = NoteNames::nameOf(_key, _noteNames);
    if (!name.empty()) {
        // In the tile's bottom-left corner, where the eye is as it reaches the hit line and clear
        // of what the middle shows (a long tile's rail, a star, the start hint); the tile's height
        // changes as the board is laid out, its foot does not.
        if (engine::Label* label = engine::Label::createWithTTF(name, Localization::getFontCommon(), kNoteNameSize)) {
            label->setName(kNoteNameLabel);
            label->setTextColor(engine::Color4B(235, 235, 245, 255));
            label->setAnchorPoint(Vec2(0.5f, 0.f));
            label->setPosition(kNoteNameX, kNoteNameFoot);
            addChild(label, 2);
        }
    }
    if (!_picture) return;
    layOutPicture(size);
    if (_flags & kStartHint) addStartHint();
}

void PianoTile::undress() {
    // Everything the tile showed goes: the picture, the note name, and what a touch or a miss
    // put over it (the touch overlay, the red cover), or a long song keeps one per tile played.
    _picture = nullptr;
    removeAllChildrenWithCleanup(true);
}

PianoTile::~PianoTile() {
    for (PianoTile* linked : _linkedTiles) {
        // The board may be the one being destroyed (it then releases the linked tile itself, and
        // taking a child out of a node in the middle of its destructor is not safe).
        engine::Node* parent = linked->getParent();
        if (parent && parent->getReferenceCount() > 0) parent->removeChild(linked);
        linked->release();
    }
}

void PianoTile::onEnterTransitionDidFinish() { engine::Node::onEnterTransitionDidFinish(); }

void PianoTile::cleanup() { engine::Node::cleanup(); }

void PianoTile::addLinkedTile(PianoTile* tile) {
    if (!tile || tile == this) return;
    // Held so the destructor can take it off the board whichever of the two goes first.
    tile->retain();
    tile->_isLinked = true;
    _linkedTiles.push_back(tile);
}

bool PianoTile::isPlayAll() const {
    if (!isPlayed()) return false;
    for (const PianoTile* linked : _linkedTiles)
        if (!linked->isPlayed()) return false;
    return true;
}

Size PianoTile::tileSize() const { return Size(kTileWidth, _duration * _speed); }

void PianoTile::setStart() {
    _flags |= kStartHint;
    addStartHint();
    for (PianoTile* linked : _linkedTiles) linked->setStart();
}

void PianoTile::addStartHint() {
    if (_picture && !_picture->getChildByName("startHint")) {
        if (auto* hint = engine::Sprite::createWithSpriteFrameName(Play::start_play)) {
            hint->setName("startHint");
            hint->setAnchorPoint(Vec2(0.5f, 0.f));
            hint->setPosition(_picture->getContentSize().width / 2.f, 50.f);
            hint->setOpacity(0);
            hint->runAction(engine::RepeatForever::create(engine::Sequence::create(
                engine::DelayTime::create(1.0f), engine::FadeOut::create(0.5f), engine::FadeIn::create(0.5f))));
            _picture->addChild(hint);
        }
    }
}

void PianoTile::setDone() {
    _flags |= kDone;
    setVisible(false);
    for (PianoTile* linked : _linkedTiles) {
        linked->_flags |= kDone;
        linked->setVisible(false);
    }
}

void PianoTile::normalize() {
    if (!isVisibleTile()) return;
    // In whole milliseconds: notes at 0.8 s and 1.3 s make a tile of exactly 0.5 s, a long one.
    const int ms = _next ? songs::mainTileMs(_startMs, _next->_startMs)
                         : songs::lastTileMs(_durationMs, _prev ? songs::mainTileMs(_prev->_startMs, _startMs) : 0);
    _duration = static_cast<float>(ms) / 1000.0f;
    if (songs::isLongTileMs(ms)) _flags |= kLong;
    else _flags &= ~kLong;

    float boardHeight = getParent() ? getParent()->getContentSize().height : visibleSize().height;
    _appearTime = _start - (boardHeight - _perfectPosY) / _speed;
    _leaveTime = _start + _duration + _perfectPosY / _speed;

    const Size size = tileSize();
    if (_picture) layOutPicture(size);
    setContentSize(size);
    setPositionY(_perfectPosY + _start * _speed);

    for (PianoTile* linked : _linkedTiles) {
        linked->_flags = (linked->_flags & ~kVisible) | (_flags & kVisible);
        linked->_duration = _duration;
        linked->_appearTime = _appearTime;
        linked->_leaveTime = _leaveTime;
        if (isLongTile()) linked->_flags |= kLong;
        if (linked->_picture) linked->layOutPicture(size);
        linked->setContentSize(size);
        linked->setPositionY(getPositionY());
    }
}

void PianoTile::layOutPicture(const Size& size) {
    if (isGoldRush()) {
        _picture->setSpriteFrame(Play::piano_tile_gold);
        _picture->setCapInsets(kTileInsets);
        _picture->setColor(engine::Color3B(255, 255, 0));
        if (auto* mark = engine::Sprite::createWithSpriteFrameName(TexturePacker::Sprite_ui::note)) {
            mark->setName("gold");
            mark->setPosition(size.width / 2.f, size.height / 2.f);
            _picture->addChild(mark);
        }
    } else if (isLongTile()) {
        _picture->setSpriteFrame(Play::piano_tile);
        _picture->setCapInsets(kTileInsets);
        addHead(_picture, size, _duration);
    }
    if (_star > 0) {
        if (auto* crown = engine::Sprite::createWithSpriteFrameName(TexturePacker::Sprite_ui::crown_active)) {
            crown->setName("star");
            crown->setAnchorPoint(Vec2(0.5f, 0.f));
            crown->setPosition(_picture->getContentSize().width / 2.f, 45.f);
            _picture->addChild(crown);
        }
    }
    _picture->setContentSize(size);
    _picture->setPosition(size.width / 2.f, size.height / 2.f);
}

void PianoTile::updatePosX() {
    if (!_prev) {
        _lane = engine::random::uniformInt(1, 4);
    } else if (_linkedTiles.empty()) {
        int candidates[4];
        int n = 0;
        for (int lane = 1; lane <= 4; ++lane) {
            if (lane == _prev->_lane) continue;
            if (!_prev->_linkedTiles.empty() && lane == _prev->_linkedTiles.front()->_lane) continue;
            candidates[n++] = lane;
        }
        _lane = candidates[engine::random::uniformInt(0, n - 1)];
    } else {
        _lane = _prev->_lane % 4 + 1;
    }
    setPositionX(laneX(_lane));
    if (_linkedTiles.empty()) return;
    int partner = _lane + 2 > 4 ? _lane - 2 : _lane + 2;
    bool first = true;
    for (PianoTile* linked : _linkedTiles) {
        linked->_lane = partner;
        // Only two fingers fit a chord: further notes stand off screen and play by themselves.
        linked->setPositionX(first ? laneX(partner) : -visibleSize().width);
        first = false;
    }
}

bool PianoTile::updatePosY(float /*dt*/) {
    if (!isVisibleTile()) return true;
    if (_appearTime <= songTime() && songTime() <= _leaveTime) {
        setPositionY(_perfectPosY + (_start - songTime()) * _speed);
        setVisible(true);
        return true;
    }
    setVisible(false);
    return false;
}

void PianoTile::updateTile(float dt) {
    if (isDone()) return;
    if (updatePosY(dt)) {
        updateLongTile(dt, Vec2());
        for (PianoTile* linked : _linkedTiles) {
            linked->setPositionY(getPositionY());
            linked->updateLongTile(dt, Vec2());
            linked->setVisible(true);
            if (!linked->isPlayed() && linked->_playDelay >= 0.f) {
                linked->_playDelay -= dt;
                if (linked->_playDelay <= 0.f) linked->playNote();
            }
        }
        if (isPlayed()) return;
        if (!isVisibleTile()) {
            if (songTime() >= _start) {
                playNote();
                for (PianoTile* linked : _linkedTiles) linked->_playDelay = linked->_start - _start;
            }
            return;
        }
        if (!isTouchDown()) return;
        if (!_linkedTiles.empty() && !_linkedTiles.front()->isTouchDown()) return;
        for (PianoTile* linked : _linkedTiles) linked->_playDelay = linked->_start - _start;
        playNote();
        return;
    }
    for (PianoTile* linked : _linkedTiles) linked->setVisible(false);
    if (songTime() > _leaveTime) {
        if (isPlayed()) _flags |= kDone;
        else if (isVisibleTile() && !isFailed() && !isGoldRush()) failed();
    }
}

void PianoTile::updateLongTile(float dt, const Vec2& position) {
    if (!isLongTile() || !isTouchDown() || isTouchUp() || !_picture) return;
    auto* overlay = dynamic_cast<engine::Scale9Sprite*>(_picture->getChildByName("tileTouch"));
    if (!overlay) {
        const engine::SpriteFrame* frame =
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(Play::piano_tile_touch_long);
        if (!frame) return;
        Size original = frame->getOriginalSize();
        overlay = engine::Scale9Sprite::createWithSpriteFrame(
            frame, Rect(0.f, 130.f, original.width, original.height - 260.f));
        if (!overlay) return;
        overlay->setName("tileTouch");
        Vec2 local = getParent() ? _picture->convertToNodeSpace(getParent()->convertToWorldSpace(position))
                                 : _picture->convertToNodeSpace(position);
        overlay->setAnchorPoint(Vec2(0.f, 0.f));
        overlay->setContentSize(Size(original.width, local.y + 200.f));
        overlay->setPosition(0.f, 0.f);
        auto* effect = engine::Node::create();
        effect->setName("touchEffect");
        effect->setTag(0);
        overlay->addChild(effect);
        _picture->addChild(overlay);
    }
    Size size = overlay->getContentSize();
    size.height += _speed * dt;
    size.height = std::max(size.height, 268.f);
    size.height = std::min(size.height, _speed * _duration);
    overlay->setContentSize(size);

    engine::Node* effect = overlay->getChildByName("touchEffect");
    if (!effect) return;
    effect->setPosition(size.width / 2.f, size.height);
    const int halfSeconds = static_cast<int>(std::floor((songTime() - _touchTime) * 2.f));
    // Only a half second held beyond the last one paid pays: the clock may stand a hair before
    // the touch (the run-in's arrival sets it back), and that earns nothing.
    if (effect->getTag() >= halfSeconds) return;
    const int shown = effect->getTag() + 1;
    effect->setTag(shown);
    if (_listeners && _listeners->onScore) _listeners->onScore(this, 1);

    char text[16];
    std::snprintf(text, sizeof text, "+%d", shown);
    if (auto* label = engine::Label::createWithTTF(text, Localization::getFontCommon(), 100.f)) {
        label->setTextColor(engine::Color4B(255, 0, 255, 255));
        label->enableShadow(engine::Color4B(0, 0, 0, 255), Size(2.f, -2.f));
        label->setAnchorPoint(Vec2(0.5f, 0.5f));
        label->setPosition(0.f, 150.f);
        label->runAction(engine::Sequence::create(engine::DelayTime::create(0.2f), engine::RemoveSelf::create()));
        effect->addChild(label);
    }
    for (int i = 0; i < 2; ++i) {
        auto* spark = engine::Sprite::createWithSpriteFrameName(Play::tile_long_touch_effect);
        if (!spark) break;
        spark->setScale(0.f);
        engine::Color3B colour(static_cast<uint8_t>(engine::random::uniformInt(0, 255)),
                               static_cast<uint8_t>(engine::random::uniformInt(0, 255)),
                               static_cast<uint8_t>(engine::random::uniformInt(0, 255)));
        spark->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.1f * static_cast<float>(i)),
            engine::Spawn::create(engine::ScaleTo::create(0.2f, 1.f), engine::TintTo::create(0.2f, colour)),
            engine::RemoveSelf::create()));
        effect->addChild(spark);
    }
}

bool PianoTile::onTouchBegan(const Vec2& position, PianoTile* expected, int touchId) {
    if (!isVisibleTile() || !isVisible()) return false;
    const bool isExpected = expected == this;
    for (PianoTile* linked : _linkedTiles) {
        if (linked->onTouchBegan(position, isExpected ? linked : nullptr, touchId)) {
            startSoundEarly();
            return true;
        }
    }
    if (!getBoundingBox().containsPoint(position)) return false;
    // A second press on a tile already pressed or played (a double click, a key that bounces, a
    // long tile pressed again after letting go) is taken and changes nothing: it is no miss.
    if (isTouchDown() || isPlayed()) return true;
    // A later tile under the finger takes the touch so nothing fails, but it is not played.
    if (!isExpected && !isGoldRush()) return true;

    _flags |= kTouchDown;
    _flags &= ~kTouchUp;
    _touchTime = songTime();
    _touchId = touchId;

    if (!isLongTile() && _picture) {
        auto* fade = engine::FadeTo::create(kTouchedFadeSeconds, kTouchedOpacity);
        fade->setTag(kFadeActionTag);
        _picture->runAction(fade);
        if (!isGoldRush()) {
            const Size size = getContentSize();
            if (auto* overlay = makeTilePicture(Play::piano_tile_touch, size)) {
                overlay->setName("tileTouch");
                overlay->setScale(0.f);
                overlay->runAction(engine::ScaleTo::create(0.1f, 1.f));
                addChild(overlay);
            }
        }
    }
    updateLongTile(0.f, position);
    startSoundEarly();
    return true;
}

void PianoTile::onTouchMoved(const Vec2&, PianoTile*, int) {}

void PianoTile::onTouchEnded(const Vec2& position, PianoTile* expected, int touchId) {
    if (!isTouchDown() || _touchId != touchId) {
        for (PianoTile* linked : _linkedTiles) linked->onTouchEnded(position, expected, touchId);
        return;
    }
    releaseTouch();
}

void PianoTile::onTouchCancelled(const Vec2& position, PianoTile* expected, int touchId) {
    onTouchEnded(position, expected, touchId);
}

void PianoTile::releaseTouch() {
    _touchId = -1;
    _flags |= kTouchUp;
    if (!isLongTile() || !_picture) return;
    auto* fade = engine::FadeTo::create(kTouchedFadeSeconds, kTouchedOpacity);
    fade->setTag(kFadeActionTag);
    _picture->runAction(fade);
    if (engine::Node* overlay = _picture->getChildByName("tileTouch")) overlay->removeChildByName("touchEffect");
}

void PianoTile::flyMark(const std::string& name) {
    engine::Node* board = getParent();
    engine::Node* mark = _picture ? _picture->getChildByName(name) : nullptr;
    if (!board || !mark) return;
    Vec2 world = _picture->convertToWorldSpace(mark->getPosition());
    mark->retain();
    mark->removeFromParentAndCleanup(false);
    mark->setPosition(board->convertToNodeSpace(world));
    board->addChild(mark, getLocalZOrder() + 1);
    mark->release();
    mark->runAction(engine::Sequence::create(engine::MoveBy::create(0.5f, Vec2(0.f, 300.f)), engine::RemoveSelf::create()));
}

void PianoTile::prepareSounds(const MidiFile& clip) {
    std::vector<std::string> sounds = clip.noteSounds();
    const std::string miss = MidiNote::getSoundPath(kFailSoundKey);
    if (!miss.empty() && std::find(sounds.begin(), sounds.end(), miss) == sounds.end()) sounds.push_back(miss);
    SoundManager::getInstance()->prepareNotes(sounds);
}

void PianoTile::playKey(int key, float velocity) {
    std::string sound = MidiNote::getSoundPath(key);
    if (!sound.empty()) SoundManager::getInstance()->play2d(sound, false, velocity, -1.0f);
}

void PianoTile::playSound() { playKey(_key, _velocity); }

void PianoTile::startSoundEarly() {
    // A linked tile's note follows its main tile's by the chord's own spread (_playDelay).
    if (_isLinked || !isVisibleTile() || isPlayed() || _soundStarted || !isTouchDown()) return;
    if (!_linkedTiles.empty() && !_linkedTiles.front()->isTouchDown()) return;
    if (songTime() < _appearTime || songTime() > _leaveTime) return;
    _soundStarted = true;
    playSound();
}

void PianoTile::playNote() {
    _flags |= kPlayed;
    if (!_soundStarted) playSound();
    _soundStarted = true;
    if (_star > 0) flyMark("star");
    else if (isGoldRush()) flyMark("gold");
    if (_listeners && _listeners->onScore) _listeners->onScore(this, 1);
}

void PianoTile::failed() {
    _flags |= kFailed;
    if (!_listeners || !_listeners->onFailed) return;
    _listeners->onFailed(this);
    runAction(engine::Blink::create(0.75f, 5));
    for (PianoTile* linked : _linkedTiles) linked->runAction(engine::Blink::create(0.75f, 5));
    // The lowest key of the piano as the miss's thud: a sound of the game's, on the effects.
    std::string sound = MidiNote::getSoundPath(kFailSoundKey);
    if (!sound.empty()) SoundManager::getInstance()->playEffect(sound);
}

void PianoTile::forceFail(const Vec2& position) {
    if (isGoldRush()) return;
    failed();
    engine::Node* board = getParent();
    if (!board) return;
    const float laneWidth = visibleSize().width / 4.f;
    const float x = (std::floor(position.x / laneWidth) + 0.5f) * laneWidth;
    const Size size = getContentSize();
    // A red block the tile's size, so the player sees which spot failed rather than one more
    // dark tile beside the expected one.
    auto* mark = engine::LayerColor::create(engine::Color4B(230, 40, 40, 255), size.width, size.height);
    if (!mark) return;
    Vec2 local = convertToNodeSpace(board->convertToWorldSpace(Vec2(x, 0.f)));
    mark->setName("wrongTap");
    mark->setAnchorPoint(Vec2(0.5f, 0.5f));
    mark->setPosition(local.x, _picture ? _picture->getPositionY() : size.height / 2.f);
    mark->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f), engine::RemoveSelf::create()));
    addChild(mark);
}

void PianoTile::showMissed(float seconds) {
    // A red cover over the dark picture (tinting the picture itself only darkens it).
    if (isVisibleTile() && !getChildByName(kMissedCoverName)) {
        const Size size = getContentSize();
        if (auto* cover = engine::LayerColor::create(engine::Color4B(kMissedColour, kMissedCoverAlpha), size.width,
                                                     size.height)) {
            cover->setName(kMissedCoverName);
            addChild(cover);
        }
    }
    stopActionByTag(kMissedBlinkTag);
    auto* blink = engine::Sequence::create(engine::Blink::create(seconds, kMissedBlinks),
                                           engine::CallFunc::create([this] { setVisible(true); }));
    blink->setTag(kMissedBlinkTag);
    runAction(blink);
    for (PianoTile* linked : _linkedTiles) linked->showMissed(seconds);
}

void PianoTile::revive() {
    _flags &= ~(kFailed | kTouchDown | kTouchUp);
    _soundStarted = isPlayed();
    stopActionByTag(kMissedBlinkTag);
    removeChildByName(kMissedCoverName);
    if (_picture) {
        _picture->stopActionByTag(kFadeActionTag);
        _picture->setOpacity(255);
        _picture->removeChildByName("tileTouch");
    }
    removeChildByName("tileTouch");
    for (PianoTile* linked : _linkedTiles) linked->revive();
}
