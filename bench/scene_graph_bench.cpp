// Scene-graph draw: visiting 2,000 nodes into the draw list (transforms, colours, batching).
// Items are nodes; the target is under 100 ns per node.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"

namespace {

using namespace engine;

class BenchQuad : public Node {
public:
    const Texture* texture = nullptr;
    void draw(DrawList& list, const AffineTransform& toWindow, const Color4B& displayed) override {
        addNodeQuad(list, texture, toWindow, Rect(Vec2(), getContentSize()), displayed);
    }
};

// 20 boards of 100 tiles; the tiles of one board share a texture, so a frame is 20 batches.
struct Stage {
    Scene* scene = nullptr;
    std::vector<Node*> boards;
    std::vector<Node*> tiles;

    Stage() {
        scene = Scene::create();
        scene->retain();
        for (int b = 0; b < 20; ++b) {
            Node* board = Node::create();
            board->setPosition(Vec2(0.f, 10.f * b));
            board->setCascadeOpacityEnabled(true);
            scene->addChild(board, b);
            boards.push_back(board);
            const auto* texture = reinterpret_cast<const Texture*>(static_cast<uintptr_t>(0x1000 + b * 16));
            for (int t = 0; t < 99; ++t) {
                auto* tile = createRef<BenchQuad>();
                tile->texture = texture;
                tile->setContentSize(Size(268.f, 120.f));
                tile->setAnchorPoint(Vec2(0.5f, 0.f));
                tile->setPosition(Vec2(135.f + 270.f * (t % 4), 50.f * t));
                board->addChild(tile);
                tiles.push_back(tile);
            }
        }
        AutoreleasePool::getInstance()->clear();
    }
    ~Stage() { scene->release(); }
    static std::size_t nodeCount() { return 1 + 20 + 20 * 99; }
};

const AffineTransform kWindow{0.5f, 0.f, 0.f, -0.5f, 0.f, 960.f};

void BM_SceneGraphVisitStatic(benchmark::State& state) {
    Stage stage;
    DrawList list;
    uint32_t flags = Node::kTransformDirty;
    for (auto _ : state) {
        list.clear();
        stage.scene->visit(list, kWindow, flags);
        flags = 0;
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * Stage::nodeCount()));
    state.counters["batches"] = static_cast<double>(list.batches.size());
}
BENCHMARK(BM_SceneGraphVisitStatic);

// Each frame moves the nodes `moving` picks out of the stage, then visits the whole scene.
void visitWhileMoving(benchmark::State& state, std::vector<Node*> Stage::*moving) {
    Stage stage;
    DrawList list;
    float y = 0.f;
    for (auto _ : state) {
        y += 1.f;
        for (Node* node : stage.*moving) node->setPositionY(y);
        list.clear();
        stage.scene->visit(list, kWindow, 0);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * Stage::nodeCount()));
}

// Every tile moves every frame, as on the play board.
void BM_SceneGraphVisitAllMoving(benchmark::State& state) { visitWhileMoving(state, &Stage::tiles); }
BENCHMARK(BM_SceneGraphVisitAllMoving);

// The board scrolls: one change at the top dirties every tile below it.
void BM_SceneGraphVisitParentsMoving(benchmark::State& state) { visitWhileMoving(state, &Stage::boards); }
BENCHMARK(BM_SceneGraphVisitParentsMoving);

}  // namespace
