// The main menu's two costs: its deferred build (every row of every list made up front, so tab and
// category switches only change visibility), and one frame with the music tab shown (every song
// row checks the preview in its per-frame update, and the lists go into the draw list).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "entry/GameLoading.h"
#include "engine/core/director.h"
#include "engine/core/files.h"
#include "engine/core/view.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "menus/MusicTab.h"
#include "menus/TopScene.h"
#include "profile/UserProfile.h"

#include "bench_stage.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

void loadOnce() {
    bench_stage::prepare();
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    engine::View* view = engine::View::create("bench");
    view->setFrameSize(540.f, 960.f);
    view->setDesignResolutionSize(1080.f, 1920.f, engine::ResolutionPolicy::FixedWidth);
    engine::Director::getInstance()->setView(view);
    loadGameResources();
    // A player with a few favourites and a chart, so every list has rows.
    UserProfile* profile = UserProfile::getInstance();
    for (int id = 0; id < 12; ++id) {
        profile->unlock(id);
        if (id % 3 == 0) profile->setFavorite(id, true);
        for (int n = 0; n <= id; ++n) profile->playSong(id);
    }
}

void BM_MainMenuBuild(benchmark::State& state) {
    loadOnce();
    std::size_t rows = 0;
    for (auto _ : state) {
        TopScene* scene = TopScene::create(false);
        scene->initState1();
        scene->initState2();
        rows = scene->createMusicMenu()->getMusicItems().size();
        benchmark::DoNotOptimize(scene);
        // As at the end of a frame: the scene, never put on stage, goes with the pool.
        engine::AutoreleasePool::getInstance()->clear();
    }
    state.counters["songRows"] = static_cast<double>(rows);
}
BENCHMARK(BM_MainMenuBuild)->Unit(benchmark::kMillisecond);

void BM_MusicTabFrame(benchmark::State& state) {
    loadOnce();
    engine::Director* director = engine::Director::getInstance();
    TopScene* scene = TopScene::create(false);
    scene->initState1();
    scene->initState2();
    director->runWithScene(scene);
    for (int i = 0; i < 40; ++i) director->stepFrame(kFrame);
    engine::Node* music = scene->getChildByName("music_menu");
    scene->onBottomClicked(scene->getTabs()[1][0]);
    for (auto _ : state) director->stepFrame(kFrame);
    state.counters["musicShown"] = music && music->isVisible() ? 1 : 0;
    director->end();
}
BENCHMARK(BM_MusicTabFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
