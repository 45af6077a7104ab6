// One rule for every press on the board: a finger (or the mouse) counts where it lands, a lane key
// counts as a finger laid on its lane's next tile, and a second press on a tile already played is
// taken without effect.
#include "app/LaneKeys.h"
#include "play_fixture.h"
#include "profile/UserProfile.h"

namespace gameplay_test {
namespace {

using PressRule = PlayFixture;

enum class By { Key, Touch };
enum class Where { OnTile, EmptyLane };

// The world point where the platform puts a lane key's finger before the scene moves it.
engine::Vec2 keyPoint(int lane) {
    return engine::SdlPlatform::keyTouchPoint(LaneKeys::touchTable(LaneKeys::defaults())[static_cast<std::size_t>(lane - 1)]);
}

int keyId(int lane) { return LaneKeys::kFirstTouchId + lane - 1; }

// A lane in which no tile shows on the board, played or not; 0 when every lane holds one.
int laneWithoutTiles(const PlayScene* scene) {
    bool used[5] = {};
    for (const PianoTile* tile : scene->getLiveTiles()) {
        if (!tile->isVisibleTile() || !tile->isVisible()) continue;
        used[tile->getLane()] = true;
        if (!tile->getLinkedTiles().empty()) used[tile->getLinkedTiles().front()->getLane()] = true;
    }
    for (int lane = 1; lane <= 4; ++lane)
        if (!used[lane]) return lane;
    return 0;
}

TEST_F(PressRule, KeysAndTouchesCountAlikeEarlyOnTimeAndLateAndFailInAnEmptyLane) {
    struct Case {
        const char* name;
        By by;
        int gap;       // ticks between the melody's notes: 12 (0.4 s) normal tiles, 60 (2 s) long ones
        float offset;  // seconds from the moment the tile's bottom reaches the hit line
        Where where;
        float againAfter = -1.f;  // seconds after the first press, a second one at the same place
        float holdFor = 0.f;      // the first press held this long before it lets go
        bool fails = false;
    } cases[] = {
        {"key 300 ms early", By::Key, 12, -0.3f, Where::OnTile},
        {"key on time", By::Key, 12, 0.f, Where::OnTile},
        {"key 300 ms late", By::Key, 12, 0.3f, Where::OnTile},
        {"key early on a long tile", By::Key, 60, -0.3f, Where::OnTile},
        {"key in a lane with no tile", By::Key, 60, -0.1f, Where::EmptyLane, -1.f, 0.f, true},
        {"touch 300 ms early", By::Touch, 12, -0.3f, Where::OnTile},
        {"touch on time", By::Touch, 12, 0.f, Where::OnTile},
        {"touch 300 ms late", By::Touch, 12, 0.3f, Where::OnTile},
        {"touch on an empty spot", By::Touch, 60, -0.1f, Where::EmptyLane, -1.f, 0.f, true},
        {"key pressed twice 0.1 s apart", By::Key, 12, 0.f, Where::OnTile, 0.1f},
        {"double click", By::Touch, 12, 0.f, Where::OnTile, 0.1f},
        {"long tile let go and pressed again by key", By::Key, 60, 0.f, Where::OnTile, 0.5f, 0.3f},
        {"long tile let go and pressed again by touch", By::Touch, 60, 0.f, Where::OnTile, 0.5f, 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start({evenMelody(8, c.gap)});
        ASSERT_TRUE(waitForTapState());
        tap(1, pointOn(scene->getExpectedTile()));
        PianoTile* target = scene->getExpectedTile();
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(stepUntil([&] { return songTime() >= target->getSecond() + c.offset - kFrame / 2.f; }));

        int lane = target->getLane();
        if (c.where == Where::EmptyLane) {
            lane = laneWithoutTiles(scene);
            ASSERT_NE(lane, 0) << "the board of this clip leaves a lane free";
        }
        // Every press of the case at the place its kind gives, worked out anew each time.
        auto point = [&] {
            if (c.by == By::Key) return keyPoint(lane);
            if (c.where == Where::OnTile) return pointOn(target);
            return engine::Vec2((static_cast<float>(lane) - 0.5f) * 1080.f / 4.f, PianoTile::_perfectPosY + 20.f);
        };
        const int id = c.by == By::Key ? keyId(lane) : 2;
        const engine::Vec2 first = point();
        down(id, first);
        step(std::max(1, static_cast<int>(c.holdFor / kFrame)));
        up(id, first);
        if (c.againAfter >= 0.f) {
            step(std::max(0, static_cast<int>((c.againAfter - c.holdFor) / kFrame) - 1));
            const engine::Vec2 again = point();
            down(id, again);
            step();
            up(id, again);
        }
        step(5);
        EXPECT_EQ(PlayScene::lastRun().failures > 0, c.fails);
        EXPECT_EQ(scene->isScriptedMotion(), c.fails) << "a failure freezes the board";
        if (!c.fails) {
            EXPECT_TRUE(target->isPlayed());
            EXPECT_EQ(scene->getExpectedTile(), target->getNext());
        }
        engine::Director::getInstance()->end();
    }
}

// A chord is two fingers: two lane keys, one after the other, play it.
TEST_F(PressRule, AChordPlaysByTwoLaneKeys) {
    start({{{60, 30, 5}, {62, 45, 5}, {66, 47, 5}, {65, 60, 5}, {67, 75, 5}, {69, 90, 5}}});
    ASSERT_TRUE(waitForTapState());
    tap(1, pointOn(scene->getExpectedTile()));
    PianoTile* chord = scene->getExpectedTile();
    ASSERT_FALSE(chord->getLinkedTiles().empty());
    ASSERT_TRUE(stepUntil([&] { return songTime() >= chord->getSecond() - 0.05f; }));
    const int lanes[] = {chord->getLane(), chord->getLinkedTiles().front()->getLane()};
    for (int lane : lanes) down(keyId(lane), keyPoint(lane));
    step(2);
    for (int lane : lanes) up(keyId(lane), keyPoint(lane));
    step(10);  // the second note follows by its own spread
    EXPECT_TRUE(chord->isPlayAll());
    EXPECT_EQ(PlayScene::lastRun().failures, 0);
}

// The lanes' keys stand at the bottom of the board: through the first song, and in any other
// until the first lane key (a touch leaves them); they follow the keys in use.
TEST_F(PressRule, KeycapsShowTheKeysUntilTheFirstLaneKeyExceptInTheFirstSong) {
    struct Case {
        int songId;
        bool stay;
    } cases[] = {{PlayScene::kFirstSongId, true}, {4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.songId);
        UserProfile::getInstance()->playSong(c.songId);
        start({evenMelody(8, 12)});
        ASSERT_TRUE(waitForTapState());
        auto keycap = [this](int lane) -> engine::Label* {
            engine::Node* caps = scene->getChildByName(PlayScene::kKeycapsName);
            engine::Node* cap = caps ? caps->getChildByName("keycap." + std::to_string(lane)) : nullptr;
            return cap ? dynamic_cast<engine::Label*>(cap->getChildByName("name")) : nullptr;
        };
        ASSERT_NE(keycap(1), nullptr);
        EXPECT_EQ(keycap(1)->getString(), "D");
        EXPECT_EQ(keycap(4)->getString(), "K");
        LaneKeys::set({"A", "S", "K", "L"});
        step();
        EXPECT_EQ(keycap(1)->getString(), "A");
        EXPECT_EQ(keycap(4)->getString(), "L");

        tap(1, pointOn(scene->getExpectedTile()));  // a touch starts the song: the caps stay
        step(20);
        ASSERT_NE(keycap(1), nullptr);
        PianoTile* next = scene->getExpectedTile();
        ASSERT_TRUE(stepUntil([&] { return songTime() >= next->getSecond() - 0.1f; }));
        down(keyId(next->getLane()), keyPoint(next->getLane()));
        step();
        up(keyId(next->getLane()), keyPoint(next->getLane()));
        step(30);
        EXPECT_TRUE(next->isPlayed());
        EXPECT_EQ(keycap(1) != nullptr, c.stay);
        LaneKeys::set(LaneKeys::defaults());
        engine::Director::getInstance()->end();
    }
}

}  // namespace
}  // namespace gameplay_test
