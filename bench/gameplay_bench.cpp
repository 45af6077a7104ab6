// The play scene's hot paths: building a song's tiles (once per song) and frames of play (the
// bot's touches, the clock, the tiles' updates and note starts, the draw list, without
// rasterising), at the busiest stretch of the busiest catalogue song and on clips of one length
// and one density on screen whose accompaniment grows to 100,000 notes; and the window's frame
// through SDL's software renderer beside the raw SDL floor drawing the same pictures.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "entry/GameLoading.h"
#include "engine/core/director.h"
#include "engine/core/files.h"
#include "engine/core/ref.h"
#include "engine/core/view.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"
#include "engine/render/renderer.h"
#include "gameplay/AutoPlayer.h"
#include "gameplay/PianoTile.h"
#include "gameplay/PlayScene.h"
#include "profile/UserProfile.h"
#include "songs/MidiFile.h"
#include "songs/SongList.h"

#include "bench_stage.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

void loadOnce() {
    bench_stage::prepare();
    static bool loaded = false;
    if (!loaded) loadGameResources();
    loaded = true;
}

struct Song {
    std::string path;
    int melodyNotes = 0;
    float densestSecond = 0.f;  // song time of the busiest stretch of the board
    int busiest = 0;            // melody notes on the board then
};

// Melody notes whose tiles stand on a board of `seconds` song time starting at each note.
void findBusiestStretch(const MidiFile& clip, Song& song, float seconds) {
    const MidiTrack* melody = clip.getTrack(0);
    if (!melody) return;
    song.melodyNotes = melody->getNoteCount();
    for (int i = 0, j = 0; i < melody->getNoteCount(); ++i) {
        j = std::max(j, i);
        while (j < melody->getNoteCount() && melody->getNote(j)->getSecond() < melody->getNote(i)->getSecond() + seconds) ++j;
        if (j - i > song.busiest) {
            song.busiest = j - i;
            song.densestSecond = melody->getNote(i)->getSecond();
        }
    }
}

// The catalogue song with the most notes, and the one with the busiest board (2 s of song).
std::pair<Song, Song> catalogueExtremes() {
    loadOnce();
    Song longest, densest;
    SongList catalogue;
    for (const auto& record : catalogue.getSongs()) {
        MidiFile clip(record->getMidiPath());
        Song s;
        s.path = record->getMidiPath();
        findBusiestStretch(clip, s, 2.f);
        int notes = 0;
        for (int t = 0; t < clip.getTrackCount(); ++t) notes += clip.getTrack(t)->getNoteCount();
        if (notes > longest.melodyNotes) longest = s, longest.melodyNotes = notes;
        if (s.busiest > densest.busiest) densest = s;
    }
    return {longest, densest};
}

std::string syntheticClip(int notes) {
    std::string path = bench_stage::scratchDir() + "/synthetic.clip";
    std::ofstream out(path);
    out << "0-0-0\nT\n";
    // A melody with a chord partner on every fourth note, and an accompaniment of a quarter.
    const int melody = notes * 4 / 5;
    for (int i = 0; i < melody; ++i) {
        int tick = 30 + (i / 4) * 24 + (i % 4) * 6;
        out << 60 + i % 24 << '-' << tick << '-' << 5 << '\n';
        if (i % 4 == 0) out << 64 + i % 12 << '-' << tick + 2 << '-' << 5 << '\n', ++i;
    }
    out << "T\n";
    for (int i = melody; i < notes; ++i) out << 48 + i % 12 << '-' << 40 + (i - melody) * 24 << "-20\n";
    return path;
}

// A play scene of the clip on stage, its board built, the tiles not yet made.
PlayScene* stageScene(const std::string& clipPath) {
    loadOnce();
    engine::Director::getInstance()->end();
    PlayScene::setLeaveHandler([] {});
    SongStart start;
    start.clipPath = clipPath;
    start.title = "Bench";
    start.singer = "Bench";
    start.songId = UserProfile::getInstance()->getLastSongId();
    PlayScene* scene = PlayScene::create(start);
    scene->initState1();
    engine::Director::getInstance()->runWithScene(scene);
    // A long clip's board is built a slice a frame while the banner comes in: a hundred frames
    // and more for 100,000 notes.
    for (int i = 0; i < 1200 && !scene->getExpectedTile(); ++i) engine::Director::getInstance()->stepFrame(kFrame);
    return scene;
}

void buildTiles(benchmark::State& state, const std::string& clipPath) {
    PlayScene* scene = stageScene(clipPath);
    size_t tiles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene->clearTiles();
        // The tiles of the last build are let go here, outside the timing, as a frame would.
        engine::AutoreleasePool::getInstance()->clear();
        state.ResumeTiming();
        scene->createTiles(true, false);
        tiles = scene->getTiles().size();
    }
    state.counters["tiles"] = static_cast<double>(tiles);
    engine::Director::getInstance()->end();
}

void BM_BuildTiles_LongestSong(benchmark::State& state) {
    static const Song song = catalogueExtremes().first;
    state.SetLabel(song.path + ", " + std::to_string(song.melodyNotes) + " notes");
    buildTiles(state, song.path);
}
BENCHMARK(BM_BuildTiles_LongestSong)->Unit(benchmark::kMillisecond);

void BM_BuildTiles_Synthetic20000(benchmark::State& state) {
    static const std::string path = (loadOnce(), syntheticClip(20000));
    buildTiles(state, path);
}
BENCHMARK(BM_BuildTiles_Synthetic20000)->Unit(benchmark::kMillisecond);

// The bot plays a clip up to `from` song seconds; false (with the benchmark's error set) when it
// failed on the way or did not get there.
bool playUpTo(benchmark::State& state, PlayScene* scene, float from) {
    engine::Director* director = engine::Director::getInstance();
    AutoPlayer& bot = AutoPlayer::instance();
    if (!scene->getExpectedTile()) {
        state.SkipWithError("the board was not built");
        director->end();
        return false;
    }
    bot.setEnabled(true);
    for (int i = 0; i < 60 * 1800 && scene->getSongClock().now() < from && scene->getExpectedTile(); ++i) {
        bot.step();
        director->stepFrame(kFrame);
    }
    if (PlayScene::lastRun().failures > 0 || scene->getSongClock().now() < from) {
        state.SkipWithError("the bot did not get there");
        bot.setEnabled(false);
        director->end();
        return false;
    }
    return true;
}

// One frame of play as the game runs it: the bot's touches, then the director's step.
void playFrame() {
    AutoPlayer::instance().step();
    engine::Director::getInstance()->stepFrame(kFrame);
}

void endPlay() {
    AutoPlayer::instance().releaseAll();
    AutoPlayer::instance().setEnabled(false);
    engine::Director::getInstance()->end();
}

int tilesOnBoard(const PlayScene* scene) {
    int n = 0;
    for (PianoTile* t : scene->getTiles())
        n += t->isVisibleTile() && t->isVisible() && t->getParent() == scene->getBoard() ? 1 : 0;
    return n;
}

// The densest song's busiest two seconds, frame by frame (120 frames a repetition): the bot taps
// every tile, notes start, the board moves.
void BM_PlayFrame(benchmark::State& state) {
    static const Song song = catalogueExtremes().second;
    PlayScene* scene = stageScene(song.path);
    if (!playUpTo(state, scene, song.densestSecond)) return;
    state.SetLabel(song.path + ", " + std::to_string(song.busiest) + " notes in 2 s, " +
                   std::to_string(tilesOnBoard(scene)) + " tiles on the board");
    for (auto _ : state) playFrame();
    if (PlayScene::lastRun().failures > 0) state.SkipWithError("the bot missed a tile");
    state.counters["listTiles"] = static_cast<double>(scene->getTiles().size());
    endPlay();
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMicrosecond)->Iterations(120)->Repetitions(5);

// A clip of `notes` notes over kScaleSeconds: the same melody (one tile every 0.3 s, a chord on
// every eighth) whatever the count, the rest an even accompaniment. The tiles on screen are the
// same for every count; only the song's note count grows. bench/make-scale-clip.py writes the
// same clips for runs of the game.
constexpr int kScaleSeconds = 1772;

std::string scaleClip(int notes) {
    std::string path = bench_stage::scratchDir() + "/scale-" + std::to_string(notes) + ".clip";
    std::ofstream out(path);
    const int lastTick = kScaleSeconds * 30;
    out << "0-0-0\nT\n";
    int written = 0;
    for (int i = 0, tick = 30; tick < lastTick; ++i, tick += 9) {
        out << 60 + i % 24 << '-' << tick << "-9\n";
        ++written;
        if (i % 8 == 0) out << 64 + i % 12 << '-' << tick + 2 << "-7\n", ++written;
    }
    out << "T\n";
    const int rest = std::max(notes - written, 0);
    for (int i = 0; i < rest; ++i)
        out << 36 + i % 24 << '-' << 40 + static_cast<int>(static_cast<int64_t>(i) * (lastTick - 40) / rest) << "-20\n";
    return path;
}

// 600 frames a repetition (10 s of song) after the first 5 s; the per-frame cost should follow
// the tiles on screen, not the song's length: /100000 within 1.5x of /7000.
void BM_PlayFrameAtScale(benchmark::State& state) {
    const int notes = static_cast<int>(state.range(0));
    loadOnce();
    const std::string path = scaleClip(notes);
    PlayScene* scene = stageScene(path);
    if (!playUpTo(state, scene, 5.f)) return;
    state.SetLabel(std::to_string(scene->getTiles().size()) + " tiles in the list, " +
                   std::to_string(tilesOnBoard(scene)) + " on the board");
    for (auto _ : state) playFrame();
    if (PlayScene::lastRun().failures > 0) state.SkipWithError("the bot missed a tile");
    endPlay();
}
BENCHMARK(BM_PlayFrameAtScale)
    ->Arg(7000)
    ->Arg(20000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(600)
    ->Repetitions(3);

// An offscreen window of the game's default size (SDL's offscreen video driver) drawn by SDL's
// software renderer, as the game draws a window where there is no graphics processor: the
// pictures are made again for it (they belong to the renderer that made them), and the stage's
// renderer comes back when it goes.
class SoftwareWindow {
public:
    static constexpr int kWidth = 540, kHeight = 960;
    SoftwareWindow() {
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        window_ = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, 0);
        if (!window_) return;
        renderer_ = engine::Renderer::createForWindow(window_, false);
        if (!renderer_) return;
        SDL_RenderSetLogicalSize(renderer_->getSDLRenderer(), kWidth, kHeight);
        use(renderer_.get());
    }
    ~SoftwareWindow() {
        if (renderer_) {
            engine::Director::getInstance()->end();
            renderer_.reset();
            use(bench_stage::renderer());
        }
        if (window_) SDL_DestroyWindow(window_);
    }
    engine::Renderer* renderer() const { return renderer_.get(); }
    SDL_Renderer* sdl() const { return renderer_ ? renderer_->getSDLRenderer() : nullptr; }
    void frame() {
        engine::Director* d = engine::Director::getInstance();
        renderer_->render(d->drawList(), d->getClearColor());
        renderer_->present();
    }

private:
    static void use(engine::Renderer* renderer) {
        if (!renderer) return;
        renderer->makeCurrent();
        engine::View* view = engine::View::create("bench window");
        view->setFrameSize(static_cast<float>(kWidth), static_cast<float>(kHeight));
        view->setDesignResolutionSize(1080.f, 1920.f, engine::ResolutionPolicy::FixedWidth);
        engine::Director::getInstance()->setView(view);
        engine::SpriteFrameCache::destroyInstance();
        loadGameResources();
    }
    SDL_Window* window_ = nullptr;
    std::unique_ptr<engine::Renderer> renderer_;
};

// The densest song's busiest second in the window, drawn and presented every frame (60 frames a
// repetition): the game's whole frame, its stepping and the rasterising.
void BM_WindowPlayFrame(benchmark::State& state) {
    static const Song song = catalogueExtremes().second;
    SoftwareWindow window;
    if (!window.renderer()) {
        state.SkipWithError("no software window");
        return;
    }
    PlayScene* scene = stageScene(song.path);
    if (!playUpTo(state, scene, song.densestSecond)) return;
    window.frame();  // the pictures are made on their first draw
    for (auto _ : state) {
        playFrame();
        window.frame();
    }
    state.SetLabel(song.path);
    if (PlayScene::lastRun().failures > 0) state.SkipWithError("the bot missed a tile");
    state.counters["drawCalls"] = window.renderer()->getLastFrameStats().drawCalls;
    endPlay();
}
BENCHMARK(BM_WindowPlayFrame)->Unit(benchmark::kMicrosecond)->Iterations(60)->Repetitions(5);

// The floor of that frame: raw SDL copying the same pictures into the same window. Each upright
// quad of one frame of that second is made, once, a texture of exactly its drawn pixels (drawn
// alone by the game's renderer into a texture of its size); the timed frame clears, copies each
// of them where the game drew it (blended where the game blended), fills the plain ones and
// presents. What the game spends beyond this is its own.
void BM_WindowFloorFrame(benchmark::State& state) {
    static const Song song = catalogueExtremes().second;
    SoftwareWindow window;
    if (!window.renderer()) {
        state.SkipWithError("no software window");
        return;
    }
    PlayScene* scene = stageScene(song.path);
    if (!playUpTo(state, scene, song.densestSecond)) return;
    const engine::DrawList list = engine::Director::getInstance()->drawList();
    const engine::Color4B clear = engine::Director::getInstance()->getClearColor();
    endPlay();
    struct Piece {
        SDL_Texture* picture = nullptr;  // null: a plain fill
        SDL_Rect at{};
        SDL_Color fill{};
        bool blend = true;
    };
    std::vector<Piece> pieces;
    SDL_Renderer* r = window.sdl();
    SDL_RenderSetLogicalSize(r, 0, 0);
    for (const engine::DrawBatch& b : list.batches) {
        for (uint32_t k = b.firstIndex; k + 6 <= b.firstIndex + b.indexCount; k += 6) {
            engine::Vertex v[4];
            const int* q = &list.indices[k];
            const int corners[4] = {q[0], q[1], q[2], q[5]};
            float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
            for (int i = 0; i < 4; ++i) {
                v[i] = list.vertices[static_cast<std::size_t>(corners[i])];
                x0 = std::min(x0, v[i].position.x), x1 = std::max(x1, v[i].position.x);
                y0 = std::min(y0, v[i].position.y), y1 = std::max(y1, v[i].position.y);
            }
            Piece p;
            p.at = {static_cast<int>(x0 + 0.5f), static_cast<int>(y0 + 0.5f), static_cast<int>(x1 + 0.5f) - static_cast<int>(x0 + 0.5f),
                    static_cast<int>(y1 + 0.5f) - static_cast<int>(y0 + 0.5f)};
            if (p.at.w <= 0 || p.at.h <= 0) continue;
            if (!b.texture) {
                p.fill = {v[0].color.r, v[0].color.g, v[0].color.b, v[0].color.a};
                p.blend = v[0].color.a != 255;
                pieces.push_back(p);
                continue;
            }
            p.blend = b.texture->hasAlpha() || v[0].color.a != 255;
            engine::DrawList one;
            for (engine::Vertex& c : v) c.position = {c.position.x - static_cast<float>(p.at.x), c.position.y - static_cast<float>(p.at.y)};
            one.addQuad(b.texture, v);
            p.picture = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, p.at.w, p.at.h);
            if (!p.picture || SDL_SetRenderTarget(r, p.picture) != 0) continue;
            window.renderer()->render(one, {0, 0, 0, 0});
            SDL_SetRenderTarget(r, nullptr);
            SDL_SetTextureBlendMode(p.picture, p.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            pieces.push_back(p);
        }
    }
    for (auto _ : state) {
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, clear.r, clear.g, clear.b, clear.a);
        SDL_RenderClear(r);
        for (const Piece& p : pieces) {
            if (p.picture) {
                SDL_RenderCopy(r, p.picture, nullptr, &p.at);
            } else {
                SDL_SetRenderDrawBlendMode(r, p.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(r, p.fill.r, p.fill.g, p.fill.b, p.fill.a);
                SDL_RenderFillRect(r, &p.at);
            }
        }
        SDL_RenderPresent(r);
    }
    state.counters["pieces"] = static_cast<double>(pieces.size());
    for (Piece& p : pieces)
        if (p.picture) SDL_DestroyTexture(p.picture);
}
BENCHMARK(BM_WindowFloorFrame)->Unit(benchmark::kMicrosecond)->Iterations(60)->Repetitions(5);

}  // namespace
