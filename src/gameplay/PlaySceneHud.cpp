// What the play board shows over the tiles: the song's banner, the first song's line and the
// keycaps, the line and pulse after a revive, the stars announced, the gold rush's title, the
// progress bar and a watched run's banner.
#include <cstdio>
#include <string>

#include "app/LaneKeys.h"
#include "app/ScreenUtils.h"
#include "app/TexturePacker.h"
#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/render/scale9_sprite.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "gameplay/PianoTile.h"
#include "gameplay/PlayScene.h"
#include "gameplay/PlaySceneParts.h"
#include "gameplay/ProgressBar.h"
#include "gameplay/ReplaySession.h"
#include "gameplay/Starbar.h"
#include "popups/MenuWidgets.h"
#include "profile/SongProfile.h"
#include "profile/UserProfile.h"

using engine::Size;
using engine::Vec2;
using Play = TexturePacker::Sprite_play;
using play_scene::kLabelZ;
using play_scene::makeLabel;

void PlayScene::showProgress() {
    if (!_progressBar || !_starbar) return;
    // The gold rush after the song counts tiles of its own: the bar stays full.
    if (_run.hasReachedGoldRush()) _progressBar->show(1, 1, 3);
    else _progressBar->show(_starbar->getProgress(), _starbar->getMaxProgress(), _starCount);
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
    if (LaneKeys::hasKeyboard()) {
        text += '\n';
        text += Localization::getStringFmt("play.firstsong.keys", LaneKeys::shown(LaneKeys::current()).c_str());
    }
    return text;
}

void PlayScene::showFirstSongLine() { showLineOverExpectedTile(kFirstSongLineName, firstSongLineText()); }

void PlayScene::showLineOverExpectedTile(const std::string& name, const std::string& textShown) {
    if (!getExpectedTile() || !_board || getChildByName(name)) return;
    const Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::TTFConfig font(Localization::getFontCommon(), kFirstSongLineFontSize);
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
