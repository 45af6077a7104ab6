// The play scene's two hot paths: building a song's tiles (once per song) and one frame of play
// (the clock, every tile's update and the draw list, without rasterising) at the busiest moment
// of the busiest song of the catalogue.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>

#include "app/entry/GameLoading.h"
#include "engine/core/director.h"
#include "engine/core/files.h"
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
    UserProfile* profile = UserProfile::getInstance();
    profile->setStringForKey("songNameToPlay", "Bench");
    profile->setStringForKey("songNameToPlaySinger", "Bench");
    profile->setStringForKey("songNameToPlayPath", clipPath);
    PlayScene* scene = PlayScene::create();
    scene->initState1();
    engine::Director::getInstance()->runWithScene(scene);
    for (int i = 0; i < 30 && !scene->getExpectedTile(); ++i) engine::Director::getInstance()->stepFrame(kFrame);
    return scene;
}

void buildTiles(benchmark::State& state, const std::string& clipPath) {
    PlayScene* scene = stageScene(clipPath);
    size_t tiles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene->clearTiles();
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

// The bot plays the densest song up to its busiest stretch; then each iteration is one frame's
// update and draw list at that moment (a zero step, so the board stays where it is).
void BM_PlayFrame(benchmark::State& state) {
    static const Song song = catalogueExtremes().second;
    PlayScene* scene = stageScene(song.path);
    engine::Director* director = engine::Director::getInstance();
    AutoPlayer& bot = AutoPlayer::instance();
    bot.setEnabled(true);
    for (int i = 0; i < 60 * 600 && PianoTile::_time < song.densestSecond; ++i) {
        bot.step();
        director->stepFrame(kFrame);
    }
    bot.releaseAll();
    bot.setEnabled(false);
    if (PlayScene::lastRun().failures > 0 || PianoTile::_time < song.densestSecond) {
        state.SkipWithError("the bot did not reach the busiest stretch");
        director->end();
        return;
    }
    int onBoard = 0;
    for (PianoTile* t : scene->getTiles()) onBoard += t->isVisibleTile() && t->isVisible() ? 1 : 0;
    state.SetLabel(song.path + ", " + std::to_string(onBoard) + " tiles on the board");
    for (auto _ : state) director->stepFrame(0.f);
    state.counters["listTiles"] = static_cast<double>(scene->getTiles().size());
    director->end();
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5);

}  // namespace
