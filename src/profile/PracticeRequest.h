// The practice request a song start hands to the play scene, beside the three "songNameToPlay"
// keys, in the profile's key-value section: "practice.speed" (50 or 75 per cent; 0 or missing:
// a normal run) and "practice.song" (the song's id). The play scene takes the request and clears
// it, so it holds for one run only. A practised song is marked "practised.<id>" = 1 in the same
// section; practice records nothing else, and nothing in the song's own record.
#pragma once

#include <string>

namespace PracticeRequest {

constexpr const char* kSpeedKey = "practice.speed";
constexpr const char* kSongKey = "practice.song";

// Only these speeds are practice; anything else asks for a normal run.
inline bool isPracticeSpeed(int percent) { return percent == 50 || percent == 75; }

struct Request {
    int speed = 0;  // 0: a normal run
    int songId = -1;
};

// Writes the request (speed 0 writes "no practice").
void set(int speed, int songId);
// Reads the request and clears it.
Request take();

std::string practisedKey(int songId);
void markPractised(int songId);

}  // namespace PracticeRequest
