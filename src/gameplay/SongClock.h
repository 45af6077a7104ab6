// The song clock: the song seconds now at the hit line.
//
// The play board owns one and every tile it makes reads it: a tile's bottom edge reaches the hit
// line when the clock stands at the tile's start. The board advances it as the song plays (by
// real time scaled by the run's speed) and sets it outright for a run-in, a rewind or a new phase.
#pragma once

class SongClock {
public:
    float now() const { return _seconds; }
    void set(float seconds) { _seconds = seconds; }
    void advance(float seconds) { _seconds += seconds; }

private:
    float _seconds = 0.f;
};
