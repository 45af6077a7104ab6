#include "profile/MusicBoxController.h"

#include "profile/UserProfile.h"

void MusicBoxController::update(MusicBoxInfo& info, int songCount) {
    UserProfile* profile = UserProfile::getInstance();
    const std::tm now = profile->localNow();
    // The day is compared alone once the year is not behind: a clock moved back into an earlier
    // year still redraws on a later day of that year.
    if (profile->getMusicBoxYear() < now.tm_year || profile->getMusicBoxYDay() < now.tm_yday) {
        profile->updateMusicBoxIds(songCount);
        profile->setMusicBoxTime(now.tm_year, now.tm_yday);
    }
    for (int id : profile->getMusicBoxIds()) info.ids.push_back(id);
}
