// The keyboard's way onto the board: D F J K are the four lanes, left to right, each a finger of
// its own (touch ids 1001..1004) at its lane's centre, 20 points above the hit line. The game
// hands this table to the desktop platform at start-up.
#pragma once

#include <vector>

#include "engine/platform/sdl_platform.h"

std::vector<engine::SdlPlatform::KeyTouch> laneKeyTouches();
