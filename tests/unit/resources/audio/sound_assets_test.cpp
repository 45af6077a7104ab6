// The shipped sounds as a player would meet them: every piano key's sample and every effect
// decodes through SDL_mixer (the same decoder the game plays them with), starts at once, ends
// without a click, and the keys sound equally loud; the two loops join without a seam.
//
// The mixer is opened on SDL's dummy device at 44.1 kHz, the rate of every file, so the decoded
// chunks hold the files' own samples and the join of a loop is measured exactly.
#include "songs/MidiNote.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kRate = 44100;

class SoundAssets : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_NE(Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3, 0) << Mix_GetError();
        ASSERT_EQ(Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
        int rate = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&rate, &format, &channels);
        ASSERT_EQ(rate, kRate);
        ASSERT_EQ(format, AUDIO_S16SYS);
        channels_ = channels;
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_Quit();
    }

    // A decoded file as mono samples in [-1, 1].
    struct Sound {
        bool loaded = false;
        std::vector<float> samples;
        double seconds() const { return static_cast<double>(samples.size()) / kRate; }
    };

    static Sound decode(const fs::path& path) {
        Sound s;
        std::unique_ptr<Mix_Chunk, void (*)(Mix_Chunk*)> chunk(Mix_LoadWAV(path.c_str()), Mix_FreeChunk);
        if (!chunk) return s;
        s.loaded = true;
        const auto* pcm = reinterpret_cast<const int16_t*>(chunk->abuf);
        const size_t frames = chunk->alen / (2 * static_cast<size_t>(channels_));
        s.samples.resize(frames);
        for (size_t f = 0; f < frames; ++f) {
            float sum = 0.f;
            for (int c = 0; c < channels_; ++c) sum += pcm[f * channels_ + c];
            s.samples[f] = sum / (32768.f * static_cast<float>(channels_));
        }
        return s;
    }

    static double rmsDb(const std::vector<float>& x, size_t from, size_t to) {
        to = std::min(to, x.size());
        double sum = 0.0;
        for (size_t i = from; i < to; ++i) sum += static_cast<double>(x[i]) * x[i];
        return to > from ? 10.0 * std::log10(sum / static_cast<double>(to - from) + 1e-20) : -200.0;
    }
    static float peak(const std::vector<float>& x, size_t from, size_t to) {
        float p = 0.f;
        for (size_t i = from; i < std::min(to, x.size()); ++i) p = std::max(p, std::fabs(x[i]));
        return p;
    }
    // Seconds until the signal first passes -40 dBFS; the sound's own start, not the file's.
    static double onset(const std::vector<float>& x) {
        for (size_t i = 0; i < x.size(); ++i)
            if (std::fabs(x[i]) > 0.01f) return static_cast<double>(i) / kRate;
        return 1e9;
    }
    static size_t at(double seconds) { return static_cast<size_t>(seconds * kRate); }

    static int channels_;
};
int SoundAssets::channels_ = 2;

fs::path resources() { return PELLARO_RESOURCES_DIR; }

std::string notePath(int key) {
    char buf[160];
    std::snprintf(buf, sizeof buf, MidiNote::kSoundPathFormat, MidiNote::notationMap.at(key).c_str());
    return buf;
}

// A tap plays its key's sample at once and the next tap may come a fraction of a second later:
// so the sample must sound within a few milliseconds, end in silence rather than on a cut, and
// not be longer than the release the game budgets for.
TEST_F(SoundAssets, EveryKeyOfTheNoteTableHasAPlayableSample) {
    for (int key = MidiNote::kLowestKey; key <= MidiNote::kHighestKey; ++key) {
        const std::string rel = notePath(key);
        SCOPED_TRACE("key " + std::to_string(key) + " " + rel);
        ASSERT_TRUE(fs::is_regular_file(resources() / rel));
        const Sound s = decode(resources() / rel);
        ASSERT_TRUE(s.loaded) << Mix_GetError();
        EXPECT_LE(s.seconds(), 2.6);
        EXPECT_GE(s.seconds(), 1.0);
        EXPECT_LT(onset(s.samples), 0.010);
        EXPECT_GT(peak(s.samples, 0, s.samples.size()), 0.25f) << "levelled too low";
        EXPECT_LT(peak(s.samples, s.samples.size() - at(0.005), s.samples.size()), 0.02f) << "ends on a cut";
    }
}

// Loudness over the first half second, the part heard before the next tile comes. Raw RMS
// weighs the bass more than the ear does, so the whole range gets a wider band than neighbours:
// a step between adjacent keys is what a melody makes audible.
TEST_F(SoundAssets, KeysSoundEquallyLoud) {
    std::vector<double> level;
    for (int key = MidiNote::kLowestKey; key <= MidiNote::kHighestKey; ++key) {
        const Sound s = decode(resources() / notePath(key));
        ASSERT_TRUE(s.loaded) << notePath(key);
        level.push_back(rmsDb(s.samples, 0, at(0.5)));
    }
    std::vector<double> sorted = level;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    for (size_t i = 0; i < level.size(); ++i) {
        const int key = MidiNote::kLowestKey + static_cast<int>(i);
        EXPECT_NEAR(level[i], median, 6.0) << "key " << key;
        if (i > 0) {
            EXPECT_NEAR(level[i], level[i - 1], 3.0) << "step from key " << key - 1 << " to " << key;
        }
    }
    RecordProperty("loudness_spread_db", std::to_string(sorted.back() - sorted.front()));
}

// Fundamental frequency by YIN (de Cheveigné and Kawahara): the lag, among those for
// highHz..lowHz, where the cumulative mean normalised difference of a 2048-sample window dips
// deepest, taken back to the period when it is a multiple of it.
double pitchHz(const std::vector<float>& x, size_t start, double lowHz, double highHz) {
    const size_t window = 2048;
    const auto lagMin = static_cast<size_t>(kRate / highHz);
    const auto lagMax = static_cast<size_t>(kRate / lowHz) + 1;
    if (start + window + lagMax + 1 >= x.size()) return 0.0;
    std::vector<double> d(lagMax + 2, 0.0);
    for (size_t lag = 1; lag <= lagMax + 1; ++lag) {
        double sum = 0.0;
        for (size_t j = 0; j < window; ++j) {
            const double diff = static_cast<double>(x[start + j]) - x[start + j + lag];
            sum += diff * diff;
        }
        d[lag] = sum;
    }
    std::vector<double> cmnd(lagMax + 2, 1.0);
    double running = 0.0;
    for (size_t lag = 1; lag <= lagMax + 1; ++lag) {
        running += d[lag];
        cmnd[lag] = running > 0 ? d[lag] * static_cast<double>(lag) / running : 1.0;
    }
    auto deepest = [&](size_t from, size_t to) {
        size_t best = from;
        for (size_t lag = from; lag <= to; ++lag)
            if (cmnd[lag] < cmnd[best]) best = lag;
        return best;
    };
    // The deepest dip may be a multiple of the period (every multiple repeats the wave); a dip
    // almost as deep at a whole fraction of that lag is the period itself.
    size_t best = deepest(lagMin, lagMax);
    for (size_t k : {4u, 3u, 2u}) {
        const size_t lag = (best + k / 2) / k;
        if (lag * 97 / 100 < lagMin) continue;
        const size_t dip = deepest(lag * 97 / 100, std::min(lagMax, lag * 103 / 100 + 1));
        if (cmnd[dip] < 0.2) {
            best = dip;
            break;
        }
    }
    // parabola through the dip and its neighbours for a fraction of a lag
    double lag = static_cast<double>(best);
    if (best > 1 && best <= lagMax) {
        const double a = cmnd[best - 1], b = cmnd[best], c = cmnd[best + 1];
        const double denom = a - 2 * b + c;
        if (denom > 0) lag += 0.5 * (a - c) / denom;
    }
    return kRate / lag;
}

double keyHz(int key) { return 440.0 * std::pow(2.0, (key - 69) / 12.0); }

// A sample named for the wrong key (a shifted row, a swapped octave prefix) decodes and sounds
// fine on its own; only its pitch gives it away. The search spans more than an octave either
// way so that an octave slip is found rather than mistaken for the right note.
TEST_F(SoundAssets, EverySampleSoundsTheKeyItIsNamedFor) {
    std::map<std::string, std::vector<int>> keysOfPath;
    for (int key = MidiNote::kLowestKey; key <= MidiNote::kHighestKey; ++key) keysOfPath[notePath(key)].push_back(key);
    double worstCents = 0.0;
    for (const auto& [rel, keys] : keysOfPath) {
        SCOPED_TRACE(rel);
        const Sound s = decode(resources() / rel);
        ASSERT_TRUE(s.loaded);
        const double expected = keyHz(keys.front());
        const double hz = pitchHz(s.samples, at(onset(s.samples) + 0.05), expected / 2.2, expected * 2.2);
        ASSERT_GT(hz, 0.0);
        double cents = 1e9;
        for (int key : keys) {
            const double c = 1200.0 * std::log2(hz / keyHz(key));
            if (std::fabs(c) < std::fabs(cents)) cents = c;
        }
        EXPECT_LT(std::fabs(cents), 50.0) << hz << " Hz, nearest key " << std::lround(69 + 12 * std::log2(hz / 440.0))
                                          << ", named for key " << keys.front();
        worstCents = std::max(worstCents, std::fabs(cents));
    }
    RecordProperty("worst_tuning_cents", std::to_string(worstCents));
}

struct Effect {
    const char* file;
    bool loops;
    double minSeconds, maxSeconds;
};

// The step from a loop's last sample back to its first must be no larger than the loop's own
// steps between neighbours (their 99.9th percentile), or it clicks on every turn; a gap of
// encoder padding would show as a loop longer than built and a step to silence.
TEST_F(SoundAssets, EffectsDecodeAndLoopsJoinWithoutASeam) {
    const Effect effects[] = {
        {"clap.mp3", true, 3.0, 3.0},       {"SpinLoop2.mp3", true, 1.0, 1.0},
        {"SpinStop2.mp3", false, 0.3, 3.0}, {"score1.mp3", false, 0.5, 3.5},
        {"score2.mp3", false, 0.5, 3.5},    {"score3.mp3", false, 0.5, 3.5},
        {"favo.mp3", false, 0.1, 1.5},      {"reward_4.mp3", false, 0.5, 3.0},
        {"sfx_energy.mp3", false, 0.1, 1.5}, {"sfx_coin.mp3", false, 0.1, 1.5},
        {"sfx_gem.mp3", false, 0.1, 1.5},
    };
    for (const Effect& e : effects) {
        SCOPED_TRACE(e.file);
        const fs::path path = resources() / "sfx" / e.file;
        ASSERT_TRUE(fs::is_regular_file(path));
        const Sound s = decode(path);
        ASSERT_TRUE(s.loaded) << Mix_GetError();
        const std::vector<float>& x = s.samples;
        EXPECT_GE(s.seconds(), e.minSeconds - 0.002);
        EXPECT_LE(s.seconds(), e.maxSeconds + 0.002);
        EXPECT_GT(peak(x, 0, x.size()), 0.5f);
        if (e.loops) {
            std::vector<float> steps(x.size() - 1);
            for (size_t i = 1; i < x.size(); ++i) steps[i - 1] = std::fabs(x[i] - x[i - 1]);
            std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
            const float limit = steps[steps.size() * 999 / 1000];
            EXPECT_LE(std::fabs(x.front() - x.back()), limit);
            // no quiet hole at the turn either: the loop is as dense there as anywhere
            EXPECT_GT(rmsDb(x, 0, at(0.05)) - rmsDb(x, 0, x.size()), -12.0);
        } else {
            EXPECT_LT(onset(x), 0.05);
            EXPECT_LT(peak(x, x.size() - at(0.005), x.size()), 0.02f) << "ends on a cut";
        }
    }
}

}  // namespace
