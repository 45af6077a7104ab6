// The output meter: what the mixer sent to the device, block by block, so that tests and headless
// runs can tell "a player would hear something" from "silence" without a loudspeaker.
//
// Glossary
//   frame   one sample per output channel (a stereo frame is two 16-bit samples).
//   block   one call of the device callback: at most AudioEngine::deviceFrames() frames.
//   level   root mean square of the samples of a range of blocks, in 16-bit sample units
//           (a constant signal of value v at volume 1 has level v).
//
// Blocks are numbered by the frame they start at, counted from the opening of the device. The
// mixer fills a block with every voice started before the callback began, so after play2d()
// returns, every block that starts at or after framesMixed() carries the new voice from its
// first frame. The meter keeps the most recent kBlocksKept blocks.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

namespace engine {

class AudioMeter {
public:
    static constexpr std::size_t kBlocksKept = 8192;  // about 95 s of 512-frame blocks

    // Frames mixed since the device opened.
    uint64_t framesMixed() const;
    // Blocks until at least `frame` frames have been mixed or `timeoutMs` of wall time passed.
    // Returns whether the frame was reached.
    bool waitForFrames(uint64_t frame, int timeoutMs) const;
    // Level / largest absolute sample over the blocks that start in [from, to). 0 when the range
    // holds no block still kept.
    double level(uint64_t from, uint64_t to) const;
    int peak(uint64_t from, uint64_t to) const;

    // Audio thread: one mixed block of interleaved signed 16-bit samples.
    void addBlock(const int16_t* samples, int sampleCount, int channels);
    // Forgets everything (the device closed).
    void reset();

private:
    struct Block {
        uint64_t startFrame = 0;
        uint32_t samples = 0;
        double sumSquares = 0.0;
        int peak = 0;
    };
    mutable std::mutex mutex_;
    mutable std::condition_variable mixed_;
    std::vector<Block> ring_;
    std::size_t next_ = 0;
    uint64_t frames_ = 0;
};

}  // namespace engine
