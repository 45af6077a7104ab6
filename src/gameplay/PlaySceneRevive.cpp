// The play scene's miss and revive: the board stands (a missed tile rolled back into sight,
// blinking red), the offer comes, and a revive rewinds the board to the failed tile and waits for
// a tap on it.
#include "gameplay/PianoTile.h"
#include "gameplay/PlayScene.h"
#include "gameplay/PlaySceneParts.h"
#include "gameplay/ReplaySession.h"
#include "gameplay/Starbar.h"
#include "popups/PopupRevive.h"

using State = RunState::State;

void PlayScene::onFailed(PianoTile* tile) {
    if (tile) ReplaySession::instance().tileMissed(tile->getLane(), tile->getSecond());
    _record.missed();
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
