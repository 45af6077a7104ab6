// Rendering cost through the engine against SDL alone, on the software renderer at 540 x 960
// (the headless frame: a 1080-wide design at scale 0.5).
//   BM_DrawSprites/200    200 sprites of one sheet: node tree -> draw list -> Renderer, rasterised
//   BM_DrawRawSdl/200     the same 200 quads (same vertices) in one SDL_RenderGeometry call
//   BM_SceneTraverse/2000 visiting 2,000 sprites into a draw list, no rasterising; ns_per_node
// The engine's draw is meant to stay within 1.25x of the raw call; the visit under 100 ns a node.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/ref.h"
#include "engine/core/view.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame.h"
#include "engine/render/texture.h"

namespace {

using namespace engine;

constexpr int kWidth = 540, kHeight = 960;
const AffineTransform kDesignToWindow{0.5f, 0.f, 0.f, -0.5f, 0.f, static_cast<float>(kHeight)};

// A 512 x 512 sheet of sixteen 128 x 128 frames: round, soft-edged pictures with transparency.
std::shared_ptr<Texture> makeSheet(SDL_Renderer* r) {
    Image img(512, 512);
    for (int y = 0; y < 512; ++y) {
        for (int x = 0; x < 512; ++x) {
            int fx = x % 128 - 64, fy = y % 128 - 64;
            int d2 = fx * fx + fy * fy;
            auto a = static_cast<uint8_t>(d2 > 64 * 64 ? 0 : 255 - d2 * 255 / (64 * 64 + 1) / 2);
            img.setPixel(x, y, {static_cast<uint8_t>(x / 2), static_cast<uint8_t>(y / 2), 180, a});
        }
    }
    return Texture::createWithImage(r, img);
}

// Deterministic positions spread over the design area (1080 x 1920).
struct Lcg {
    uint32_t s = 12345;
    float next() {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
    }
};

struct SpriteStage {
    Node* root = nullptr;
    std::vector<SpriteFrame> frames;

    SpriteStage(const std::shared_ptr<Texture>& sheet, int count) {
        for (int i = 0; i < 16; ++i) {
            frames.emplace_back(sheet, Rect(static_cast<float>(i % 4 * 128), static_cast<float>(i / 4 * 128), 128.f, 128.f));
        }
        root = Node::create();
        root->retain();
        Lcg rng;
        for (int i = 0; i < count; ++i) {
            Sprite* s = Sprite::createWithSpriteFrame(&frames[i % 16]);
            s->setPosition(rng.next() * 1080.f, rng.next() * 1920.f);
            root->addChild(s);
        }
        AutoreleasePool::getInstance()->clear();
    }
    ~SpriteStage() { root->release(); }
};

void BM_DrawSprites(benchmark::State& state) {
    auto renderer = Renderer::createOffscreen(kWidth, kHeight);
    renderer->makeCurrent();
    auto sheet = makeSheet(renderer->getSDLRenderer());
    SpriteStage stage(sheet, static_cast<int>(state.range(0)));
    DrawList list;
    for (auto _ : state) {
        list.clear();
        stage.root->visit(list, kDesignToWindow, Node::kTransformDirty);
        renderer->render(list, {20, 20, 30, 255});
        SDL_RenderFlush(renderer->getSDLRenderer());
    }
    state.counters["draw_calls"] = renderer->getLastFrameStats().drawCalls;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DrawSprites)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_DrawRawSdl(benchmark::State& state) {
    auto renderer = Renderer::createOffscreen(kWidth, kHeight);
    renderer->makeCurrent();
    SDL_Renderer* r = renderer->getSDLRenderer();
    auto sheet = makeSheet(r);
    // The very quads the engine draws, taken from one visit.
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    {
        SpriteStage stage(sheet, static_cast<int>(state.range(0)));
        DrawList list;
        stage.root->visit(list, kDesignToWindow, Node::kTransformDirty);
        for (const Vertex& v : list.vertices) {
            vertices.push_back({{v.position.x, v.position.y}, {v.color.r, v.color.g, v.color.b, v.color.a}, {v.uv.x, v.uv.y}});
        }
        indices = list.indices;
    }
    SDL_Texture* tex = sheet->getSDLTexture();
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 20, 20, 30, 255);
        SDL_RenderClear(r);
        SDL_RenderGeometry(r, tex, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size()));
        SDL_RenderFlush(r);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DrawRawSdl)->Arg(200)->Unit(benchmark::kMicrosecond);

// Ten groups of 200 sprites (each group on its own sheet frame set); every visit recomputes every
// transform, the worst case of a frame where everything moved.
void BM_SceneTraverse(benchmark::State& state) {
    auto renderer = Renderer::createOffscreen(64, 64);
    renderer->makeCurrent();
    auto sheet = makeSheet(renderer->getSDLRenderer());
    const int count = static_cast<int>(state.range(0));
    std::vector<SpriteFrame> frames;
    for (int i = 0; i < 16; ++i) frames.emplace_back(sheet, Rect(static_cast<float>(i % 4 * 128), static_cast<float>(i / 4 * 128), 128.f, 128.f));
    Node* root = Node::create();
    root->retain();
    Lcg rng;
    const int groups = 10;
    for (int g = 0; g < groups; ++g) {
        Node* group = Node::create();
        group->setPosition(rng.next() * 100.f, rng.next() * 100.f);
        group->setCascadeOpacityEnabled(true);
        root->addChild(group, g);
        for (int i = 0; i < count / groups; ++i) {
            Sprite* s = Sprite::createWithSpriteFrame(&frames[(g + i) % 16]);
            s->setPosition(rng.next() * 1080.f, rng.next() * 1920.f);
            s->setRotation(i % 7 == 0 ? 15.f : 0.f);
            group->addChild(s);
        }
    }
    AutoreleasePool::getInstance()->clear();
    DrawList list;
    for (auto _ : state) {
        list.clear();
        root->visit(list, kDesignToWindow, Node::kTransformDirty);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    // Seconds per node, printed with its SI prefix ("26.8ns").
    state.counters["ns_per_node"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["batches"] = static_cast<double>(list.batches.size());
    root->release();
}
BENCHMARK(BM_SceneTraverse)->Arg(2000);

}  // namespace
