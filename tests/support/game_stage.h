// A scene test's game around its stage: what its fixture sets up before each test
// (`startGameStage`) and what it takes down after each, in this order (`endGameStage`): the
// running scenes, the profile with the clock and the file writer injected into it, the sound
// manager, then (after `services`, where a fixture ends the services it started) the sprite
// frames, textures and fonts, the view, the renderer and the key-value store.
#pragma once

#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "audio/SoundManager.h"
#include "engine/core/director.h"
#include "engine/core/store.h"
#include "engine/render/font_cache.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "profile/UserProfile.h"

namespace test_support {

// A new player on a fixed clock (wall time from `wallSeconds`, the calendar `localTime`, the
// lowest value of every random draw) whose saves go nowhere, and the sound manager at full
// volume with no plays recorded.
inline void startGameStage(std::function<double()> wallSeconds, std::function<std::tm()> localTime) {
    ProfileClock clock;
    clock.wallSeconds = std::move(wallSeconds);
    clock.localTime = std::move(localTime);
    clock.uniformInt = [](int lo, int) { return lo; };
    UserProfile::setClock(clock);
    UserProfile::setFileWriter([](const std::string&, std::string_view) { return true; });
    UserProfile::destroyInstance();
    UserProfile::getInstance()->initValue();

    SoundManager::getInstance()->setVolumePercent(SoundChannel::Piano, 100);
    SoundManager::getInstance()->setVolumePercent(SoundChannel::Effects, 100);
    SoundManager::getInstance()->resetPlayRecord();
}

inline void endGameStage(std::unique_ptr<engine::Renderer>& renderer, const std::function<void()>& services = {}) {
    engine::Director* director = engine::Director::getInstance();
    director->end();
    UserProfile::destroyInstance();
    UserProfile::setClock({});
    UserProfile::setFileWriter({});
    SoundManager::destroyInstance();
    if (services) services();
    engine::SpriteFrameCache::destroyInstance();
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::FontCache::destroyInstance();
    director->setView(nullptr);
    renderer.reset();
    engine::KeyValueStore::destroyInstance();
}

}  // namespace test_support
