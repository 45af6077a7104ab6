// The engine's own drawing work: visiting a tree of sprites into a draw list (transforms, colours,
// batching), without rasterising. What SDL's software rasteriser then spends is SDL's, and dwarfs
// this by three orders of magnitude, so timing the two together said nothing about the engine.
//   BM_SceneTraverse/2000 visiting 2,000 sprites into a draw list; ns_per_node
// The visit is meant to stay under 100 ns a node.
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

constexpr int kHeight = 960;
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
