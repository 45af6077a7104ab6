// The z-order bands of the game's scenes, back to front: every scene puts its layers, and every
// popup it opens, in one of these, so a popup opened from anywhere covers what it should.
#pragma once

namespace ZOrder {

inline constexpr int kBoard = 10;        // the play board and its tiles
inline constexpr int kPanel = 50;        // the main menu's tab pages
inline constexpr int kDecoration = 100;  // what lies over the board: the play scene's bars and marks
inline constexpr int kContent = 500;     // a scene's front layer: the top bar, the play labels, the result
inline constexpr int kModal = 1000;      // popups and the shop over a scene
inline constexpr int kFront = 9999;      // popups over everything else, modal ones included

}  // namespace ZOrder
