// Screen metrics in design points, fixed when the first scene is constructed (BaseScene's
// constructor calls initialize), and the named anchor points built from them. The anchors and
// the six floats describe the visible rectangle, not the safe area.
#pragma once

#include "app/AssignOnceType.h"
#include "engine/core/types.h"

namespace ScreenUtils {

extern bool _initialized;
extern AssignOnceType<engine::Size> winSize;
extern AssignOnceType<engine::Size> visibleSize;
extern AssignOnceType<engine::Vec2> origin;
extern AssignOnceType<engine::Rect> safeArea;
extern AssignOnceType<float> minX;
extern AssignOnceType<float> maxX;
extern AssignOnceType<float> centerX;
extern AssignOnceType<float> minY;
extern AssignOnceType<float> maxY;
extern AssignOnceType<float> centerY;

// Takes the metrics from the director; every later call returns at once.
void initialize();

// (0, 0) until initialize has run.
engine::Vec2 bottomLeft();
engine::Vec2 bottomRight();
engine::Vec2 topLeft();
engine::Vec2 topRight();
engine::Vec2 middleTop();
engine::Vec2 middleBottom();
engine::Vec2 middle();
engine::Vec2 zeroLeft();
engine::Vec2 zeroRight();
engine::Vec2 zeroMiddle();

}  // namespace ScreenUtils
