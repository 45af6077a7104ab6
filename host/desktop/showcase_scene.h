// A scene that shows what the engine draws: the splash picture, sprites from the sheets, a tile
// stretched as a nine-slice, labels with shadows in Latin and CJK, and a button that counts its
// clicks. Reached with --showcase; useful to judge the renderer and the assets by eye.
#pragma once

namespace engine {
class Scene;
}

engine::Scene* createShowcaseScene();
