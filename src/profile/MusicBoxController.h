// The music box: a small daily pick of songs the player has not unlocked yet, shown on the home
// tab. The pick lives in the profile (ids and the local date of the draw) and is redrawn on the
// first visit of a new day.
#pragma once

#include <vector>

struct MusicBoxInfo {
    std::vector<int> ids;  // the controller appends the day's song ids here
};

class MusicBoxController {
public:
    // Redraws the box if it was last drawn on an earlier day, then appends its ids to info.ids.
    // songCount: the catalogue's size; catalogue ids are taken to be 0 .. songCount - 1.
    static void update(MusicBoxInfo& info, int songCount);
};
