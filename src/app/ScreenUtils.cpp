/*
 * Holds the screen metrics and builds the anchor points from them. initialize() copies the sizes,
 * the origin and the safe area once, then derives the edges and centres of the visible rectangle.
 * The anchor functions only combine those six floats.
 */
#include "app/ScreenUtils.h"

#include "app/AppUtils.h"
#include "engine/core/director.h"

namespace ScreenUtils {

bool _initialized = false;
AssignOnceType<engine::Size> winSize;
AssignOnceType<engine::Size> visibleSize;
AssignOnceType<engine::Vec2> origin;
AssignOnceType<engine::Rect> safeArea;
AssignOnceType<float> minX;
AssignOnceType<float> maxX;
AssignOnceType<float> centerX;
AssignOnceType<float> minY;
AssignOnceType<float> maxY;
AssignOnceType<float> centerY;

void initialize() {
    if (_initialized) return;
    _initialized = true;

    engine::Director* director = engine::Director::getInstance();
    winSize = director->getWinSize();
    visibleSize = director->getVisibleSize();
    origin = director->getVisibleOrigin();
    safeArea = AppUtils::safeArea();

    const engine::Vec2& o = origin;
    const engine::Size& visible = visibleSize;
    // Each maximum is built on its minimum and each centre on both, so the order matters. With an
    // origin y of 40 and a visible height of 1200, minY is 40, maxY 1240 and centerY 640.
    minX = o.x;
    maxX = visible.width + float(minX);
    centerX = (float(maxX) + float(minX)) * 0.5f;
    minY = o.y;
    maxY = visible.height + float(minY);
    centerY = (float(maxY) + float(minY)) * 0.5f;
}

engine::Vec2 bottomLeft() { return {minX, minY}; }
engine::Vec2 bottomRight() { return {maxX, minY}; }
engine::Vec2 topLeft() { return {minX, maxY}; }
engine::Vec2 topRight() { return {maxX, maxY}; }
engine::Vec2 middleTop() { return {centerX, maxY}; }
engine::Vec2 middleBottom() { return {centerX, minY}; }
engine::Vec2 middle() { return {centerX, centerY}; }
// The zero anchors sit at y = 0 of the design space, which differs from the bottom anchors
// whenever minY is not 0.
engine::Vec2 zeroLeft() { return {minX, 0.f}; }
engine::Vec2 zeroRight() { return {maxX, 0.f}; }
engine::Vec2 zeroMiddle() { return {centerX, 0.f}; }

}  // namespace ScreenUtils
