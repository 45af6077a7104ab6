#include "engine/audio/audio_engine.h"

#include <SDL.h>
#include <SDL_mixer.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/audio/mp3_decoder.h"
#include "engine/core/background_thread.h"
#include "engine/core/files.h"
#include "engine/core/input_time.h"
#include "engine/core/let_go.h"
#include "engine/core/main_thread.h"
#include "engine/core/program.h"

namespace engine {

namespace {

// Stereo signed 16-bit, fixed when the device opens (allowed_changes 0: SDL converts for us).
constexpr uint32_t kBytesPerFrame = 4;
constexpr int kMaxGeneration = (0x7fffffff / AudioEngine::kVoiceCount) - 1;

// Zeros for the mixer to read in place of a mono sound's samples (see Sound). Calloc'd: its pages
// are never written, so they cost next to nothing.
struct Silence {
    explicit Silence(uint32_t n) : data(static_cast<Uint8*>(SDL_calloc(1, n))), bytes(data ? n : 0) {}
    ~Silence() { SDL_free(data); }
    Silence(const Silence&) = delete;
    Silence& operator=(const Silence&) = delete;
    Uint8* data;
    uint32_t bytes;
};

// A decoded file. The mixer takes only chunks in the device's format, and SDL upmixes a mono file
// by writing every sample twice. Such a sound (both channels equal in every frame, as the piano
// notes are) keeps one channel: its voice hands the mixer a window of silence of the same length
// and positionEffect writes the samples into the mixer's copy of it, each twice, so the output is
// the same to the bit at half the memory. A sound whose channels differ keeps its chunk.
struct Sound {
    Sound() = default;
    ~Sound() {
        if (chunk) Mix_FreeChunk(chunk);
    }
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;
    Uint8* mixBuffer() const { return chunk ? chunk->abuf : silence->data; }

    Mix_Chunk* chunk = nullptr;              // a stereo sound's samples, or null
    std::vector<int16_t> mono;               // a mono sound's samples, one per frame
    std::shared_ptr<const Silence> silence;  // a mono sound's stand-in for the mixer
    uint32_t bytes = 0;                      // length in device bytes, either way
};
using SoundPtr = std::shared_ptr<Sound>;

// One mixer channel. The mixer never plays the cached chunk itself but `view`, a window into
// its samples: a seek is a new window that starts later, and freeing the cached chunk can never
// halt (or be read by) a voice because the mixer does not know that pointer.
struct Voice {
    int generation = 0;
    bool active = false;   // holds a play; it may since have ended on its own (Mix_Playing tells)
    SoundPtr sound;        // keeps the samples alive for as long as the voice may read them
    bool loop = false;
    float volume = 1.f;
    uint64_t startSerial = 0;
    int64_t pendingSeek = -1;  // byte offset to restart from when a paused play resumes

    // Shared with the audio thread (the position effect); guarded by posMutex. The main thread
    // only rewrites `view` while the channel is halted.
    std::mutex posMutex;
    Mix_Chunk view{};
    Uint8* fullBuf = nullptr;
    uint32_t fullLen = 0;
    const int16_t* mono = nullptr;  // a mono sound's samples, expanded as they are mixed
    uint32_t viewOffset = 0;  // where the window starts in the sound, bytes
    uint32_t passPos = 0;     // bytes of the current pass handed to the mixer
    int64_t inputStampNs = 0;  // the input event that started this play, until its first block
};

struct PreloadJob {
    std::string fullPath;
    unsigned epoch = 0;
    // Worker -> main.
    std::mutex mutex;
    std::condition_variable doneCv;
    bool done = false;
    SoundPtr result;
    // Main thread only.
    bool settled = false;  // the cache has already taken (or refused) the result
    std::vector<std::function<void(bool)>> callbacks;
};
using JobPtr = std::shared_ptr<PreloadJob>;

struct State {
    SDL_AudioDeviceID device = 0;  // the mixer's device (0: not known, nothing is locked)
    bool open = false;
    bool devicePaused = false;  // by pauseWhileSilent, until the next voice starts
    bool openFailed = false;
    std::array<Voice, AudioEngine::kVoiceCount> voices;
    uint64_t serial = 0;
    std::unordered_map<std::string, std::string> resolved;  // main thread: play2d's lookups
    unsigned resolvedGeneration = 0;
    std::unordered_map<std::string, SoundPtr> cache;
    std::unordered_map<std::string, JobPtr> inflight;
    unsigned epoch = 1;
    // One use of the mixer's loader at a time: its decoders share library state. MP3 files at
    // the device's rate (the notes) decode without it, on any number of threads at once.
    std::mutex loaderMutex;
    std::mutex silenceMutex;
    std::shared_ptr<Silence> silence;  // the longest one yet; under silenceMutex

    std::thread worker;
    std::mutex queueMutex;
    std::condition_variable queueCv;
    std::deque<JobPtr> queue;
    bool stopWorker = false;

    AudioMeter meter;
    int deviceFrames = AudioEngine::kDeviceFrames;
    bool endsWithTheProcess = false;

    // Input-to-first-block delays (ms), written by the audio thread.
    std::mutex latencyMutex;
    std::vector<float> latencies;
};

// Never destroyed: the audio thread may still be mixing while static destructors run.
State& st() {
    static State* s = new State;
    return *s;
}

// The mixing thread holds the device's lock while it mixes a block, and every note start takes
// that lock: a mixing thread put aside by a busy machine kept a tap waiting a whole time slice
// (4 ms and more). It asks for real-time scheduling, once, where the system grants it (it sleeps
// between blocks); elsewhere it stays as it is.
void raiseMixingThread() {
#if defined(__linux__) && !defined(__ANDROID__)
    thread_local bool asked = false;
    if (asked) return;
    asked = true;
    sched_param param{};
    param.sched_priority = std::max(1, sched_get_priority_min(SCHED_RR));
    (void)pthread_setschedparam(pthread_self(), SCHED_RR, &param);
#endif
}

// A sound's full path, looked up once: every note start looked through the search paths on disk
// (a stat per folder), a third of a long song's frame time.
std::string resolvedPath(const std::string& path) {
    State& s = st();
    FileUtils* files = FileUtils::getInstance();
    if (s.resolvedGeneration != files->lookupGeneration()) {
        s.resolved.clear();
        s.resolvedGeneration = files->lookupGeneration();
    }
    if (auto it = s.resolved.find(path); it != s.resolved.end()) return it->second;
    std::string full = files->fullPathForFilename(path);
    if (!full.empty()) s.resolved.emplace(path, full);
    return full;
}

void SDLCALL postMix(void*, Uint8* stream, int len) {
    raiseMixingThread();
    st().meter.addBlock(reinterpret_cast<const int16_t*>(stream), len / 2, 2);
}

void noteLatency(int64_t stampNs) {
    const float ms = static_cast<float>(static_cast<double>(input_time::nowNs() - stampNs) / 1e6);
    State& s = st();
    std::lock_guard<std::mutex> lock(s.latencyMutex);
    s.latencies.push_back(ms);
}

// Runs on the audio thread for every piece of a voice the mixer is about to mix, before the
// mixer advances or restarts the loop, so switching `view` here takes effect for the next pass.
// `stream` is the mixer's own copy of the piece (SDL_mixer copies a channel's data for its
// effects), which is where a mono sound's samples go in.
void SDLCALL positionEffect(int, void* stream, int len, void* udata) {
    Voice* v = static_cast<Voice*>(udata);
    std::lock_guard<std::mutex> lock(v->posMutex);
    if (v->mono) {
        const int16_t* from = v->mono + (v->viewOffset + v->passPos) / kBytesPerFrame;
        auto* out = static_cast<int16_t*>(stream);
        const int frames = len / static_cast<int>(kBytesPerFrame);
        for (int i = 0; i < frames; ++i) out[2 * i] = out[2 * i + 1] = from[i];
    }
    if (v->inputStampNs != 0) {
        // This block is the first that holds the play: the sound the player hears starts here.
        noteLatency(v->inputStampNs);
        v->inputStampNs = 0;
    }
    v->passPos += static_cast<uint32_t>(len);
    if (v->passPos >= v->view.alen) {
        v->passPos = 0;
        if (v->loop && v->viewOffset != 0) {
            // A looping sound that was seeked: the first pass started late, the rest repeat the
            // whole sound.
            v->view.abuf = v->fullBuf;
            v->view.alen = v->fullLen;
            v->viewOffset = 0;
        }
    }
}

int toMixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
}

double bytesToSeconds(uint64_t bytes) {
    return static_cast<double>(bytes / kBytesPerFrame) / AudioEngine::kSampleRate;
}

// A file in the device's format. MP3 goes around SDL_mixer's loader (see mp3_decoder.h) where
// the build has the decoder; anything else, or an MP3 the decoder refuses, goes through it.
#ifdef __EMSCRIPTEN__
// The mixer's MP3 loader keeps the encoder's and the decoder's delay, the silence an MP3 starts
// with (about 25 ms; the desktop's decoder drops it as the file's header says): a note would
// sound that much after its tap. What comes before the first sample above about -54 dB goes
// (the decoder's delay is near silence, not zeros), 100 ms at most: a sound that starts softer
// than that for longer is kept whole.
void trimLeadingSilence(Mix_Chunk* chunk) {
    constexpr int kFrameBytes = 2 * static_cast<int>(sizeof(int16_t));  // the device's stereo S16
    constexpr Uint32 kMostFrames = AudioEngine::kSampleRate / 10;
    if (!chunk || !chunk->abuf || chunk->alen < kFrameBytes) return;
    const auto* samples = reinterpret_cast<const int16_t*>(chunk->abuf);
    const Uint32 frames = chunk->alen / kFrameBytes;
    Uint32 quiet = 0;
    while (quiet < frames && quiet < kMostFrames && std::abs(samples[2 * quiet]) <= 64 && std::abs(samples[2 * quiet + 1]) <= 64)
        ++quiet;
    if (quiet == 0 || quiet == frames || quiet == kMostFrames) return;
    chunk->alen -= quiet * kFrameBytes;
    std::memmove(chunk->abuf, chunk->abuf + quiet * kFrameBytes, chunk->alen);
}
#endif

// A mono sound's stand-in for the mixer: zeros of at least `bytes`, shared by every mono sound.
std::shared_ptr<const Silence> silenceOf(uint32_t bytes) {
    State& s = st();
    std::lock_guard<std::mutex> lock(s.silenceMutex);
    if (!s.silence || s.silence->bytes < bytes) {
        auto silence = std::make_shared<Silence>(bytes);
        if (!silence->data) return nullptr;
        s.silence = std::move(silence);
    }
    return s.silence;
}

#ifndef __EMSCRIPTEN__
// A mono sound from its samples; null when there is no room for its stand-in.
SoundPtr monoSound(std::vector<int16_t>&& samples) {
    const uint64_t bytes = static_cast<uint64_t>(samples.size()) * kBytesPerFrame;
    if (samples.empty() || bytes > UINT32_MAX) return nullptr;
    std::shared_ptr<const Silence> silence = silenceOf(static_cast<uint32_t>(bytes));
    if (!silence) return nullptr;
    auto sound = std::make_shared<Sound>();
    sound->bytes = static_cast<uint32_t>(bytes);
    sound->silence = std::move(silence);
    sound->mono = std::move(samples);
    return sound;
}

// A mono MP3 at the device's rate (every note) decoded straight to the mono samples a Sound
// keeps: no stereo copy is made only to be folded back. A stereo one at that rate comes back in
// `stereoOut`. Null (and `stereoOut` empty) for anything else, which the mixer's loader takes.
SoundPtr decodeMp3AsItIs(const uint8_t* data, std::size_t size, std::vector<int16_t>& stereoOut) {
    if (!mp3::looksLikeMp3(data, size)) return nullptr;
    std::vector<int16_t> samples;
    int channels = 0;
    std::string error;
    if (!mp3::decodeAsItIs(data, size, AudioEngine::kSampleRate, samples, channels, error)) return nullptr;
    if (channels == 1) return monoSound(std::move(samples));
    if (channels == 2) stereoOut = std::move(samples);
    return nullptr;
}

// Samples in the device's format as a chunk the mixer frees as its own.
Mix_Chunk* chunkOf(const std::vector<int16_t>& samples) {
    const std::size_t n = samples.size() * sizeof(int16_t);
    if (n > UINT32_MAX) return nullptr;
    // Allocated as the mixer's loader would, so Mix_FreeChunk frees it.
    auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    auto* buf = static_cast<Uint8*>(SDL_malloc(n));
    if (!chunk || !buf) {
        SDL_free(chunk);
        SDL_free(buf);
        return nullptr;
    }
    std::memcpy(buf, samples.data(), n);
    chunk->allocated = 1;
    chunk->abuf = buf;
    chunk->alen = static_cast<Uint32>(n);
    chunk->volume = MIX_MAX_VOLUME;
    return chunk;
}
#endif

#ifdef __EMSCRIPTEN__
Mix_Chunk* loadChunk(const std::string& fullPath) {
    SDL_RWops* rw = SDL_RWFromFile(fullPath.c_str(), "rb");
    std::lock_guard<std::mutex> lock(st().loaderMutex);
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    trimLeadingSilence(chunk);
    return chunk;
}
#else
// The file's bytes (`data`) as a chunk: MP3 through our decoder to the device's channels, or
// whatever the mixer's loader reads.
Mix_Chunk* loadChunk(const std::string& fullPath, const uint8_t* data, std::size_t size) {
    std::lock_guard<std::mutex> lock(st().loaderMutex);
    if (mp3::looksLikeMp3(data, size)) {
        std::vector<int16_t> samples;
        std::string error;
        if (mp3::decode(data, size, AudioEngine::kSampleRate, 2, samples, error)) return chunkOf(samples);
        if (!error.empty()) {
            SDL_LogWarn(SDL_LOG_CATEGORY_AUDIO, "AudioEngine: %s: %s; trying the mixer's loader", fullPath.c_str(),
                        error.c_str());
        }
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(std::min<std::size_t>(size, INT_MAX)));
    return rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
}
#endif

SoundPtr decode(const std::string& fullPath) {
#ifdef __EMSCRIPTEN__
    Mix_Chunk* chunk = loadChunk(fullPath);
#else
    std::size_t size = 0;
    std::unique_ptr<void, decltype(&SDL_free)> bytes(SDL_LoadFile(fullPath.c_str(), &size), SDL_free);
    if (!bytes) return nullptr;
    const auto* data = static_cast<const uint8_t*>(bytes.get());
    std::vector<int16_t> asItIs;
    if (SoundPtr mono = decodeMp3AsItIs(data, size, asItIs)) return mono;
    Mix_Chunk* chunk = asItIs.empty() ? loadChunk(fullPath, data, size) : chunkOf(asItIs);
#endif
    if (!chunk) return nullptr;
    // The mixer refuses partial frames, and an empty looping chunk would spin the mixer forever.
    chunk->alen -= chunk->alen % kBytesPerFrame;
    if (chunk->alen == 0) {
        Mix_FreeChunk(chunk);
        return nullptr;
    }
    auto sound = std::make_shared<Sound>();
    sound->bytes = chunk->alen;
    const uint32_t frames = chunk->alen / kBytesPerFrame;
    const auto* stereo = reinterpret_cast<const int16_t*>(chunk->abuf);
    uint32_t i = 0;
    while (i < frames && stereo[2 * i] == stereo[2 * i + 1]) ++i;
    if (i < frames) {
        sound->chunk = chunk;
        return sound;
    }
    std::shared_ptr<const Silence> silence = silenceOf(sound->bytes);
    if (!silence) {
        sound->chunk = chunk;  // no room for the stand-in: keep the chunk as it came
        return sound;
    }
    sound->silence = std::move(silence);
    sound->mono.resize(frames);
    for (i = 0; i < frames; ++i) sound->mono[i] = stereo[2 * i];
    Mix_FreeChunk(chunk);
    return sound;
}

// Hands a finished job's sound to the cache and its callbacks, on the main thread.
void deliver(const JobPtr& job) {
    main_thread::post([job] {
        State& s = st();
        if (job->epoch != s.epoch) return;  // the engine ended meanwhile
        auto it = s.inflight.find(job->fullPath);
        if (it != s.inflight.end() && it->second == job) s.inflight.erase(it);
        if (!job->settled) {
            job->settled = true;
            if (job->result) s.cache.emplace(job->fullPath, job->result);
        }
        const bool ok = job->result != nullptr;
        auto callbacks = std::move(job->callbacks);
        for (auto& cb : callbacks) cb(ok);
    });
}

void runJob(const JobPtr& job) {
    SoundPtr sound = decode(job->fullPath);
    {
        std::lock_guard<std::mutex> lock(job->mutex);
        job->result = std::move(sound);
    }
    // Delivered before it is done: whoever waits for it to be done then finds its delivery in
    // the main-thread queue (finishPreloads, then a drain).
    deliver(job);
    {
        std::lock_guard<std::mutex> lock(job->mutex);
        job->done = true;
    }
    job->doneCv.notify_all();
}

#ifdef __EMSCRIPTEN__
// A browser page has one thread: the queue is decoded there, one sound a frame, so that a long
// preload never holds a frame up for long.
void decodeNextQueued() {
    State& s = st();
    while (!s.queue.empty()) {
        JobPtr job = s.queue.front();
        s.queue.pop_front();
        if (job->done) continue;  // a play needed it first and decoded it then
        runJob(job);
        break;
    }
    if (!s.queue.empty()) main_thread::post(decodeNextQueued);
}
#endif

void workerLoop() {
    lowerThisThreadsPriority();
    // SDL keeps per-thread state (its error text) for any thread that calls it; a thread SDL did
    // not create has to give it back itself.
    struct TlsCleanup {
        ~TlsCleanup() { SDL_TLSCleanup(); }
    } tlsCleanup;
    State& s = st();
    for (;;) {
        JobPtr job;
        {
            std::unique_lock<std::mutex> lock(s.queueMutex);
            s.queueCv.wait(lock, [&] { return s.stopWorker || !s.queue.empty(); });
            if (s.stopWorker) return;
            job = s.queue.front();
            s.queue.pop_front();
        }
        runJob(job);
    }
}

#ifndef __EMSCRIPTEN__
// A job the worker has not started yet, taken off its queue by a thread that decodes it itself.
bool takeQueued(const JobPtr& job) {
    State& s = st();
    std::lock_guard<std::mutex> lock(s.queueMutex);
    auto it = std::find(s.queue.begin(), s.queue.end(), job);
    if (it == s.queue.end()) return false;
    s.queue.erase(it);
    return true;
}

// The last job of the queue (the worker takes the first), or null.
JobPtr takeLastQueued() {
    State& s = st();
    std::lock_guard<std::mutex> lock(s.queueMutex);
    if (s.queue.empty()) return nullptr;
    JobPtr job = std::move(s.queue.back());
    s.queue.pop_back();
    return job;
}
#endif

void startWorker() {
#ifdef __EMSCRIPTEN__
    return;
#endif
    State& s = st();
    if (s.worker.joinable()) return;
    s.stopWorker = false;
    s.worker = std::thread(workerLoop);
}

void stopWorker() {
    State& s = st();
    {
        std::lock_guard<std::mutex> lock(s.queueMutex);
        s.stopWorker = true;
        s.queue.clear();
    }
    s.queueCv.notify_all();
    if (s.worker.joinable()) s.worker.join();
    s.stopWorker = false;
}

// The decoded sound of a full path: from the cache, from a preload in flight (waiting for it),
// or decoded now. Cached on success.
SoundPtr soundFor(const std::string& fullPath) {
    State& s = st();
    if (auto it = s.cache.find(fullPath); it != s.cache.end()) return it->second;
    if (auto it = s.inflight.find(fullPath); it != s.inflight.end()) {
        JobPtr job = it->second;
        SoundPtr result;
#ifdef __EMSCRIPTEN__
        if (!job->done) {  // no worker: still queued, decoded here and now
            job->result = decode(fullPath);
            job->done = true;
            deliver(job);
        }
#endif
#ifndef __EMSCRIPTEN__
        // Not started yet: decoded here, rather than waiting for the worker to reach it.
        if (takeQueued(job)) runJob(job);
#endif
        {
            std::unique_lock<std::mutex> lock(job->mutex);
            job->doneCv.wait(lock, [&] { return job->done; });
            result = job->result;
        }
        s.inflight.erase(it);
        job->settled = true;  // its callbacks still arrive through the main-thread queue
        if (result) s.cache.emplace(fullPath, result);
        return result;
    }
    SoundPtr sound = decode(fullPath);
    if (sound) s.cache.emplace(fullPath, sound);
    return sound;
}

// A voice's sound may be the last reference to samples the cache has dropped (a song's notes
// still sounding when the song ends): those are freed off the frame.
void dropSound(SoundPtr& sound) {
    if (sound.use_count() == 1) let_go::later(std::move(sound));
    sound.reset();
}

void releaseVoice(Voice& v) {
    v.active = false;
    dropSound(v.sound);
    v.pendingSeek = -1;
}

// The voice of a live id (playing or paused), or nullptr. Also returns the channel.
Voice* liveVoice(int id, int* channel = nullptr) {
    State& s = st();
    if (!s.open || id < 0) return nullptr;
    const int ch = id % AudioEngine::kVoiceCount;
    const int gen = id / AudioEngine::kVoiceCount;
    Voice& v = s.voices[static_cast<std::size_t>(ch)];
    if (!v.active || v.generation != gen) return nullptr;
    if (!Mix_Playing(ch)) {
        releaseVoice(v);  // ended on its own
        return nullptr;
    }
    if (channel) *channel = ch;
    return &v;
}

// Holds the mixer's device lock for a run of mixer calls: each call takes it by itself, and a
// note start made of five of them met the mixing thread five times as often. (The lock is
// recursive: the calls inside take it again.)
struct DeviceLock {
    SDL_AudioDeviceID id;
    DeviceLock() : id(st().device) {
        if (id) SDL_LockAudioDevice(id);
    }
    ~DeviceLock() {
        if (id) SDL_UnlockAudioDevice(id);
    }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;
};

// A device paused while nothing sounded mixes again from its next block: before any voice is
// started or resumed, so the voice's first block is the one it would have been.
void wakeDevice() {
    State& s = st();
    if (!s.devicePaused) return;
    s.devicePaused = false;
    SDL_PauseAudioDevice(s.device, 0);
}

// Starts (or restarts, after a seek) the voice's sound on its channel from a byte offset.
bool startChannel(int ch, uint32_t offset, int64_t inputStampNs = 0) {
    wakeDevice();
    Voice& v = st().voices[static_cast<std::size_t>(ch)];
    Mix_HaltChannel(ch);
    Mix_UnregisterAllEffects(ch);
    {
        std::lock_guard<std::mutex> lock(v.posMutex);
        v.fullBuf = v.sound->mixBuffer();
        v.fullLen = v.sound->bytes;
        v.mono = v.sound->mono.empty() ? nullptr : v.sound->mono.data();
        v.view.allocated = 0;
        v.view.abuf = v.fullBuf + offset;
        v.view.alen = v.fullLen - offset;
        v.view.volume = MIX_MAX_VOLUME;
        v.viewOffset = offset;
        v.passPos = 0;
        v.inputStampNs = inputStampNs;
    }
    v.pendingSeek = -1;
    // Registered before the play: a channel that is not playing runs no effect, so no block is
    // mixed uncounted.
    Mix_RegisterEffect(ch, positionEffect, nullptr, &v);
    Mix_Volume(ch, toMixVolume(v.volume));
    return Mix_PlayChannel(ch, &v.view, v.loop ? -1 : 0) == ch;
}

int pickChannel() {
    State& s = st();
    // One look under the mixer's lock, not one per voice: a long song starts a note every frame.
    const int idle = Mix_GroupAvailable(-1);
    if (idle >= 0) {
        releaseVoice(s.voices[static_cast<std::size_t>(idle)]);
        return idle;
    }
    // Every voice is busy: the oldest one-shot gives way (a looping sound is there on purpose);
    // only when everything loops does the oldest loop go.
    int best = -1;
    bool bestLoops = true;
    for (int ch = 0; ch < AudioEngine::kVoiceCount; ++ch) {
        const Voice& v = s.voices[static_cast<std::size_t>(ch)];
        const bool better = best < 0 || (bestLoops && !v.loop) ||
                            (bestLoops == v.loop && v.startSerial < s.voices[static_cast<std::size_t>(best)].startSerial);
        if (better) {
            best = ch;
            bestLoops = v.loop;
        }
    }
    Mix_HaltChannel(best);
    releaseVoice(s.voices[static_cast<std::size_t>(best)]);
    return best;
}

// Blocks the device has mixed so far and the longest wait between two of them (audio thread).
struct BlockClock {
    std::mutex mutex;
    int blocks = 0;
    int64_t lastNs = 0;
    int64_t longestGapNs = 0;
};

void SDLCALL clockBlock(void* udata, Uint8*, int) {
    auto* c = static_cast<BlockClock*>(udata);
    const int64_t now = input_time::nowNs();
    std::lock_guard<std::mutex> lock(c->mutex);
    if (c->blocks > 0) c->longestGapNs = std::max(c->longestGapNs, now - c->lastNs);
    c->lastNs = now;
    ++c->blocks;
}

// Does the open device keep up with blocks of `frames`? It is listened to for a moment: a block
// that comes much later than the one before means the driver ran dry between them. The dummy
// driver mixes on a timer and always keeps up.
bool keepsUp(int frames) {
    const char* driver = SDL_GetCurrentAudioDriver();
    if (driver && std::string(driver) == "dummy") return true;
    BlockClock clock;
    Mix_SetPostMix(clockBlock, &clock);
    const int64_t periodNs = static_cast<int64_t>(frames) * 1000000000LL / AudioEngine::kSampleRate;
    constexpr int kBlocksHeard = 16;
    const int64_t deadline = input_time::nowNs() + 40 * periodNs + 200000000LL;
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(clock.mutex);
            if (clock.blocks >= kBlocksHeard || input_time::nowNs() > deadline) break;
        }
        SDL_Delay(2);
    }
    Mix_SetPostMix(nullptr, nullptr);
    std::lock_guard<std::mutex> lock(clock.mutex);
    return clock.blocks >= kBlocksHeard && clock.longestGapNs < 3 * periodNs;
}

// The smallest block that plays without gaps: kDeviceFrames where the driver keeps up with it,
// kFallbackDeviceFrames where it does not (said on stderr: the player hears taps a little later).
bool openDevice() {
    State& s = st();
#ifdef __EMSCRIPTEN__
    // A page mixes on its one thread, between frames: it cannot stand and listen to its own
    // device. Mixed for the browser's own audio callback, a block must outlast a frame (a
    // software-drawn one too), or the sound breaks up; a page that feeds an audio worklet
    // itself (it says so through Module.audioBlockFrames) mixes small blocks ahead as the
    // worklet asks, so a note started by a tap is heard after a few milliseconds of queue
    // rather than a whole block's. One size, opened once.
    const int webDeviceFrames = EM_ASM_INT({ return Module["audioBlockFrames"] ? Module["audioBlockFrames"]() : 1024; });
    if (Mix_OpenAudioDevice(AudioEngine::kSampleRate, AUDIO_S16SYS, 2, webDeviceFrames, nullptr, 0) != 0) return false;
    s.deviceFrames = webDeviceFrames;
    return true;
#endif
    if (Mix_OpenAudioDevice(AudioEngine::kSampleRate, AUDIO_S16SYS, 2, AudioEngine::kDeviceFrames, nullptr, 0) == 0) {
        if (keepsUp(AudioEngine::kDeviceFrames)) {
            s.deviceFrames = AudioEngine::kDeviceFrames;
            return true;
        }
        Mix_CloseAudio();
    }
    std::fprintf(stderr, "%s: audio: %d-frame blocks do not keep up on this device (%s); using %d\n",
                 program::messagePrefix().c_str(), AudioEngine::kDeviceFrames, SDL_GetError(), AudioEngine::kFallbackDeviceFrames);
    if (Mix_OpenAudioDevice(AudioEngine::kSampleRate, AUDIO_S16SYS, 2, AudioEngine::kFallbackDeviceFrames, nullptr,
                            0) != 0)
        return false;
    s.deviceFrames = AudioEngine::kFallbackDeviceFrames;
    return true;
}

}  // namespace

int AudioEngine::deviceFrames() { return st().deviceFrames; }

AudioEngine::LatencyStats AudioEngine::tapToSound() {
    State& s = st();
    std::vector<float> v;
    {
        std::lock_guard<std::mutex> lock(s.latencyMutex);
        v = s.latencies;
    }
    LatencyStats out;
    out.count = static_cast<int>(v.size());
    if (v.empty()) return out;
    std::sort(v.begin(), v.end());
    auto rank = [&v](double p) {
        size_t r = static_cast<size_t>(std::ceil(p / 100.0 * static_cast<double>(v.size())));
        return v[std::clamp<size_t>(r, 1, v.size()) - 1];
    };
    out.p50 = rank(50);
    out.p99 = rank(99);
    out.max = v.back();
    return out;
}

bool AudioEngine::lazyInit() {
    State& s = st();
    if (s.open) return true;
    if (s.openFailed) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        s.openFailed = true;
        return false;
    }
    // A decoder that is missing only makes its files undecodable.
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (!openDevice()) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s.openFailed = true;
        return false;
    }
    // The mixer marks a paused channel with SDL_GetTicks(), and a mark of 0 reads as not paused:
    // a pause within the first millisecond after SDL's timer started would be lost.
    while (SDL_GetTicks() == 0) SDL_Delay(1);
    Mix_AllocateChannels(kVoiceCount);
    for (int ch = 0; ch < kVoiceCount; ++ch) Mix_Volume(ch, MIX_MAX_VOLUME);
    s.meter.reset();
    Mix_SetPostMix(postMix, nullptr);
    // SDL_mixer marks a paused voice with the SDL_GetTicks() of the pause, 0 meaning "not
    // paused": in the first millisecond after SDL starts its clock every pause would be lost.
    while (SDL_GetTicks() == 0) SDL_Delay(1);
    // The mixer opened the one device of the process; its id is not told, but it is the one
    // that is not stopped.
    s.device = 0;
    for (SDL_AudioDeviceID id = 1; id < 64 && s.device == 0; ++id) {
        if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) s.device = id;
    }
    s.open = true;
    return true;
}

bool AudioEngine::isDeviceOpen() { return st().open; }

int AudioEngine::play2d(const std::string& path, bool loop, float volume) {
    if (path.empty() || !lazyInit()) return INVALID_AUDIO_ID;
    const std::string full = resolvedPath(path);
    if (full.empty()) return INVALID_AUDIO_ID;
    SoundPtr sound = soundFor(full);
    if (!sound) return INVALID_AUDIO_ID;

    State& s = st();
    DeviceLock device;
    const int ch = pickChannel();
    Voice& v = s.voices[static_cast<std::size_t>(ch)];
    v.generation = v.generation >= kMaxGeneration ? 1 : v.generation + 1;
    dropSound(v.sound);
    v.sound = std::move(sound);
    {
        // The mixer thread reads the flag in positionEffect.
        std::lock_guard<std::mutex> lock(v.posMutex);
        v.loop = loop;
    }
    v.volume = std::clamp(volume, 0.f, 1.f);
    v.startSerial = ++s.serial;
    v.active = true;
    if (!startChannel(ch, 0, input_time::current())) {
        releaseVoice(v);
        return INVALID_AUDIO_ID;
    }
    return v.generation * kVoiceCount + ch;
}

void AudioEngine::stop(int id) {
    int ch = -1;
    if (Voice* v = liveVoice(id, &ch)) {
        Mix_HaltChannel(ch);
        releaseVoice(*v);
    }
}

void AudioEngine::pause(int id) {
    int ch = -1;
    if (liveVoice(id, &ch)) Mix_Pause(ch);
}

void AudioEngine::resume(int id) {
    int ch = -1;
    Voice* v = liveVoice(id, &ch);
    if (!v) return;
    if (v->pendingSeek >= 0) {
        if (!startChannel(ch, static_cast<uint32_t>(v->pendingSeek))) releaseVoice(*v);
        return;
    }
    wakeDevice();
    Mix_Resume(ch);
}

void AudioEngine::stopAll() {
    State& s = st();
    if (!s.open) return;
    Mix_HaltChannel(-1);
    for (Voice& v : s.voices) releaseVoice(v);
}

void AudioEngine::pauseAll() {
    if (st().open) Mix_Pause(-1);
}

void AudioEngine::resumeAll() {
    State& s = st();
    if (!s.open) return;
    for (int ch = 0; ch < kVoiceCount; ++ch) {
        Voice& v = s.voices[static_cast<std::size_t>(ch)];
        if (v.active && v.pendingSeek >= 0 && Mix_Playing(ch)) {
            if (!startChannel(ch, static_cast<uint32_t>(v.pendingSeek))) releaseVoice(v);
        }
    }
    wakeDevice();
    Mix_Resume(-1);
}

AudioState AudioEngine::getState(int id) {
    int ch = -1;
    if (!liveVoice(id, &ch)) return AudioState::Stopped;
    return Mix_Paused(ch) ? AudioState::Paused : AudioState::Playing;
}

bool AudioEngine::isLoop(int id) {
    Voice* v = liveVoice(id);
    return v && v->loop;
}

float AudioEngine::getVolume(int id) {
    Voice* v = liveVoice(id);
    return v ? v->volume : 0.f;
}

void AudioEngine::setVolume(int id, float volume) {
    int ch = -1;
    if (Voice* v = liveVoice(id, &ch)) {
        v->volume = std::clamp(volume, 0.f, 1.f);
        Mix_Volume(ch, toMixVolume(v->volume));
    }
}

float AudioEngine::getCurrentTime(int id) {
    Voice* v = liveVoice(id);
    if (!v) return 0.f;
    if (v->pendingSeek >= 0) return static_cast<float>(bytesToSeconds(static_cast<uint64_t>(v->pendingSeek)));
    std::lock_guard<std::mutex> lock(v->posMutex);
    return static_cast<float>(bytesToSeconds(uint64_t{v->viewOffset} + v->passPos));
}

bool AudioEngine::setCurrentTime(int id, float seconds) {
    int ch = -1;
    Voice* v = liveVoice(id, &ch);
    if (!v || !(seconds >= 0.f)) return false;
    const double frame = std::floor(static_cast<double>(seconds) * kSampleRate);
    const double offset = frame * kBytesPerFrame;
    if (offset >= static_cast<double>(v->sound->bytes)) return false;
    const auto bytes = static_cast<uint32_t>(offset);
    if (Mix_Paused(ch)) {
        v->pendingSeek = bytes;
        return true;
    }
    if (!startChannel(ch, bytes)) {
        releaseVoice(*v);
        return false;
    }
    return true;
}

float AudioEngine::getDuration(int id) {
    Voice* v = liveVoice(id);
    return v ? static_cast<float>(bytesToSeconds(v->sound->bytes)) : 0.f;
}

float AudioEngine::getDurationForFile(const std::string& path) {
    if (path.empty() || !lazyInit()) return -1.f;
    const std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (full.empty()) return -1.f;
    SoundPtr sound = soundFor(full);
    return sound ? static_cast<float>(bytesToSeconds(sound->bytes)) : -1.f;
}

void AudioEngine::preload(const std::string& path, std::function<void(bool)> callback) {
    auto report = [&callback](bool ok) {
        if (callback) main_thread::post([cb = std::move(callback), ok] { cb(ok); });
    };
    if (path.empty() || !lazyInit()) return report(false);
    const std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (full.empty()) return report(false);
    State& s = st();
    if (s.cache.count(full)) return report(true);
    if (auto it = s.inflight.find(full); it != s.inflight.end()) {
        if (callback) it->second->callbacks.push_back(std::move(callback));
        return;
    }
    auto job = std::make_shared<PreloadJob>();
    job->fullPath = full;
    job->epoch = s.epoch;
    if (callback) job->callbacks.push_back(std::move(callback));
    s.inflight.emplace(full, job);
    startWorker();
    {
        std::lock_guard<std::mutex> lock(s.queueMutex);
        s.queue.push_back(job);
    }
    s.queueCv.notify_one();
#ifdef __EMSCRIPTEN__
    if (s.queue.size() == 1) main_thread::post(decodeNextQueued);
#endif
}

void AudioEngine::finishPreloads() {
#ifndef __EMSCRIPTEN__
    // The waiting thread decodes beside the worker, from the other end of its queue, and with
    // it a helper or two where the machine has cores to spare: a start waits for its notes.
    State& s = st();
    std::size_t queued = 0;
    {
        std::lock_guard<std::mutex> lock(s.queueMutex);
        queued = s.queue.size();
    }
    const unsigned cores = std::thread::hardware_concurrency();
    const std::size_t helpers = cores > 3 && queued >= 8 ? std::min<std::size_t>(2, queued / 8) : 0;
    std::vector<std::thread> helping;
    for (std::size_t i = 0; i < helpers; ++i) {
        helping.emplace_back([] {
            // SDL keeps per-thread state for any thread that calls it (see workerLoop).
            struct TlsCleanup {
                ~TlsCleanup() { SDL_TLSCleanup(); }
            } tlsCleanup;
            while (JobPtr job = takeLastQueued()) runJob(job);
        });
    }
    while (JobPtr job = takeLastQueued()) runJob(job);
    for (std::thread& helper : helping) helper.join();
    for (auto& [full, job] : st().inflight) {
        std::unique_lock<std::mutex> lock(job->mutex);
        job->doneCv.wait(lock, [&job = job] { return job->done; });
    }
#endif
}

bool AudioEngine::isCached(const std::string& path) {
    const std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    return !full.empty() && st().cache.count(full) > 0;
}

namespace {

// A voice keeps its sound until the voice is reused: a sound dropped from the cache whose plays
// have all ended would stay in memory until then. Null: every ended voice.
void releaseEndedVoicesOf(const SoundPtr& sound) {
    State& s = st();
    if (!s.open) return;
    for (int ch = 0; ch < AudioEngine::kVoiceCount; ++ch) {
        Voice& v = s.voices[static_cast<std::size_t>(ch)];
        if (v.sound && (!sound || v.sound == sound) && !Mix_Playing(ch)) releaseVoice(v);
    }
}

}  // namespace

void AudioEngine::uncache(const std::string& path) {
    State& s = st();
    const std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (full.empty()) return;
    if (auto it = s.cache.find(full); it != s.cache.end()) {
        SoundPtr sound = std::move(it->second);
        s.cache.erase(it);
        releaseEndedVoicesOf(sound);
        let_go::later(std::move(sound));  // its samples are freed off the frame
    }
    if (auto it = s.inflight.find(full); it != s.inflight.end()) {
        it->second->settled = true;  // the decode finishes, but the cache does not take it
        s.inflight.erase(it);
    }
}

void AudioEngine::uncacheAll() {
    State& s = st();
    // A song's worth of samples: freed off the frame, all at once.
    auto dropped = std::make_shared<std::vector<SoundPtr>>();
    dropped->reserve(s.cache.size());
    for (auto& [full, sound] : s.cache) dropped->push_back(std::move(sound));
    s.cache.clear();
    releaseEndedVoicesOf(nullptr);
    let_go::later(std::move(dropped));
    for (auto& [full, job] : s.inflight) job->settled = true;
    s.inflight.clear();
}

int AudioEngine::playingVoiceCount() {
    State& s = st();
    if (!s.open) return 0;
    int n = 0;
    for (int ch = 0; ch < kVoiceCount; ++ch) n += Mix_Playing(ch) ? 1 : 0;
    return n;
}

bool AudioEngine::pauseWhileSilent() {
    State& s = st();
    if (!s.open || s.device == 0) return false;
    if (s.devicePaused) return true;
    DeviceLock device;
    for (int ch = 0; ch < kVoiceCount; ++ch) {
        if (Mix_Playing(ch) && !Mix_Paused(ch)) return false;
    }
    SDL_PauseAudioDevice(s.device, 1);
    s.devicePaused = true;
    return true;
}

void AudioEngine::endsWithTheProcess() { st().endsWithTheProcess = true; }

void AudioEngine::end() {
    State& s = st();
    stopWorker();
    ++s.epoch;
    s.inflight.clear();
    if (s.open) {
        Mix_HaltChannel(-1);
        for (Voice& v : s.voices) releaseVoice(v);
        s.cache.clear();
        let_go::waitIdle();  // a chunk let go is freed through the mixer, which closes here
        Mix_SetPostMix(nullptr, nullptr);
        const char* driver = SDL_GetCurrentAudioDriver();
        if (s.endsWithTheProcess && s.device && driver && std::string(driver) == "dummy") {
            // Paused, its thread mixes nothing more: nothing of the process it reads goes away.
            SDL_PauseAudioDevice(s.device, 1);
            s.open = false;
            s.openFailed = true;  // and nothing opens another before the process is gone
            return;
        }
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    s.cache.clear();
    s.open = false;
    s.openFailed = false;
    s.devicePaused = false;
}

AudioMeter& AudioEngine::meter() { return st().meter; }

}  // namespace engine
