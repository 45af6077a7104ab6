// The audio engine: plays decoded sound files on a fixed set of mixer voices over SDL2_mixer and
// hands back an integer id per play. A class of statics over one process-wide state (no instance
// to create). Main thread only (preload decodes on a worker thread and delivers its callbacks on
// the main thread). MP3 is decoded without holding the mixer up; other formats go through
// SDL2_mixer's loader, which holds the audio lock while it decodes: the mixer and any note start
// wait for such a preload.
//
// Glossary
//   sound   a decoded file, kept in memory by its full path until uncache()/uncacheAll()/end().
//           A file whose two channels are the same (a mono file) is kept as one channel.
//   voice   one mixer channel; kVoiceCount of them, so chords and fast runs never cut each other.
//   id      one play of a sound on a voice: generation x kVoiceCount + voice. Every new play on a
//           voice bumps its generation, so the id of a sound that ended (or was stopped) never
//           reaches a newer sound on the same voice. INVALID_AUDIO_ID (-1) is never a live id.
//   time    seconds of the sound, counted in frames actually mixed (not wall time): a paused
//           sound's time stands still, a looping sound's time wraps to 0 at every pass.
//
// The device opens on first use (play2d, preload, getDurationForFile) with the SDL audio driver of
// the environment (headless runs set SDL_AUDIODRIVER=dummy, which mixes in real time exactly like
// a sound card would). It mixes stereo signed 16-bit at kSampleRate in blocks of deviceFrames().
// When the device cannot be opened every play returns INVALID_AUDIO_ID until end(); nothing
// crashes and nothing is retried on every note.
//
// The output of every block goes to meter() (audio_meter.h), which is how tests hear.
//
// Ownership: a sound that is uncached while it plays keeps its samples until that play ends, so
// uncache() never cuts a sound short and never frees memory the mixer still reads.
#pragma once

#include <functional>
#include <string>

#include "engine/audio/audio_meter.h"

namespace engine {

enum class AudioState {
    Stopped,  // never played, ended, stopped, or an unknown id
    Playing,
    Paused,
};

class AudioEngine {
public:
    static constexpr int INVALID_AUDIO_ID = -1;
    static constexpr int kVoiceCount = 64;
    static constexpr int kSampleRate = 44100;
    // Frames per mixed block: the smaller the block, the sooner a tap is heard. The device opens
    // with kDeviceFrames and falls back to kFallbackDeviceFrames (with a line on stderr) where
    // the driver cannot keep up with it.
    static constexpr int kDeviceFrames = 256;
    static constexpr int kFallbackDeviceFrames = 512;
    // The block size of the open device.
    static int deviceFrames();

    // From the input event that started a play (input_time.h) to the first mixed block holding
    // it, in milliseconds, over every such play since the process started.
    struct LatencyStats {
        float p50 = 0.f;
        float p99 = 0.f;
        float max = 0.f;
        int count = 0;
    };
    static LatencyStats tapToSound();

    // Opens the device if it is not open yet. False when it cannot be opened.
    static bool lazyInit();
    static bool isDeviceOpen();

    // Plays a file (resolved through FileUtils search paths) at volume 0..1 (clamped). Decodes it
    // first when it is not cached (and waits for a preload of it that is in flight). Returns
    // INVALID_AUDIO_ID when the file is missing or cannot be decoded, or without a device. When
    // every voice is busy the oldest non-looping play gives up its voice.
    static int play2d(const std::string& path, bool loop = false, float volume = 1.0f);

    static void stop(int id);
    static void pause(int id);
    static void resume(int id);
    static void stopAll();
    static void pauseAll();
    static void resumeAll();

    static AudioState getState(int id);
    static bool isLoop(int id);
    // 0 for an id that is not playing or paused.
    static float getVolume(int id);
    static void setVolume(int id, float volume);

    // Seconds into the sound (see "time" above); 0 for an id that is not playing or paused.
    static float getCurrentTime(int id);
    // Restarts the sound at `seconds` (0 <= seconds < duration). A paused sound stays paused and
    // resumes from there. False (nothing changes) for a time out of range or a dead id.
    static bool setCurrentTime(int id, float seconds);
    // Length of the sound of a play in seconds; 0 for a dead id.
    static float getDuration(int id);
    // Length of a file in seconds (decoding and caching it); -1 when it cannot be decoded.
    static float getDurationForFile(const std::string& path);

    // Decodes and caches a file ahead of use. The callback (may be empty) runs on the main thread
    // (main_thread::drain, once per frame) with true when the file is in the cache, false when it
    // is missing or undecodable; a file already cached also reports on the next drain.
    static void preload(const std::string& path, std::function<void(bool)> callback = {});
    // Waits until every preload asked for so far has decoded; they are in the cache once the
    // main-thread queue is drained next. For a start that must not begin before its sounds (a
    // browser page, which decodes a file a frame, does not wait).
    static void finishPreloads();
    // Drops a file / every file from the cache (plays in progress keep their samples).
    static bool isCached(const std::string& path);
    static void uncache(const std::string& path);
    static void uncacheAll();

    // Voices playing or paused right now.
    static int playingVoiceCount();

    // Pauses the device while no voice is playing (every voice ended, stopped or paused), so
    // that it mixes no blocks of silence: a window calls it once a frame. The next play or resume
    // starts the device again before its voice reaches the mixer, so the voice's first block is
    // the one it would have been. Headless runs do not call it: tests hear every block through
    // meter(). Returns whether the device is paused now.
    static bool pauseWhileSilent();

    // Stops everything, drops the cache, waits for the preload worker (its undelivered callbacks
    // are dropped) and closes the device. The next call opens it again.
    static void end();
    // The process ends after the next end(): a dummy device (headless) is then only paused, not
    // closed, and goes with the process. Closing it waits for its mixing thread to wake, which
    // sleeps two or three blocks at a time (about 12 ms, a tenth of a headless song's run).
    static void endsWithTheProcess();

    static AudioMeter& meter();
};

}  // namespace engine
