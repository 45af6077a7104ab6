// Where a run of a song stands, and the moves allowed between its states: the play scene's
// flow in one place.
//
//   state               started  waits    moved by  touches
//                                for tap  a script
//   Building            no       yes      no        nowhere (no expected tile yet)
//   RunIn               no       yes      yes       the expected tile only
//   WaitingForFirstTap  no       yes      no        the expected tile only
//   RunInAfterTap       yes      no       yes       refused (an early tap started the song; the
//                                                   run-in still brings the next tile down)
//   Playing             yes      no       no        every tile; a tap on nothing fails
//   ShowingMiss         yes      no       yes       refused (rolling back to the missed tile)
//   Failed              yes      no       yes       refused; the revive offer after a second
//   Rewinding           yes      no       yes       refused (after a revive)
//   WaitingForTap       yes      yes      no        the expected tile only (after a revive, or
//                                                   after the run-in that followed an early tap)
//   GoldRush            yes      no       no        any gold tile; nothing fails
//   Complete            yes      no       no        nothing: the board stops, the result follows
//
//   Paused, CountingIn  the pause panel, then its 3-2-1, over any state from RunIn to GoldRush:
//                       touches refused; the count-in's end goes back to the state under it
//   GoingToResult       the run is over (its result, a restart, leaving, a watch ended): from
//                       any state, and no way on from it
//
// The moves (canGo): Building > RunIn > WaitingForFirstTap or RunInAfterTap; WaitingForFirstTap >
// Playing; RunInAfterTap > WaitingForTap > Playing; Playing > ShowingMiss > Failed, or Playing >
// Failed; Failed > Rewinding > WaitingForTap; Playing > GoldRush > Complete. A pause and its
// count-in keep the state they interrupted, and the flow may still move it under the panel (a
// watched run's recorded answer to the offer): it waits for the resume. The way out keeps it too,
// so what the scene reads of the board as it leaves (started, waiting, paused) stays as it was.
#pragma once

#include <cstdint>
#include <optional>

class RunState {
public:
    enum class State : uint8_t {
        Building,
        RunIn,
        WaitingForFirstTap,
        RunInAfterTap,
        Playing,
        ShowingMiss,
        Failed,
        Rewinding,
        WaitingForTap,
        GoldRush,
        Complete,
        Paused,
        CountingIn,
        GoingToResult,
    };

    // The table: true when a run may go straight from `from` to `to`. From CountingIn, the way
    // back is to the state the pause interrupted (go() holds it to that one).
    static bool canGo(State from, State to);
    static const char* name(State state);
    // A state the pause panel may open over.
    static bool isPausable(State state);

    State now() const;
    bool is(State state) const { return now() == state; }
    // The state a pause (or the way out) interrupted; the state itself otherwise.
    State underneath() const { return _play; }

    // Moves to `to` when the table allows it; otherwise changes nothing, says so on stderr and
    // returns false (a refused move is a fault of the caller: check first where it may not hold).
    bool go(State to);

    // The table's columns, for whatever reads the board's state.
    bool isStarted() const;
    bool isWaitingForTap() const;
    bool isScriptedMotion() const;
    bool isPaused() const { return _pause == State::Paused; }
    bool isCountingIn() const { return _pause == State::CountingIn; }
    bool isGoingToResult() const { return _leaving; }
    // The song's own tiles are over: the gold rush has begun (or is over too).
    bool hasReachedGoldRush() const { return _play == State::GoldRush || _play == State::Complete; }

    // Moves refused since the program started, for the tests that drive whole runs.
    static int refusals();

private:
    State _play = State::Building;  // the state of the flow, kept under a pause and the way out
    std::optional<State> _pause;     // Paused or CountingIn
    bool _leaving = false;
};
