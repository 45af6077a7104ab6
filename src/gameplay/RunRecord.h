// What a run of a song leaves behind: the run report's summary, kept up as the run goes, and at
// its end the profile's record of the song (its stars and best score, that it was practised) with
// the result screen's data.
//
// The scene tells it the run's numbers (a Tally) whenever they change; nothing here draws. The
// replay of the run is ReplaySession's; an encore's own record (crowns, endless tiles) is raised
// by the scene's encore part as its rounds end.
#pragma once

#include <string>

#include "gameplay/ResultData.h"
#include "songs/SongStart.h"

class RunRecord {
public:
    // How the latest run went, for the run report.
    struct Summary {
        std::string title;
        bool rejected = false;   // the clip could not make a song
        bool completed = false;  // the last tile left the board
        int failures = 0;
        int score = 0;
        int progress = 0;
        int maxProgress = 0;
        int stars = 0;
        int practiceSpeed = 0;  // per cent; 0 for a normal run
        // An encore: the rounds begun, the crowns earned, the tiles played in all of them and
        // the speed of the latest round.
        bool encore = false;
        int encoreRounds = 0;
        int crowns = 0;
        int endlessTiles = 0;
        float lastSpeed = 0.f;
    };
    // The report's summary of the latest run (a new run starts it again).
    static const Summary& last();

    // The run's numbers at a moment.
    struct Tally {
        bool counted = false;  // the board has its star bar: score and progress below are its
        int score = 0;
        int progress = 0;
        int maxProgress = 0;
        bool goldRush = false;  // the song's own tiles are over (its progress stays as it ended)
        int stars = 0;
        // An encore: the round being played (0 first), the crowns earned, the tiles of every
        // round so far, the round's speed, and the song's best encore before this run.
        bool encore = false;
        int encoreRound = 0;
        int crowns = 0;
        int endlessTiles = 0;
        float encoreSpeed = 1.f;
        int crownsBefore = 0;
        int tilesBest = 0;
    };

    // A run of `start` begins (at `practiceSpeed` per cent, 0 for a normal run): the summary starts
    // again under `title`.
    void begin(const SongStart& start, const std::string& title, int practiceSpeed, bool rejected);
    void note(const Tally& tally);
    void missed();
    void completed();
    // The run is over and goes to its result: the song's record in the profile (stars and best
    // score; practised; nothing for an encore or a clip from outside the catalogue), and what the
    // result screen shows.
    ResultData keep(const Tally& tally) const;

private:
    SongStart _start;
    std::string _title;
    int _practiceSpeed = 0;
};
