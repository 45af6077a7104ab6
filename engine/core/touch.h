// One finger on the screen, from touch-down to touch-up. Locations are design points of the
// visible area (y up). The dispatcher owns Touch objects; do not keep one past its ended or
// cancelled callback.
#pragma once

#include "engine/core/types.h"

namespace engine {

class Touch {
public:
    Touch(int id, Vec2 location) : id_(id), location_(location), previous_(location), start_(location) {}

    int getID() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    // Movement since the previous event of this touch.
    Vec2 getDelta() const { return location_ - previous_; }

    // Used by the dispatcher.
    void moveTo(Vec2 location) { previous_ = location_; location_ = location; }

private:
    int id_;
    Vec2 location_, previous_, start_;
};

}  // namespace engine
