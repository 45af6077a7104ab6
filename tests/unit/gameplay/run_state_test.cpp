// The run's state table: the moves a run may make, the ones it must refuse, and what each state
// tells the board (started, waiting for a tap, moved by a script).
#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <utility>
#include <vector>

#include "gameplay/RunState.h"

namespace {

using State = RunState::State;

const std::vector<State> kAll = {
    State::Building,      State::RunIn,   State::WaitingForFirstTap, State::RunInAfterTap, State::Playing,
    State::ShowingMiss,   State::Failed,  State::Rewinding,          State::WaitingForTap, State::GoldRush,
    State::Complete,      State::Paused,  State::CountingIn,         State::GoingToResult,
};
// The panel opens over a board that has tiles and is not on its way out.
const std::vector<State> kPausable = {
    State::RunIn,  State::WaitingForFirstTap, State::RunInAfterTap, State::Playing,  State::ShowingMiss,
    State::Failed, State::Rewinding,          State::WaitingForTap, State::GoldRush,
};

std::set<std::pair<State, State>> allowedMoves() {
    std::set<std::pair<State, State>> moves = {
        {State::Building, State::RunIn},
        {State::RunIn, State::WaitingForFirstTap},
        {State::RunIn, State::RunInAfterTap},
        {State::WaitingForFirstTap, State::Playing},
        {State::RunInAfterTap, State::WaitingForTap},
        {State::Playing, State::ShowingMiss},
        {State::Playing, State::Failed},
        {State::ShowingMiss, State::Failed},
        {State::Failed, State::Rewinding},
        {State::Rewinding, State::WaitingForTap},
        {State::WaitingForTap, State::Playing},
        {State::Playing, State::GoldRush},
        {State::GoldRush, State::Complete},
        {State::Paused, State::CountingIn},
        {State::CountingIn, State::Paused},
    };
    for (State s : kPausable) {
        moves.insert({s, State::Paused});
        moves.insert({State::CountingIn, s});
    }
    for (State s : kAll)
        if (s != State::GoingToResult) moves.insert({s, State::GoingToResult});
    return moves;
}

// A run walked through `path` from its start; every move must be taken.
RunState walk(const std::vector<State>& path) {
    RunState run;
    for (State s : path) EXPECT_TRUE(run.go(s)) << "to " << RunState::name(s);
    return run;
}

TEST(RunStateTable, AllowsExactlyTheRunsMoves) {
    const auto allowed = allowedMoves();
    for (State from : kAll)
        for (State to : kAll)
            EXPECT_EQ(RunState::canGo(from, to), allowed.count({from, to}) == 1)
                << RunState::name(from) << " -> " << RunState::name(to);
}

TEST(RunStateTable, RefusesTheMovesThatWouldBeFaults) {
    struct Case {
        State from;
        State to;
        const char* fault;
    };
    const Case cases[] = {
        {State::GoingToResult, State::CountingIn, "resuming a run that is going to its result"},
        {State::GoingToResult, State::Playing, "playing on after the result"},
        {State::GoingToResult, State::Paused, "a pause panel over the way out"},
        {State::Failed, State::Playing, "playing on from a miss without a revive"},
        {State::Failed, State::WaitingForTap, "a revive that skips the rewind"},
        {State::ShowingMiss, State::Rewinding, "a revive before the offer"},
        {State::Building, State::Playing, "playing before the board is built"},
        {State::Complete, State::Paused, "pausing a board that has stopped"},
        {State::Complete, State::GoldRush, "a second gold rush"},
        {State::GoldRush, State::Failed, "a miss in the gold rush"},
        {State::Paused, State::Playing, "the board moving on without the count-in"},
    };
    for (const Case& c : cases) EXPECT_FALSE(RunState::canGo(c.from, c.to)) << c.fault;
}

TEST(RunStateTable, EachStateTellsTheBoardWhatItMayDo) {
    struct Case {
        State state;
        std::vector<State> path;  // from Building
        bool started, waiting, scripted;
    };
    const std::vector<State> toPlaying = {State::RunIn, State::WaitingForFirstTap, State::Playing};
    auto then = [&](std::initializer_list<State> more) {
        std::vector<State> path = toPlaying;
        for (State s : more) path.push_back(s);
        return path;
    };
    const Case cases[] = {
        {State::Building, {}, false, true, false},
        {State::RunIn, {State::RunIn}, false, true, true},
        {State::WaitingForFirstTap, {State::RunIn, State::WaitingForFirstTap}, false, true, false},
        {State::RunInAfterTap, {State::RunIn, State::RunInAfterTap}, true, false, true},
        {State::Playing, toPlaying, true, false, false},
        {State::ShowingMiss, then({State::ShowingMiss}), true, false, true},
        {State::Failed, then({State::Failed}), true, false, true},
        {State::Rewinding, then({State::Failed, State::Rewinding}), true, false, true},
        {State::WaitingForTap, then({State::Failed, State::Rewinding, State::WaitingForTap}), true, true, false},
        {State::GoldRush, then({State::GoldRush}), true, false, false},
        {State::Complete, then({State::GoldRush, State::Complete}), true, false, false},
    };
    for (const Case& c : cases) {
        const RunState run = walk(c.path);
        ASSERT_EQ(run.now(), c.state);
        EXPECT_EQ(run.isStarted(), c.started) << RunState::name(c.state);
        EXPECT_EQ(run.isWaitingForTap(), c.waiting) << RunState::name(c.state);
        EXPECT_EQ(run.isScriptedMotion(), c.scripted) << RunState::name(c.state);
        EXPECT_EQ(run.hasReachedGoldRush(), c.state == State::GoldRush || c.state == State::Complete)
            << RunState::name(c.state);
    }
}

TEST(RunStateTable, APauseKeepsTheStateItInterruptedAndGoesBackOnlyToIt) {
    RunState run = walk({State::RunIn, State::WaitingForFirstTap, State::Playing, State::Paused});
    EXPECT_TRUE(run.isPaused());
    EXPECT_TRUE(run.isStarted()) << "the board under the panel is still the one played";
    EXPECT_FALSE(run.go(State::Playing)) << "the panel goes through the count-in";
    EXPECT_TRUE(run.is(State::Paused)) << "a refused move changes nothing";

    ASSERT_TRUE(run.go(State::CountingIn));
    ASSERT_TRUE(run.go(State::Paused)) << "paused again during the count-in";
    ASSERT_TRUE(run.go(State::CountingIn));
    EXPECT_FALSE(run.go(State::WaitingForTap)) << "not a move of the state under the count-in";
    ASSERT_TRUE(run.go(State::Playing));
    EXPECT_EQ(run.now(), State::Playing);
    EXPECT_FALSE(run.isPaused() || run.isCountingIn());

    // A watched run answers the offer as recorded, even under the panel: the answer waits there.
    run = walk({State::RunIn, State::WaitingForFirstTap, State::Playing, State::Failed, State::Paused});
    ASSERT_TRUE(run.go(State::Rewinding));
    EXPECT_TRUE(run.is(State::Paused));
    ASSERT_TRUE(run.go(State::CountingIn));
    ASSERT_TRUE(run.go(State::Rewinding));
    EXPECT_EQ(run.now(), State::Rewinding);
}

TEST(RunStateTable, TheWayOutIsFinalAndKeepsWhatTheBoardShowed) {
    const int refusedBefore = RunState::refusals();
    RunState run = walk({State::RunIn, State::WaitingForFirstTap, State::Playing, State::Paused});
    ASSERT_TRUE(run.go(State::GoingToResult));
    EXPECT_TRUE(run.isGoingToResult());
    EXPECT_TRUE(run.isPaused()) << "left from the panel: touches stay refused";
    EXPECT_TRUE(run.isStarted());
    for (State to : kAll) EXPECT_FALSE(run.go(to)) << RunState::name(to);
    EXPECT_EQ(run.now(), State::GoingToResult);
    EXPECT_EQ(RunState::refusals() - refusedBefore, static_cast<int>(kAll.size())) << "each refusal is counted";
}

}  // namespace
