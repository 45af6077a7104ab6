// How long a window's frame loop waits before its next frame. While anything may change it keeps
// the animation interval (60 Hz). A frame that changed nothing drawn, with nothing else under way
// (no input since the last frame, no scene switch, no voice sounding, no work posted to the main
// thread, no replay deciding the steps), lets the loop wait longer: the idle interval, or until
// the next timer falls due or an action on screen ends its delay, when that is sooner. The wait ends at the first input (the platform's
// waitEvents), so a tap is answered at once; a frame that changes something brings the loop back
// to the animation interval. Headless and fixed-step runs never wait at all.
#pragma once

#include <optional>

namespace engine {

struct FrameQuiet {
    bool input = false;      // an event was handled since the last frame (touch, key, window...)
    bool drawn = false;      // the frame built a new draw list
    bool switching = false;  // a scene switch or a transition is under way
    bool sounding = false;   // a voice is playing
    bool tasks = false;      // work posted to the main thread waits for the next frame
    bool replaying = false;  // a frame source decides the steps (a replay watched)

    bool quiet() const { return !input && !drawn && !switching && !sounding && !tasks && !replaying; }
};

// Seconds from the start of this frame to the start of the next. `nextTimer` is the time to the
// next due timer or action change in scaled seconds (none: nothing waits); `timeScale` turns it
// into seconds (0: scaled time stands still, so nothing falls due).
double frameWait(const FrameQuiet& quiet, double frameInterval, double idleInterval, std::optional<double> nextTimer,
                 float timeScale);

}  // namespace engine
