// The floor of tap-to-sound on this machine: a raw SDL2 + SDL_mixer program, no engine, no
// frames. A window waits for events; every key press starts a piano note at once, and the delay
// from reading the key event to the first mixed block that holds the note is recorded, exactly
// as the game's run report counts "tapToSoundMs".
//
//   pellaro-latency-floor FRAMES SECONDS NOTE.mp3 > floor.json
//
// FRAMES is the device block (256, 512); the program ends after SECONDS (or when its window is
// closed) and prints {"frames", "tapToSoundMs": {"p50", "p99", "max", "count"}}.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

constexpr int kChannels = 64;
std::mutex g_mutex;
std::array<int64_t, kChannels> g_stamp{};  // the key event of a channel's play, until its first block
std::vector<double> g_delays;

void SDLCALL firstBlock(int channel, void*, int, void*) {
    std::lock_guard<std::mutex> lock(g_mutex);
    int64_t& stamp = g_stamp[static_cast<size_t>(channel)];
    if (stamp == 0) return;
    g_delays.push_back(static_cast<double>(nowNs() - stamp) / 1e6);
    stamp = 0;
}

double rank(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t r = static_cast<size_t>(std::ceil(p / 100.0 * static_cast<double>(v.size())));
    return v[std::clamp<size_t>(r, 1, v.size()) - 1];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s FRAMES SECONDS NOTE\n", argv[0]);
        return 2;
    }
    const int frames = std::atoi(argv[1]);
    const double seconds = std::atof(argv[2]);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS) != 0) return 1;
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, frames, nullptr, 0) != 0) {
        std::fprintf(stderr, "audio: %s\n", Mix_GetError());
        return 1;
    }
    Mix_AllocateChannels(kChannels);
    Mix_Chunk* note = Mix_LoadWAV(argv[3]);
    if (!note) {
        std::fprintf(stderr, "%s: %s\n", argv[3], Mix_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("latency floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, 0);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);

    const int64_t end = nowNs() + static_cast<int64_t>(seconds * 1e9);
    bool quit = false;
    while (!quit && nowNs() < end) {
        SDL_Event e;
        if (!SDL_WaitEventTimeout(&e, 50)) continue;
        do {
            const int64_t read = nowNs();
            if (e.type == SDL_QUIT) quit = true;
            if (e.type == SDL_KEYDOWN && !e.key.repeat) {
                const int ch = Mix_GroupAvailable(-1) >= 0 ? Mix_GroupAvailable(-1) : Mix_GroupOldest(-1);
                Mix_HaltChannel(ch);
                Mix_UnregisterAllEffects(ch);
                {
                    std::lock_guard<std::mutex> lock(g_mutex);
                    g_stamp[static_cast<size_t>(ch)] = read;
                }
                Mix_RegisterEffect(ch, firstBlock, nullptr, nullptr);
                Mix_PlayChannel(ch, note, 0);
            }
        } while (SDL_PollEvent(&e));
    }
    std::vector<double> delays;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        delays = g_delays;
    }
    std::printf("{\"frames\": %d, \"tapToSoundMs\": {\"p50\": %.4f, \"p99\": %.4f, \"max\": %.4f, \"count\": %zu}}\n", frames,
                rank(delays, 50), rank(delays, 99), delays.empty() ? 0.0 : *std::max_element(delays.begin(), delays.end()),
                delays.size());
    Mix_CloseAudio();
    SDL_Quit();
    return 0;
}
