/*
 * Turns progress into a star level: setType, setProgress and addProgress all end in updateStar,
 * while a new maximum counts from the next such call.
 */
#include "gameplay/Starbar.h"

Starbar* Starbar::create() { return engine::createRef<Starbar>(); }

bool Starbar::init() { return engine::Node::init(); }

void Starbar::onEnterTransitionDidFinish() { engine::Node::onEnterTransitionDidFinish(); }

void Starbar::cleanup() { engine::Node::cleanup(); }

void Starbar::update(float) {}

void Starbar::setType(BarType type) {
    _type = type;
    _progress = 0;
    updateStar();
}

void Starbar::setProgress(int progress) {
    _progress = progress;
    updateStar();
}

void Starbar::addProgress(int amount) {
    if (_type == 2) return;
    _progress += amount;
    updateStar();
}

// With a maximum of 90, progress 30 gives level 1, 60 gives 2 and 90 gives 3; type 1 adds 3 to
// that. An unknown type keeps the former stars.
void Starbar::updateStar() {
    int level = 0;
    if (_progress >= _maxProgress) {
        level = 3;
    } else {
        // A zero maximum is caught by the comparison above, so the ratio never divides by zero.
        const float ratio = static_cast<float>(_progress) / static_cast<float>(_maxProgress);
        if (ratio >= 0.6666667f) level = 2;
        else if (ratio >= 0.33333334f) level = 1;
    }
    switch (_type) {
        case 0: _star = level; break;
        case 1: _star = level + 3; break;
        case 2: _star = 6; break;
        default: break;
    }
}
