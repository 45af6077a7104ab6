#include "gameplay/RunRecord.h"

#include <algorithm>

#include "engine/harness/report.h"
#include "profile/Practice.h"
#include "profile/SongProfile.h"
#include "profile/UserProfile.h"
#include "songs/SongRecord.h"

namespace {

RunRecord::Summary& summary() { return engine::RunReport::instance().state<RunRecord::Summary>(); }

}  // namespace

const RunRecord::Summary& RunRecord::last() { return summary(); }

void RunRecord::begin(const SongStart& start, const std::string& title, int practiceSpeed, bool rejected) {
    _start = start;
    _title = title;
    _practiceSpeed = practiceSpeed;
    summary() = Summary();
    summary().title = title;
    summary().rejected = rejected;
    summary().practiceSpeed = practiceSpeed;
}

void RunRecord::note(const Tally& t) {
    Summary& s = summary();
    if (t.counted) s.score = t.score;
    // The report's progress is the song's: the gold rush counts its own tiles.
    if (t.counted && !t.goldRush) {
        s.progress = t.progress;
        s.maxProgress = t.maxProgress;
    }
    s.stars = t.stars;
    if (t.encore) {
        s.encore = true;
        s.encoreRounds = t.encoreRound + 1;
        s.crowns = t.crowns;
        s.endlessTiles = t.endlessTiles;
        s.lastSpeed = t.encoreSpeed;
    }
}

void RunRecord::missed() { ++summary().failures; }

void RunRecord::completed() { summary().completed = true; }

ResultData RunRecord::keep(const Tally& t) const {
    UserProfile* profile = UserProfile::getInstance();
    const int score = t.counted ? t.score : 0;
    const int songId = _start.songId;
    int earlierBest = 0;
    // A clip from outside the catalogue earns nothing in the catalogue's records.
    if (songId >= 0) {
        const SongProfile* song = profile->getSongProfileById(songId);
        earlierBest = song ? song->point : 0;
    }
    if (_practiceSpeed > 0) {
        // Practice keeps no score and no stars: only that the song was practised.
        if (songId >= 0) Practice::markPractised(songId);
    } else if (t.encore) {
        // An encore's record is its own (crowns, tiles); the song's stars and best score stay.
    } else if (songId >= 0) {
        profile->setStar(songId, t.stars);
        // Stars of the player's own songs stay out of the wallet: the economy is the catalogue's.
        if (songId < SongRecord::kFirstOwnSongId) profile->addStar(t.stars);
        profile->setScoreForCurrentSong(score);
    }

    ResultData data;
    data.songId = songId;
    data.start = _start;
    data.practiceSpeed = _practiceSpeed;
    data.songTitle = _title;
    data.score = score;
    data.stars = _practiceSpeed > 0 || t.encore ? 0 : t.stars;
    // A practice run or an encore is no record: the best stays the song's own.
    const bool keepsBest = _practiceSpeed > 0 || t.encore;
    data.best = keepsBest ? earlierBest : std::max(earlierBest, score);
    data.isFailed = !t.goldRush;
    // A failed run may set the best, but it is no record to celebrate: the screen says "Best: N".
    data.isRecord = !keepsBest && !data.isFailed && earlierBest > 0 && score > earlierBest;
    if (t.encore) {
        data.isEncore = true;
        data.crowns = t.crowns;
        data.endlessTiles = t.endlessTiles;
        data.isEncoreBest = t.crowns > t.crownsBefore || t.endlessTiles > t.tilesBest;
    }
    return data;
}
