// The audio engine on SDL's dummy device: what the mixer sends out is what a player would hear.
#include "engine/audio/audio_engine.h"

#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/mp3_decoder.h"
#include "engine/core/input_time.h"
#include "engine/core/main_thread.h"
#include "support/audio_test.h"

namespace {

using engine::AudioEngine;
using engine::AudioState;
using test_support::AudioScratch;
using test_support::flatWav;
using test_support::listen;
using test_support::waitFrames;

constexpr int16_t kFlat = 4000;

uint64_t framesFor(double seconds) { return static_cast<uint64_t>(seconds * AudioEngine::kSampleRate); }

// A ramp whose value is its own position: value / 20000 = seconds into a one-second sound, so
// the level heard tells where playback is.
std::string rampWav(double seconds) {
    return test_support::makeWav(seconds, [](int i) {
        return static_cast<int16_t>(static_cast<long>(i) * 20000 / test_support::kWavRate);
    });
}

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        flat_ = audio_.add("flat.wav", flatWav(2.0, kFlat));
        ASSERT_TRUE(AudioEngine::lazyInit()) << "the dummy audio device did not open";
    }
    AudioScratch audio_;
    std::string flat_;
};

TEST_F(AudioEngineTest, TwoPlaysOfOnePathSoundTogetherAndStopApart) {
    const int a = AudioEngine::play2d(flat_);
    const int b = AudioEngine::play2d(flat_);
    ASSERT_NE(a, AudioEngine::INVALID_AUDIO_ID);
    ASSERT_NE(b, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_NE(a, b);
    EXPECT_NEAR(listen(), 2 * kFlat, 1.0);

    AudioEngine::stop(a);
    EXPECT_EQ(AudioEngine::getState(a), AudioState::Stopped);
    EXPECT_EQ(AudioEngine::getState(b), AudioState::Playing);
    EXPECT_NEAR(listen(), kFlat, 1.0);

    // The freed voice goes to the next play; the dead id must not reach it.
    const int c = AudioEngine::play2d(flat_);
    ASSERT_NE(c, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_NE(c, a);
    AudioEngine::stop(a);
    AudioEngine::setVolume(a, 0.f);
    AudioEngine::pause(a);
    EXPECT_EQ(AudioEngine::getState(c), AudioState::Playing);
    EXPECT_NEAR(listen(), 2 * kFlat, 1.0);

    AudioEngine::stopAll();
    EXPECT_EQ(listen(), 0.0);
}

// A name is looked up once and played from there, until the places it is looked up in change.
TEST_F(AudioEngineTest, ANameFollowsTheSearchPathsWhenTheyChange) {
    audio_.add("loud/tone.wav", flatWav(2.0, kFlat));
    audio_.add("soft/tone.wav", flatWav(2.0, kFlat / 4));
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setSearchPaths({"loud"});
    ASSERT_NE(AudioEngine::play2d("tone.wav"), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_NEAR(listen(), kFlat, 1.0);
    AudioEngine::stopAll();
    files->setSearchPaths({"soft"});
    ASSERT_NE(AudioEngine::play2d("tone.wav"), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_NEAR(listen(), kFlat / 4, 1.0) << "the name was played from where it was found before";
    AudioEngine::stopAll();
    files->setSearchPaths({});
}

TEST_F(AudioEngineTest, LoopingSoundPlaysPastItsLengthAndOneShotEnds) {
    const std::string shortSound = audio_.add("short.wav", flatWav(0.05, kFlat));
    const int loop = AudioEngine::play2d(shortSound, true);
    const int once = AudioEngine::play2d(shortSound, false);
    ASSERT_NE(loop, AudioEngine::INVALID_AUDIO_ID);
    ASSERT_NE(once, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_TRUE(AudioEngine::isLoop(loop));
    EXPECT_NEAR(AudioEngine::getDuration(loop), 0.05, 1e-4);

    ASSERT_TRUE(waitFrames(framesFor(0.2)));
    EXPECT_EQ(AudioEngine::getState(loop), AudioState::Playing);
    EXPECT_EQ(AudioEngine::getState(once), AudioState::Stopped);
    EXPECT_LT(AudioEngine::getCurrentTime(loop), 0.05f);  // wraps at every pass
    // Only the loop is left, with no gap at the seams.
    EXPECT_NEAR(listen(8), kFlat, 1.0);
}

TEST_F(AudioEngineTest, FilesThatCannotPlayGiveTheInvalidId) {
    audio_.add("garbage.wav", "this is not a sound file at all");
    audio_.add("empty.wav", test_support::makeWav(0.0, [](int) { return int16_t{0}; }));
    for (const char* path : {"missing.wav", "garbage.wav", "empty.wav", "", "sub/"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(AudioEngine::play2d(path), AudioEngine::INVALID_AUDIO_ID);
        EXPECT_LT(AudioEngine::getDurationForFile(path), 0.f);
    }
    // Every query of the invalid id reports nothing.
    const int bad = AudioEngine::INVALID_AUDIO_ID;
    AudioEngine::stop(bad);
    AudioEngine::pause(bad);
    AudioEngine::resume(bad);
    AudioEngine::setVolume(bad, 1.f);
    EXPECT_FALSE(AudioEngine::setCurrentTime(bad, 0.f));
    EXPECT_EQ(AudioEngine::getState(bad), AudioState::Stopped);
    EXPECT_EQ(AudioEngine::getCurrentTime(bad), 0.f);
    EXPECT_EQ(AudioEngine::getDuration(bad), 0.f);
    EXPECT_EQ(AudioEngine::getVolume(bad), 0.f);
    EXPECT_EQ(AudioEngine::playingVoiceCount(), 0);
}

TEST_F(AudioEngineTest, PreloadReportsOnTheMainThreadWhetherTheFileLoaded) {
    audio_.add("garbage.wav", "RIFF nonsense");
    struct Case {
        const char* path;
        bool loaded;
    };
    const std::vector<Case> cases = {{"flat.wav", true}, {"missing.wav", false}, {"garbage.wav", false}};
    std::vector<int> reports(cases.size(), -1);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        AudioEngine::preload(cases[i].path, [&reports, i](bool ok) { reports[i] = ok ? 1 : 0; });
    }
    AudioEngine::preload("flat.wav");  // an empty callback is fine
    // Nothing is delivered outside a drain of the main-thread queue.
    EXPECT_EQ(reports, std::vector<int>(cases.size(), -1));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::find(reports.begin(), reports.end(), -1) != reports.end() &&
           std::chrono::steady_clock::now() < deadline) {
        engine::main_thread::drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].path);
        EXPECT_EQ(reports[i], cases[i].loaded ? 1 : 0);
        EXPECT_EQ(AudioEngine::isCached(cases[i].path), cases[i].loaded);
    }

    // Already cached: reported on the next drain.
    bool again = false;
    AudioEngine::preload("flat.wav", [&](bool ok) { again = ok; });
    engine::main_thread::drain();
    EXPECT_TRUE(again);
}

TEST_F(AudioEngineTest, PlayRightAfterPreloadWaitsForTheDecode) {
    AudioEngine::preload(flat_);
    const int id = AudioEngine::play2d(flat_);
    ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_NEAR(listen(), kFlat, 1.0);
    EXPECT_TRUE(AudioEngine::isCached(flat_));
    AudioEngine::end();
    engine::main_thread::drain();  // the preload's report was dropped with the engine
}

TEST_F(AudioEngineTest, PauseSilencesAndFreezesTimeResumeContinues) {
    const int id = AudioEngine::play2d(flat_);
    ASSERT_TRUE(waitFrames(framesFor(0.05)));
    AudioEngine::pause(id);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::Paused);
    const float pausedAt = AudioEngine::getCurrentTime(id);
    EXPECT_GT(pausedAt, 0.f);
    EXPECT_EQ(listen(), 0.0);
    EXPECT_EQ(AudioEngine::getCurrentTime(id), pausedAt);

    AudioEngine::resume(id);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::Playing);
    EXPECT_NEAR(listen(), kFlat, 1.0);
    EXPECT_GT(AudioEngine::getCurrentTime(id), pausedAt);

    // The application going to the background and coming back.
    const int other = AudioEngine::play2d(flat_);
    AudioEngine::pauseAll();
    EXPECT_EQ(AudioEngine::getState(id), AudioState::Paused);
    EXPECT_EQ(AudioEngine::getState(other), AudioState::Paused);
    EXPECT_EQ(listen(), 0.0);
    AudioEngine::resumeAll();
    EXPECT_NEAR(listen(), 2 * kFlat, 1.0);
}

TEST_F(AudioEngineTest, VolumeScalesTheOutput) {
    const int id = AudioEngine::play2d(flat_, false, 0.5f);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 0.5f);
    EXPECT_NEAR(listen(), kFlat / 2, 1.0);
    AudioEngine::setVolume(id, 3.f);  // clamped
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 1.f);
    EXPECT_NEAR(listen(), kFlat, 1.0);
    AudioEngine::setVolume(id, 0.f);
    EXPECT_EQ(listen(), 0.0);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::Playing);
}

TEST_F(AudioEngineTest, SeekRestartsFromTheOffset) {
    const std::string ramp = audio_.add("ramp.wav", rampWav(1.0));
    const int id = AudioEngine::play2d(ramp);
    ASSERT_TRUE(AudioEngine::setCurrentTime(id, 0.5f));
    EXPECT_GE(AudioEngine::getCurrentTime(id), 0.5f);
    EXPECT_LT(AudioEngine::getCurrentTime(id), 0.6f);
    // Heard from about the middle of the ramp (value 10000), not from its start.
    const double heard = listen(2);
    EXPECT_GT(heard, 10000.0);
    EXPECT_LT(heard, 11500.0);

    for (float bad : {-0.1f, 1.0f, 5.f}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(AudioEngine::setCurrentTime(id, bad));
    }
    EXPECT_EQ(AudioEngine::getState(id), AudioState::Playing);

    // A paused sound stays paused at the new time and resumes from there.
    AudioEngine::pause(id);
    ASSERT_TRUE(AudioEngine::setCurrentTime(id, 0.25f));
    EXPECT_EQ(AudioEngine::getState(id), AudioState::Paused);
    EXPECT_NEAR(AudioEngine::getCurrentTime(id), 0.25f, 1e-4);
    EXPECT_EQ(listen(), 0.0);
    AudioEngine::resume(id);
    const double resumed = listen(2);
    EXPECT_GT(resumed, 5000.0);
    EXPECT_LT(resumed, 6500.0);
}

TEST_F(AudioEngineTest, SeekedLoopRepeatsTheWholeSoundAfterItsFirstPass) {
    const std::string ramp = audio_.add("ramp.wav", rampWav(0.2));
    const int id = AudioEngine::play2d(ramp, true);
    ASSERT_TRUE(AudioEngine::setCurrentTime(id, 0.15f));
    ASSERT_TRUE(waitFrames(framesFor(0.1)));
    // Past the end of the first (late) pass the loop starts over at 0, not at 0.15.
    const float t = AudioEngine::getCurrentTime(id);
    EXPECT_LT(t, 0.15f);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::Playing);
}

// A 16-bit stereo WAV holding `left` and `right` in every frame.
std::string stereoFlatWav(double seconds, int16_t left, int16_t right) {
    return test_support::pcmWav(seconds, 2, [=](int, int channel) { return channel == 0 ? left : right; });
}

// A sound whose channels are equal is held as one channel and doubled as it is mixed; one whose
// channels differ must not be taken for it (either channel would then sound on both sides).
TEST_F(AudioEngineTest, StereoFilesKeepTheirChannelsApart) {
    struct Case {
        const char* name;
        int16_t left;
        int16_t right;
    };
    for (const Case& c : {Case{"equal", kFlat, kFlat}, Case{"left only", kFlat, 0}, Case{"right only", 0, kFlat},
                          Case{"opposite", kFlat, static_cast<int16_t>(-kFlat / 2)}}) {
        SCOPED_TRACE(c.name);
        const std::string file = audio_.add(std::string(c.name) + ".wav", stereoFlatWav(1.0, c.left, c.right));
        const int id = AudioEngine::play2d(file);
        ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID);
        const double expected = std::sqrt((double(c.left) * c.left + double(c.right) * c.right) / 2.0);
        EXPECT_NEAR(listen(), expected, 1.0);
        AudioEngine::stop(id);
    }
}

TEST_F(AudioEngineTest, ManyVoicesSoundAtOnceAndTheOldestOneShotGivesWay) {
    const int loop = AudioEngine::play2d(flat_, true, 0.f);
    std::vector<int> ids;
    for (int i = 0; i < 40; ++i) ids.push_back(AudioEngine::play2d(flat_, false, 0.01f));
    EXPECT_EQ(AudioEngine::playingVoiceCount(), 41);
    for (int id : ids) EXPECT_EQ(AudioEngine::getState(id), AudioState::Playing);

    for (int i = 0; i < AudioEngine::kVoiceCount; ++i) ids.push_back(AudioEngine::play2d(flat_, false, 0.01f));
    EXPECT_EQ(AudioEngine::playingVoiceCount(), AudioEngine::kVoiceCount);
    EXPECT_EQ(AudioEngine::getState(loop), AudioState::Playing);   // loops are kept
    EXPECT_EQ(AudioEngine::getState(ids.front()), AudioState::Stopped);
    EXPECT_EQ(AudioEngine::getState(ids.back()), AudioState::Playing);
}

TEST_F(AudioEngineTest, UncacheDoesNotCutAPlayingSound) {
    const int id = AudioEngine::play2d(flat_);
    EXPECT_TRUE(AudioEngine::isCached(flat_));
    AudioEngine::uncache(flat_);
    EXPECT_FALSE(AudioEngine::isCached(flat_));
    EXPECT_EQ(AudioEngine::getState(id), AudioState::Playing);
    EXPECT_NEAR(listen(), kFlat, 1.0);
    AudioEngine::uncacheAll();
    EXPECT_NEAR(listen(), kFlat, 1.0);
}

TEST_F(AudioEngineTest, DecodesMp3) {
    const std::string wav = audio_.dir() / "tone.wav";
    audio_.add("tone.wav", test_support::sineWav(0.5, 440.0, 8000));
    const std::string mp3 = audio_.dir() / "tone.mp3";
    const std::string cmd = "lame --silent -b 128 '" + wav + "' '" + mp3 + "' 2>/dev/null";
    if (std::system("command -v lame >/dev/null 2>&1") != 0 || std::system(cmd.c_str()) != 0) {
        GTEST_SKIP() << "lame is not installed";
    }
    const int id = AudioEngine::play2d("tone.mp3");
    ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_NEAR(AudioEngine::getDuration(id), 0.5, 0.1);  // the encoder pads a little
    EXPECT_GT(listen(), 8000 / 2.0);  // a sine of amplitude 8000 has a level of about 5657
}

// Encodes a WAV to MP3 with lame; false when lame is not there.
bool encodeMp3(const std::string& wav, const std::string& mp3, const char* options) {
    const std::string cmd = "lame --silent " + std::string(options) + " '" + wav + "' '" + mp3 + "' 2>/dev/null";
    return std::system("command -v lame >/dev/null 2>&1") == 0 && std::system(cmd.c_str()) == 0;
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The notes decode without the mixer's loader: the samples must be the ones it gives, in the
// device's format. A file at another rate is left to the loader, and still plays.
TEST_F(AudioEngineTest, Mp3DecodesToTheSamplesOfTheMixersLoader) {
    struct Case {
        const char* name;
        int channels;
        int rate;
        const char* lame;
        bool decodedHere;
    };
    const std::vector<Case> cases = {
        {"mono", 1, 44100, "-b 128 -m m", true},
        {"stereo", 2, 44100, "-b 192 -m s", true},
        {"mono at 22050 Hz", 1, 22050, "-b 64 -m m", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string base = std::string("t") + std::to_string(c.channels) + "_" + std::to_string(c.rate);
        audio_.add(base + ".wav", test_support::pcmWav(0.7, c.channels, [&](int i, int ch) {
            return static_cast<int16_t>(std::lround((ch ? 3000 : 6000) * std::sin(2.0 * M_PI * 330.0 * i / c.rate)));
        }, c.rate));
        const std::string wav = audio_.dir() / (base + ".wav");
        const std::string mp3 = audio_.dir() / (base + ".mp3");
        if (!encodeMp3(wav, mp3, c.lame)) GTEST_SKIP() << "lame is not installed";
        const std::string bytes = fileBytes(mp3);

        std::vector<int16_t> ours;
        std::string error;
        ASSERT_TRUE(engine::mp3::looksLikeMp3(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
        const bool decoded = engine::mp3::decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                                 AudioEngine::kSampleRate, 2, ours, error);
        ASSERT_EQ(decoded, c.decodedHere) << error;
        if (!decoded) {
            EXPECT_EQ(error, "");
            const int id = AudioEngine::play2d(base + ".mp3");
            ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID);
            EXPECT_NEAR(AudioEngine::getDuration(id), 0.7, 0.1);
            AudioEngine::stop(id);
            continue;
        }
        Mix_Chunk* theirs = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
        ASSERT_NE(theirs, nullptr) << Mix_GetError();
        const std::size_t n = theirs->alen / sizeof(int16_t);
        ASSERT_EQ(ours.size(), n);
        EXPECT_EQ(std::memcmp(ours.data(), theirs->abuf, theirs->alen), 0);
        Mix_FreeChunk(theirs);

        // Decoded as it is (how the engine decodes its notes): the file's own channels, and
        // the samples the conversion stream gives for that channel count.
        std::vector<int16_t> asItIs, viaStream;
        int channels = 0;
        ASSERT_TRUE(engine::mp3::decodeAsItIs(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                              AudioEngine::kSampleRate, asItIs, channels, error))
            << error;
        EXPECT_EQ(channels, c.channels);
        ASSERT_TRUE(engine::mp3::decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                        AudioEngine::kSampleRate, c.channels, viaStream, error));
        EXPECT_EQ(asItIs, viaStream);
    }
}

// A start decodes its notes on the worker, on the thread that waits for them and (with cores to
// spare) on helpers, all at once: each note comes out whole and under its own name.
TEST_F(AudioEngineTest, NotesPreloadedTogetherEachKeepTheirOwnSamples) {
    const std::vector<double> lengths = {0.3, 0.9, 0.5, 1.3, 0.7, 1.1, 0.4, 1.2, 0.6, 1.0, 0.8, 1.4, 0.35, 0.95, 0.55, 1.25};
    std::vector<std::string> names;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        const std::string base = "note" + std::to_string(i);
        audio_.add(base + ".wav", test_support::sineWav(lengths[i], 220.0 * static_cast<double>(i + 1), 6000));
        if (!encodeMp3(audio_.dir() / (base + ".wav"), audio_.dir() / (base + ".mp3"), "-b 128 -m m"))
            GTEST_SKIP() << "lame is not installed";
        names.push_back(base + ".mp3");
    }
    int reported = 0;
    for (const std::string& name : names) AudioEngine::preload(name, [&](bool ok) { reported += ok ? 1 : 0; });
    AudioEngine::finishPreloads();
    engine::main_thread::drain();
    EXPECT_EQ(reported, static_cast<int>(names.size()));
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_TRUE(AudioEngine::isCached(names[i]));
        EXPECT_NEAR(AudioEngine::getDurationForFile(names[i]), lengths[i], 0.06);  // the encoder pads a little
    }
}

TEST(Mp3Decoder, RefusesWhatIsNotMp3AudioWithAReason) {
    struct Case {
        const char* name;
        std::string bytes;
        bool looksLikeMp3;
    };
    const std::string frameHeader = "\xFF\xFB\x90\x64";
    const std::vector<Case> cases = {
        {"empty", "", false},
        {"a WAV", test_support::flatWav(0.1, 100), false},
        {"a tag and nothing after it", std::string("ID3\x04\x00\x00\x00\x00\x00\x00", 10), true},
        {"a frame header and garbage", frameHeader + std::string(600, '\x55'), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto* data = reinterpret_cast<const uint8_t*>(c.bytes.data());
        EXPECT_EQ(engine::mp3::looksLikeMp3(data, c.bytes.size()), c.looksLikeMp3);
        std::vector<int16_t> out;
        std::string error;
        EXPECT_FALSE(engine::mp3::decode(data, c.bytes.size(), AudioEngine::kSampleRate, 2, out, error));
        EXPECT_FALSE(error.empty());
        int channels = 0;
        error.clear();
        EXPECT_FALSE(engine::mp3::decodeAsItIs(data, c.bytes.size(), AudioEngine::kSampleRate, out, channels, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(AudioEngineTest, FinishedPreloadsAreCachedAtTheNextDrainWithoutWaitingFrames) {
    audio_.add("a.wav", flatWav(0.5, 1000));
    audio_.add("b.wav", flatWav(0.5, 2000));
    audio_.add("bad.wav", "RIFF nonsense");
    int reported = 0;
    for (const char* name : {"a.wav", "b.wav", "bad.wav"}) AudioEngine::preload(name, [&](bool) { ++reported; });
    AudioEngine::finishPreloads();
    engine::main_thread::drain();
    EXPECT_EQ(reported, 3);
    EXPECT_TRUE(AudioEngine::isCached("a.wav"));
    EXPECT_TRUE(AudioEngine::isCached("b.wav"));
    EXPECT_FALSE(AudioEngine::isCached("bad.wav"));
    AudioEngine::finishPreloads();  // nothing in flight: returns at once
}

TEST(AudioEngineNoDevice, PlaysNothingWithoutADevice) {
    AudioScratch audio;
    audio.add("flat.wav", flatWav(0.1, kFlat));
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_EQ(AudioEngine::play2d("flat.wav"), AudioEngine::INVALID_AUDIO_ID);
    bool reported = true;
    AudioEngine::preload("flat.wav", [&](bool ok) { reported = ok; });
    engine::main_thread::drain();
    EXPECT_FALSE(reported);
    EXPECT_FALSE(AudioEngine::isDeviceOpen());
    AudioEngine::end();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_NE(AudioEngine::play2d("flat.wav"), AudioEngine::INVALID_AUDIO_ID);
}

}  // namespace

namespace {

TEST_F(AudioEngineTest, APlayStartedByInputCountsItsDelayOnceFromTheEventToItsFirstBlock) {
    const int before = AudioEngine::tapToSound().count;
    const int64_t stamp = engine::input_time::nowNs();
    int id = AudioEngine::INVALID_AUDIO_ID;
    {
        engine::input_time::Scope input(stamp);
        id = AudioEngine::play2d(flat_);
    }
    ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID);
    AudioEngine::play2d(flat_);  // not started by input: not counted
    ASSERT_TRUE(waitFrames(8 * static_cast<uint64_t>(AudioEngine::deviceFrames())));
    const auto taps = AudioEngine::tapToSound();
    EXPECT_EQ(taps.count, before + 1) << "one input, one delay, however many blocks the note lasts";
    const double sinceInputMs = static_cast<double>(engine::input_time::nowNs() - stamp) / 1e6;
    EXPECT_GE(taps.max, 0.f);
    EXPECT_LE(taps.max, sinceInputMs + 1e-3) << "the first block came after the event, not before";
}

}  // namespace

namespace {

// The device pauses only while no voice sounds, and whatever starts a voice again starts the
// device first: the voice is heard from the next block, as without the pause.
TEST_F(AudioEngineTest, TheDevicePausesWhileSilentAndWakesForTheNextSound) {
    const std::string blip = audio_.add("blip.wav", flatWav(0.02, kFlat));
    int id = AudioEngine::INVALID_AUDIO_ID;
    struct Row {
        const char* what;
        std::function<void()> before;
        bool paused;
        std::function<void()> wake;  // then heard at kFlat
    };
    const Row rows[] = {
        {"nothing played", [] {}, true, [&] { id = AudioEngine::play2d(flat_); }},
        {"a voice playing", [&] { id = AudioEngine::play2d(flat_); }, false, [] {}},
        {"a voice paused", [&] {
             id = AudioEngine::play2d(flat_);
             AudioEngine::pause(id);
         }, true, [&] { AudioEngine::resume(id); }},
        {"a paused voice sought", [&] {
             id = AudioEngine::play2d(flat_);
             AudioEngine::pause(id);
             AudioEngine::setCurrentTime(id, 0.5f);
         }, true, [&] { AudioEngine::resume(id); }},
        {"everything paused (the background)", [&] {
             id = AudioEngine::play2d(flat_);
             AudioEngine::pauseAll();
         }, true, [] { AudioEngine::resumeAll(); }},
        {"a voice stopped", [&] {
             id = AudioEngine::play2d(flat_);
             AudioEngine::stop(id);
         }, true, [&] { id = AudioEngine::play2d(flat_); }},
        {"a one-shot that ended", [&] {
             id = AudioEngine::play2d(blip);
             ASSERT_TRUE(waitFrames(framesFor(0.1)));
         }, true, [&] { id = AudioEngine::play2d(flat_); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.before();
        EXPECT_EQ(AudioEngine::pauseWhileSilent(), row.paused);
        if (row.paused) {
            const uint64_t mixed = AudioEngine::meter().framesMixed();
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            EXPECT_EQ(AudioEngine::meter().framesMixed(), mixed) << "a paused device mixed blocks";
        }
        row.wake();
        EXPECT_NEAR(listen(), kFlat, 1.0);
        AudioEngine::stopAll();
        // Awake for the next row, however this one ended.
        if (AudioEngine::pauseWhileSilent()) AudioEngine::resumeAll();
    }
}

}  // namespace
