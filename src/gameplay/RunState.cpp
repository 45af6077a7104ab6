#include "gameplay/RunState.h"

#include <atomic>
#include <cstdio>

namespace {

using State = RunState::State;

std::atomic<int>& refused() {
    static std::atomic<int> count{0};
    return count;
}

struct Move {
    State from;
    State to;
};

// The flow's own moves; the pause's and the way out's follow from the rules in canGo.
constexpr Move kMoves[] = {
    {State::Building, State::RunIn},
    {State::RunIn, State::WaitingForFirstTap},  // the first tile reached the hit line
    {State::RunIn, State::RunInAfterTap},       // tapped early, on its way down
    {State::WaitingForFirstTap, State::Playing},
    {State::RunInAfterTap, State::WaitingForTap},  // the next tile reached the hit line
    {State::Playing, State::ShowingMiss},          // a tile slipped by: rolled back into sight
    {State::Playing, State::Failed},               // a tap beside the expected tile
    {State::ShowingMiss, State::Failed},
    {State::Failed, State::Rewinding},  // revived
    {State::Rewinding, State::WaitingForTap},
    {State::WaitingForTap, State::Playing},
    {State::Playing, State::GoldRush},  // the song's last tile has left the board
    {State::GoldRush, State::Complete},
};

}  // namespace

bool RunState::isPausable(State state) {
    switch (state) {
        case State::RunIn:
        case State::WaitingForFirstTap:
        case State::RunInAfterTap:
        case State::Playing:
        case State::ShowingMiss:
        case State::Failed:
        case State::Rewinding:
        case State::WaitingForTap:
        case State::GoldRush: return true;
        default: return false;
    }
}

bool RunState::canGo(State from, State to) {
    if (from == State::GoingToResult) return false;
    if (to == State::GoingToResult) return true;
    if (to == State::Paused) return isPausable(from) || from == State::CountingIn;
    if (to == State::CountingIn) return from == State::Paused;
    if (from == State::CountingIn) return isPausable(to);
    for (const Move& m : kMoves)
        if (m.from == from && m.to == to) return true;
    return false;
}

const char* RunState::name(State state) {
    switch (state) {
        case State::Building: return "Building";
        case State::RunIn: return "RunIn";
        case State::WaitingForFirstTap: return "WaitingForFirstTap";
        case State::RunInAfterTap: return "RunInAfterTap";
        case State::Playing: return "Playing";
        case State::ShowingMiss: return "ShowingMiss";
        case State::Failed: return "Failed";
        case State::Rewinding: return "Rewinding";
        case State::WaitingForTap: return "WaitingForTap";
        case State::GoldRush: return "GoldRush";
        case State::Complete: return "Complete";
        case State::Paused: return "Paused";
        case State::CountingIn: return "CountingIn";
        case State::GoingToResult: return "GoingToResult";
    }
    return "?";
}

State RunState::now() const {
    if (_leaving) return State::GoingToResult;
    if (_pause) return *_pause;
    return _play;
}

bool RunState::go(State to) {
    const State from = now();
    bool allowed = canGo(from, to);
    // Out of the count-in only back to the state it interrupted; the flow's own moves under the
    // panel are the table's moves of that state.
    if (_pause && !_leaving && to != State::Paused && to != State::CountingIn && to != State::GoingToResult)
        allowed = from == State::CountingIn && to == _play ? true : canGo(_play, to);
    if (!allowed) {
        refused().fetch_add(1, std::memory_order_relaxed);
        std::fprintf(stderr, "pellaro: a run cannot go from %s to %s\n", name(from), name(to));
        return false;
    }
    if (to == State::GoingToResult) {
        _leaving = true;
    } else if (to == State::Paused || to == State::CountingIn) {
        _pause = to;
    } else if (_pause && _pause == State::CountingIn && to == _play) {
        _pause.reset();
    } else {
        _play = to;
    }
    return true;
}

bool RunState::isStarted() const {
    switch (_play) {
        case State::Building:
        case State::RunIn:
        case State::WaitingForFirstTap: return false;
        default: return true;
    }
}

bool RunState::isWaitingForTap() const {
    switch (_play) {
        case State::Building:
        case State::RunIn:
        case State::WaitingForFirstTap:
        case State::WaitingForTap: return true;
        default: return false;
    }
}

bool RunState::isScriptedMotion() const {
    switch (_play) {
        case State::RunIn:
        case State::RunInAfterTap:
        case State::ShowingMiss:
        case State::Failed:
        case State::Rewinding: return true;
        default: return false;
    }
}

int RunState::refusals() { return refused().load(std::memory_order_relaxed); }
