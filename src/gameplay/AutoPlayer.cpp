#include "gameplay/AutoPlayer.h"

#include <algorithm>

#include "engine/core/director.h"
#include "engine/runner/runner.h"
#include "gameplay/PianoTile.h"
#include "gameplay/PlayScene.h"
#include "gameplay/ReplaySession.h"

namespace {
constexpr int kFirstFingerId = 300;
constexpr int kFingerIds = 32;
}  // namespace

AutoPlayer& AutoPlayer::instance() {
    static AutoPlayer bot;
    return bot;
}

// Only a switch from on to off lifts the fingers. The hook stays on the run afterwards, and step()
// returns at once while the bot is off.
void AutoPlayer::setEnabled(bool enabled) {
    if (!enabled && _enabled) releaseAll();
    _enabled = enabled;
    if (enabled) install();
}

void AutoPlayer::install() {
    engine::Runner* runner = engine::Runner::current();
    if (!runner || _installedIn == runner) return;
    _installedIn = runner;
    runner->addPreFrameHook([] { AutoPlayer::instance().step(); });
}

void AutoPlayer::setTouchSinks(TouchSink down, TouchSink up) {
    _down = std::move(down);
    _up = std::move(up);
}

// The bot flag is up only while the touch is delivered. A redirected sink wins over the run's
// platform, and the dispatcher comes last.
void AutoPlayer::down(int id, engine::Vec2 p) {
    ++_touches;
    ReplaySession::instance().setBotInput(true);
    if (_down) _down(id, p);
    else if (engine::Runner* r = engine::Runner::current()) r->platform().touchDown(id, p);
    else engine::Director::getInstance()->getEventDispatcher()->handleTouchBegin(id, p);
    ReplaySession::instance().setBotInput(false);
}

void AutoPlayer::up(int id, engine::Vec2 p) {
    ReplaySession::instance().setBotInput(true);
    if (_up) _up(id, p);
    else if (engine::Runner* r = engine::Runner::current()) r->platform().touchUp(id, p);
    else engine::Director::getInstance()->getEventDispatcher()->handleTouchEnd(id, p);
    ReplaySession::instance().setBotInput(false);
}

// Goes straight to the dispatcher and leaves the finger list alone: the replay must send its own
// Up, since releaseAll() lifts nothing made here.
void AutoPlayer::replayTouch(Phase phase, int id, engine::Vec2 p, bool byBot) {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    switch (phase) {
        case Phase::Down:
            if (byBot) ++_touches;
            dispatcher->handleTouchBegin(id, p);
            break;
        case Phase::Move: dispatcher->handleTouchMove(id, p); break;
        case Phase::Up: dispatcher->handleTouchEnd(id, p); break;
        case Phase::Cancel: dispatcher->handleTouchCancel(id, p); break;
    }
}

// The list is emptied first, so a handler that comes back here during a lift finds no finger to
// lift twice.
void AutoPlayer::releaseAll() {
    std::vector<Finger> fingers;
    fingers.swap(_fingers);
    for (const Finger& f : fingers) up(f.id, f.point);
}

// Starts the search at a different id after each touch: with 5 touches made it tries 305 first,
// then 306 if that is down. With all 32 in use it goes past the range.
int AutoPlayer::freeId() const {
    for (int i = 0; i < kFingerIds; ++i) {
        int id = kFirstFingerId + (_touches + i) % kFingerIds;
        bool used = std::any_of(_fingers.begin(), _fingers.end(), [id](const Finger& f) { return f.id == id; });
        if (!used) return id;
    }
    return kFirstFingerId + kFingerIds + _touches;
}

bool AutoPlayer::due(const PianoTile* tile, float lookahead) const {
    // Within the coming frame the tile's bottom edge reaches the hit line.
    return tile && tile->isVisible() && !tile->isTouchDown() && !tile->isPlayed() &&
           tile->getSecond() <= tile->songTime() + lookahead;
}

void AutoPlayer::press(PianoTile* tile, PlayScene* scene, float /*lookahead*/) {
    engine::Node* board = tile->getParent();
    if (!board) return;
    // A point inside the tile, a little above its bottom edge, in world coordinates.
    const engine::Rect box = tile->getBoundingBox();
    // A 500-point tile is touched 120 up, a 160-point one 80 up, so the point stays inside short
    // tiles.
    const float lift = std::min(box.size.height * 0.5f, 120.f);
    engine::Vec2 point = board->convertToWorldSpace(engine::Vec2(box.getMidX(), box.getMinY() + lift));
    Finger f;
    f.id = freeId();
    f.point = point;
    f.scene = scene;
    f.tap = !tile->isLongTile();
    f.releaseAt = tile->getSecond() + tile->getDuration();
    _fingers.push_back(f);
    down(f.id, point);
}

void AutoPlayer::step() {
    if (!_enabled) return;
    engine::Director* director = engine::Director::getInstance();
    auto* scene = dynamic_cast<PlayScene*>(director->getRunningScene());

    // Lift what is due: taps after one frame, holds once the tile's top reaches the hit line or
    // when the run has moved on.
    for (std::size_t i = 0; i < _fingers.size();) {
        const Finger& f = _fingers[i];
        bool lift = f.tap || f.scene != scene || !scene || scene->getTiles().empty() ||
                    scene->getSongClock().now() >= f.releaseAt;
        if (lift) {
            Finger gone = f;
            _fingers.erase(_fingers.begin() + static_cast<std::ptrdiff_t>(i));
            up(gone.id, gone.point);
        } else {
            ++i;
        }
    }
    if (!scene || director->isInTransition()) return;
    PianoTile* expected = scene->getExpectedTile();
    if (!expected) return;
    // Touches are refused while the board is frozen or moved by a script (unless it waits).
    if (scene->isScriptedMotion() && !scene->isWaitingForTap()) return;

    // A frame's worth of song time: an encore's rounds run the clock faster too.
    const float lookahead = static_cast<float>(director->getAnimationInterval()) *
                            std::max(scene->getSpeedFactor(), 1.0f) * std::max(scene->getSongRate(), 1.0f);
    // A board stopped for a tap waits for the expected tile wherever it stands.
    const bool stopped = scene->isWaitingForTap() && !scene->isScriptedMotion();
    if (due(expected, lookahead) || (stopped && expected->isVisible() && !expected->isTouchDown() && !expected->isPlayed()))
        press(expected, scene, lookahead);
    if (!expected->getLinkedTiles().empty()) {
        PianoTile* partner = expected->getLinkedTiles().front();
        if (due(partner, lookahead) || (expected->isTouchDown() && !partner->isTouchDown() && !partner->isPlayed() &&
                                        partner->isVisible()))
            press(partner, scene, lookahead);
    }
    // Gold tiles take a tap in any order.
    for (PianoTile* tile : scene->getLiveTiles())
        if (tile != expected && tile->isGoldRush() && due(tile, lookahead)) press(tile, scene, lookahead);
}
