/*
 * Draws a track, a fill stretched over it and three pairs of star sprites, one dark and one lit,
 * on top. initWithWidth lays everything out once; show then only rescales the fill and swaps the
 * sprites of a pair. The _isLit flags remember what is on screen, so repeated calls with the same
 * star count leave the marks alone.
 */
#include "gameplay/ProgressBar.h"

#include <algorithm>
#include <string>

#include "app/TexturePacker.h"
#include "engine/core/actions.h"
#include "engine/core/ref.h"
#include "engine/render/layer_color.h"
#include "engine/render/sprite.h"

using engine::Vec2;
using UI = TexturePacker::Sprite_ui;

namespace {
constexpr engine::Color4B kTrack{20, 30, 60, 170};
constexpr engine::Color4B kFillColour{255, 140, 40, 235};
constexpr float kMarkInset = 34.f;  // the end mark stays on the screen
constexpr float kMarkScale = 1.0f;
}  // namespace

ProgressBar* ProgressBar::create(float width) { return engine::createRefWith<ProgressBar>(&ProgressBar::initWithWidth, width); }

bool ProgressBar::initWithWidth(float width) {
    if (!engine::Node::init()) return false;
    _width = width;
    setName("progressBar");
    setContentSize(engine::Size(width, kHeight));
    setAnchorPoint(Vec2(0.f, 1.f));
    if (auto* track = engine::LayerColor::create(kTrack, width, kHeight)) addChild(track, 0);
    _fill = engine::LayerColor::create(kFillColour, width, kHeight);
    if (_fill) {
        _fill->setName("progressBar.fill");
        // Anchored at its left edge, the fill grows rightwards as show raises its horizontal scale
        // from 0.
        _fill->setAnchorPoint(Vec2(0.f, 0.f));
        _fill->setScaleX(0.f);
        addChild(_fill, 1);
    }
    for (int i = 0; i < 3; ++i) {
        // With a width of 900 the marks stand at 300, 600 and 866: only the last is pulled in.
        const float x = std::min(kMarkAt[i] * width, width - kMarkInset);
        _dark[i] = UI::createStar_small_inactiveSprite();
        _lit[i] = UI::createStar_small_activeSprite();
        for (engine::Sprite* star : {_dark[i], _lit[i]}) {
            if (!star) continue;
            star->setAnchorPoint(Vec2(0.5f, 0.5f));
            star->setPosition(x, kHeight / 2.f);
            star->setScale(kMarkScale);
            addChild(star, 2);
        }
        if (_dark[i]) _dark[i]->setName("progressBar.star" + std::to_string(i + 1));
        // Hidden to agree with _isLit, which starts false; show skips a mark whose flag does not
        // change.
        if (_lit[i]) _lit[i]->setVisible(false);
    }
    return true;
}

void ProgressBar::show(int progress, int maxProgress, int stars) {
    // 50 of 200 gives 0.25. A total of 0 gives an empty bar instead of a division by zero.
    _fraction = maxProgress > 0 ? std::clamp(static_cast<float>(progress) / static_cast<float>(maxProgress), 0.f, 1.f) : 0.f;
    if (_fill) _fill->setScaleX(_fraction);
    for (int i = 0; i < 3; ++i) {
        const bool lit = stars > i;
        // Without this skip, each call would restart the pop of a star already lit.
        if (lit == _isLit[i]) continue;
        _isLit[i] = lit;
        if (_dark[i]) _dark[i]->setVisible(!lit);
        if (!_lit[i]) continue;
        _lit[i]->setVisible(lit);
        if (lit) {
            _lit[i]->setScale(2.f * kMarkScale);
            _lit[i]->runAction(engine::ScaleTo::create(0.25f, kMarkScale));
        }
    }
}
