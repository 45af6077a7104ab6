// Audio test helpers: small mono 16-bit PCM WAV files written by hand, a scratch resource folder
// on the dummy audio device, and a way to listen to the mixer's output through
// engine::AudioEngine::meter().
//
// Level checks use flat (constant-value) signals: two plays of one flat sound add up to exactly
// twice the level whatever their start offsets, which two sines out of phase would not.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include <cstdlib>

#include "engine/audio/audio_engine.h"
#include "engine/core/files.h"
#include "support/scratch_dir.h"

namespace test_support {

constexpr int kWavRate = 44100;

// A 16-bit PCM WAV of `channels` channels, `seconds` long at `rate`: sample(frame, channel).
inline std::string pcmWav(double seconds, int channels, const std::function<int16_t(int, int)>& sample,
                          int rate = kWavRate) {
    const int frames = static_cast<int>(std::lround(seconds * rate));
    const uint32_t frameBytes = static_cast<uint32_t>(channels) * 2;
    const uint32_t dataBytes = static_cast<uint32_t>(frames) * frameBytes;
    std::string out;
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff)); };
    auto u16 = [&](uint16_t v) { out.push_back(static_cast<char>(v & 0xff)); out.push_back(static_cast<char>(v >> 8)); };
    out += "RIFF";
    u32(36 + dataBytes);
    out += "WAVEfmt ";
    u32(16);
    u16(1);                                          // PCM
    u16(static_cast<uint16_t>(channels));
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate) * frameBytes);  // byte rate
    u16(static_cast<uint16_t>(frameBytes));         // block align
    u16(16);                                         // bits
    out += "data";
    u32(dataBytes);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) u16(static_cast<uint16_t>(sample(i, c)));
    return out;
}

// Samples from gen(frameIndex), `seconds` long, at 44100 Hz mono.
inline std::string makeWav(double seconds, const std::function<int16_t(int)>& gen, int rate = kWavRate) {
    return pcmWav(seconds, 1, [&gen](int i, int) { return gen(i); }, rate);
}

inline std::string flatWav(double seconds, int16_t value) {
    return makeWav(seconds, [value](int) { return value; });
}

inline std::string sineWav(double seconds, double hz, int16_t amplitude) {
    return makeWav(seconds, [=](int i) {
        return static_cast<int16_t>(std::lround(amplitude * std::sin(2.0 * M_PI * hz * i / kWavRate)));
    });
}

// Level of the mixer's output over the next `blocks` device blocks, all of which start after
// this call (so every change made before it is in them from their first frame). Returns -1
// when the device does not mix them within a few seconds.
inline double listen(int blocks = 4) {
    engine::AudioMeter& m = engine::AudioEngine::meter();
    // The block the device may be mixing right now is numbered from framesMixed() too, but it
    // began before this call: a pause or a volume set meanwhile is only in part of it (or none),
    // which a loaded machine, stretching that block, shows. The blocks after it are heard.
    const uint64_t from = m.framesMixed() + static_cast<uint64_t>(engine::AudioEngine::deviceFrames());
    const uint64_t to = from + static_cast<uint64_t>(blocks) * static_cast<uint64_t>(engine::AudioEngine::deviceFrames());
    if (!m.waitForFrames(to, 5000)) return -1.0;
    return m.level(from, to);
}

// Waits until `frames` more frames have been mixed.
inline bool waitFrames(uint64_t frames) {
    engine::AudioMeter& m = engine::AudioEngine::meter();
    return m.waitForFrames(m.framesMixed() + frames, 10000);
}

// A scratch folder as the resource root (no search paths) with the audio engine on the dummy
// driver; the engine is ended (device closed, cache dropped) when it goes.
class AudioScratch {
public:
    AudioScratch() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::AudioEngine::end();
        oldRoot_ = engine::FileUtils::getInstance()->getResourceRoot();
        oldPaths_ = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setResourceRoot(dir_.path());
        engine::FileUtils::getInstance()->setSearchPaths({});
    }
    ~AudioScratch() {
        engine::AudioEngine::end();
        engine::FileUtils::getInstance()->setResourceRoot(oldRoot_);
        engine::FileUtils::getInstance()->setSearchPaths(oldPaths_);
    }
    AudioScratch(const AudioScratch&) = delete;
    AudioScratch& operator=(const AudioScratch&) = delete;

    // Writes a file under the resource root; returns the relative name.
    std::string add(const std::string& name, const std::string& bytes) const {
        dir_.write(name, bytes);
        return name;
    }
    const ScratchDir& dir() const { return dir_; }

private:
    ScratchDir dir_;
    std::string oldRoot_;
    std::vector<std::string> oldPaths_;
};

}  // namespace test_support
