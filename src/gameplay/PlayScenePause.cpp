// The play scene's pause: the button, the panel (resume, restart, leave), the 3-2-1 count-in
// before the board moves on, and the focus lost and found.
#include <optional>

#include "ads/SceneAdTransition.h"
#include "app/AppUtils.h"
#include "app/SceneRegistry.h"
#include "app/ScreenUtils.h"
#include "app/TexturePacker.h"
#include "audio/SoundManager.h"
#include "engine/core/actions.h"
#include "engine/ui/button.h"
#include "gameplay/PausePanel.h"
#include "gameplay/PlayScene.h"
#include "gameplay/PlaySceneParts.h"
#include "gameplay/ReplaySession.h"
#include "gameplay/RunAgain.h"
#include "localization/Localization.h"
#include "popups/PopupMessageUI.h"
#include "popups/ShopView.h"

using engine::Size;
using engine::Vec2;
using State = RunState::State;
using play_scene::kClap;
using play_scene::kLabelZ;
using play_scene::makeLabel;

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
