#include "engine/runner/frame_pace.h"

#include <algorithm>

namespace engine {

double frameWait(const FrameQuiet& quiet, double frameInterval, double idleInterval, std::optional<double> nextTimer,
                 float timeScale) {
    if (!quiet.quiet() || idleInterval <= frameInterval) return frameInterval;
    double wait = idleInterval;
    if (nextTimer && timeScale > 0.f) wait = std::min(wait, *nextTimer / static_cast<double>(timeScale));
    // Never sooner than a frame would have come anyway.
    return std::max(wait, frameInterval);
}

}  // namespace engine
