// Writes the profile a game run will load, with the game's own profile code: a new player's,
// changed by `edit`, under the device id the game's start installs (its digest takes it).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/AppUtils.h"
#include "engine/core/files.h"
#include "engine/core/store.h"
#include "profile/UserProfile.h"
#include "support/game_run.h"

namespace testsupport {

inline void seedProfile(const TempDir& dir, const std::function<void(UserProfile&)>& edit) {
    const std::string data = dir.file("data");
    std::filesystem::create_directories(data);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string oldWritable = files->getWritablePath();
    files->setWritablePath(data);
    engine::KeyValueStore::destroyInstance();
    UserProfile::destroyInstance();
    // The digest takes the device id the game's start installs.
    UserProfile::setDeviceIdProvider(&AppUtils::getDeviceUUID);
    UserProfile* profile = UserProfile::getInstance();
    profile->load();
    edit(*profile);
    ASSERT_TRUE(profile->flush());
    UserProfile::destroyInstance();
    UserProfile::setDeviceIdProvider({});
    engine::KeyValueStore::destroyInstance();
    files->setWritablePath(oldWritable);
}

}  // namespace testsupport
