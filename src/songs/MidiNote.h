// One note of a song clip (key, volume, start and length), and the table of the 88 piano keys'
// sound files.
//
// Times are held in whole milliseconds of song time; the float accessors convert.
#pragma once

#include <map>
#include <string>

class MidiNote {
public:
    MidiNote() = default;
    virtual ~MidiNote() = default;

    // Key number in MIDI numbering: 21 is A0, 60 is middle C, 108 is C8.
    void setKey(int key) { _key = key; }
    int getKey() const { return _key; }

    // Playback volume, 0 to 1.
    void setVelocity(float velocity) { _velocity = velocity; }
    float getVelocity() const { return _velocity; }

    // Seconds, stored as milliseconds truncated toward zero (0.0299 s -> 29 ms).
    void setSecond(float seconds);
    void setDurationSecond(float seconds);
    void setTick(int milliseconds) { _tick = milliseconds; }
    void setDurationTick(int milliseconds) { _durationTick = milliseconds; }

    int getTick() const { return _tick; }
    float getSecond() const { return static_cast<float>(_tick) / 1000.0f; }
    int getDurationTick() const { return _durationTick; }
    float getDurationSecod() const { return static_cast<float>(_durationTick) / 1000.0f; }

    // Key -> sound: names at start-up, full paths once initNotes has run. Exactly the keys 21..108.
    static std::map<int, std::string> notationMap;
    static constexpr int kLowestKey = 21;
    static constexpr int kHighestKey = 108;
    static constexpr const char* kSoundPathFormat = "res/music/note/%s.mp3";

    // Turns every name of the table into its sound file's path. Runs once at start-up; a second
    // run would wrap the paths again.
    static void initNotes();
    // A copy of the table entry; "" for a key without a sound (the lookup leaves an empty entry
    // for that key in the table).
    static std::string getSoundPath(int key);
    std::string getSoundPath() const { return getSoundPath(_key); }

private:
    int _key = 0;
    float _velocity = 0.f;
    int _tick = 0;
    int _durationTick = 0;
};
