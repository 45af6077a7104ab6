#include "engine/audio/audio_meter.h"

#include <chrono>
#include <cmath>
#include <cstdlib>

namespace engine {

uint64_t AudioMeter::framesMixed() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return frames_;
}

bool AudioMeter::waitForFrames(uint64_t frame, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return mixed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return frames_ >= frame; });
}

double AudioMeter::level(uint64_t from, uint64_t to) const {
    std::lock_guard<std::mutex> lock(mutex_);
    double sum = 0.0;
    uint64_t count = 0;
    for (const Block& b : ring_) {
        if (b.samples == 0 || b.startFrame < from || b.startFrame >= to) continue;
        sum += b.sumSquares;
        count += b.samples;
    }
    return count ? std::sqrt(sum / static_cast<double>(count)) : 0.0;
}

int AudioMeter::peak(uint64_t from, uint64_t to) const {
    std::lock_guard<std::mutex> lock(mutex_);
    int best = 0;
    for (const Block& b : ring_) {
        if (b.samples == 0 || b.startFrame < from || b.startFrame >= to) continue;
        if (b.peak > best) best = b.peak;
    }
    return best;
}

void AudioMeter::addBlock(const int16_t* samples, int sampleCount, int channels) {
    Block block;
    block.samples = static_cast<uint32_t>(sampleCount);
    for (int i = 0; i < sampleCount; ++i) {
        const int s = samples[i];
        block.sumSquares += static_cast<double>(s) * s;
        const int a = std::abs(s);
        if (a > block.peak) block.peak = a;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (ring_.empty()) ring_.resize(kBlocksKept);
        block.startFrame = frames_;
        ring_[next_] = block;
        next_ = (next_ + 1) % ring_.size();
        frames_ += static_cast<uint64_t>(sampleCount / (channels > 0 ? channels : 1));
    }
    mixed_.notify_all();
}

void AudioMeter::reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    ring_.clear();
    next_ = 0;
    frames_ = 0;
}

}  // namespace engine
