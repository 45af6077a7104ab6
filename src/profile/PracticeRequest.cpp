/*
 * Passes a one-shot practice request through the profile's key-value pairs: set() stores speed and
 * song, and take() reads them back and zeroes the speed, so a second take() yields a normal run.
 */
#include "profile/PracticeRequest.h"

#include "profile/UserProfile.h"

namespace PracticeRequest {

void set(int speed, int songId) {
    UserProfile* profile = UserProfile::getInstance();
    const bool practice = isPracticeSpeed(speed);
    profile->setIntegerForKey(kSpeedKey, practice ? speed : 0);
    if (practice) profile->setIntegerForKey(kSongKey, songId);
}

Request take() {
    UserProfile* profile = UserProfile::getInstance();
    Request r;
    const int speed = profile->getIntegerForKey(kSpeedKey, 0);
    if (isPracticeSpeed(speed)) {
        r.speed = speed;
        r.songId = profile->getIntegerForKey(kSongKey, -1);
    }
    // Written only when a non-zero speed is stored, so a normal start does not mark the profile
    // dirty.
    if (profile->hasKey(kSpeedKey) && profile->getIntegerForKey(kSpeedKey, 0) != 0) profile->setIntegerForKey(kSpeedKey, 0);
    return r;
}

std::string practisedKey(int songId) { return "practised." + std::to_string(songId); }

void markPractised(int songId) { UserProfile::getInstance()->setBoolForKey(practisedKey(songId), true); }

}  // namespace PracticeRequest
