// The thin bar across the top of the board: how much of the song has been played, with a star
// mark at a third, at two thirds and at the end, where the star levels change. A mark lights
// when its star has been earned. The play scene feeds it; it keeps no game state of its own.
//
// Scripts and tests find it by name: "progressBar", its marks "progressBar.star1" to ".star3".
#pragma once

#include "engine/core/node.h"

namespace engine {
class LayerColor;
class Sprite;
}  // namespace engine

class ProgressBar : public engine::Node {
public:
    static constexpr float kHeight = 20.f;
    static constexpr float kTopMargin = 40.f;  // under the screen's top edge, room for the marks
    static constexpr float kMarkAt[3] = {1.f / 3.f, 2.f / 3.f, 1.f};

    // A bar `width` wide; its anchor is its top left.
    static ProgressBar* create(float width);
    bool initWithWidth(float width);

    // Tiles played out of the tiles of the song (no more than all of it shows), stars earned.
    void show(int progress, int maxProgress, int stars);

    float getFraction() const { return _fraction; }
    bool isLit(int mark) const { return mark >= 0 && mark < 3 && _isLit[mark]; }

    ProgressBar() = default;

private:
    float _width = 0.f;
    float _fraction = 0.f;
    bool _isLit[3] = {false, false, false};
    engine::LayerColor* _fill = nullptr;
    engine::Sprite* _dark[3] = {nullptr, nullptr, nullptr};
    engine::Sprite* _lit[3] = {nullptr, nullptr, nullptr};
};
