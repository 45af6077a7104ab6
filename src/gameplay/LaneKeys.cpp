/*
 * Builds the key table by pairing each lane's key with a touch id and a centre of (lane + 0.5) / 4
 * across: 0.125, 0.375, 0.625 and 0.875.
 */
#include "gameplay/LaneKeys.h"

#include "gameplay/PlayScene.h"

std::vector<engine::SdlPlatform::KeyTouch> laneKeyTouches() {
    constexpr const char* kKeys[] = {"D", "F", "J", "K"};
    constexpr int kLanes = 4;
    constexpr int kFirstTouchId = 1001;
    constexpr float kAboveHitLine = 20.f;
    std::vector<engine::SdlPlatform::KeyTouch> table;
    for (int lane = 0; lane < kLanes; ++lane) {
        const float centre = (static_cast<float>(lane) + 0.5f) / kLanes;
        table.push_back({kKeys[lane], kFirstTouchId + lane, {centre, PlayScene::kHitLineRatio}, {0.f, kAboveHitLine}});
    }
    return table;
}
