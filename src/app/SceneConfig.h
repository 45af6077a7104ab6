// Game-wide scene constants: the one transition kind (a fade through a colour), its length and
// colour, and the three font files the texts are drawn with.
#pragma once

#include "engine/core/types.h"
#include "localization/Localization.h"

struct SceneConfig {
    static constexpr int transitionType = 0;  // 0: fade through transitionColor, the only kind
    static constexpr float transitionDuration = 0.5f;
    static constexpr engine::Color3B transitionColor{255, 255, 255};
    static constexpr const char* fontCommon = FontFiles::common;
    static constexpr const char* fontJP = FontFiles::japanese;
    static constexpr const char* fontKR = FontFiles::korean;
};
