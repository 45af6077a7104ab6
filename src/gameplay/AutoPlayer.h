// The bot that plays the song: it watches where the tiles are and touches them through the
// engine's touch input, exactly as a player's fingers would, and never calls a tile's handlers.
//
// Each frame (a pre-frame hook of the desktop run, so its touches arrive like the platform's,
// before the frame's update) it presses the expected tile as it reaches the hit line, both tiles
// of a chord with two fingers, holds a long tile until its top reaches the hit line, and taps
// every gold tile as it comes. A tap lifts the finger on the next frame. It only ever touches a
// tile that is on the board and not yet held, so it never taps an empty spot and never fails.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/types.h"

class PlayScene;
class PianoTile;

class AutoPlayer {
public:
    using TouchSink = std::function<void(int id, engine::Vec2 point)>;

    static AutoPlayer& instance();

    void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    // Adds the per-frame hook to the run in progress (once per run); without a run, nothing.
    void install();

    // One frame of play. The hook calls it; tests call it before stepping the director.
    void step();
    // Where the touches go: the run's platform by default, or the director's dispatcher when no
    // run is in progress. Tests may redirect them.
    void setTouchSinks(TouchSink down, TouchSink up);
    // A replay's touch, through the same input the bot's own touches take; a touch the bot made
    // when the run was recorded counts as the bot's.
    enum class Phase { Down, Move, Up, Cancel };
    void replayTouch(Phase phase, int id, engine::Vec2 p, bool byBot);
    // Lifts every finger still down.
    void releaseAll();

    int fingersDown() const { return static_cast<int>(_fingers.size()); }
    int touchesMade() const { return _touches; }

private:
    struct Finger {
        int id = 0;
        engine::Vec2 point;
        float releaseAt = 0.f;  // song time; a tap lifts on the next frame
        bool tap = true;
        const PlayScene* scene = nullptr;
    };

    AutoPlayer() = default;
    void press(PianoTile* tile, PlayScene* scene, float lookahead);
    bool due(const PianoTile* tile, float lookahead) const;
    void down(int id, engine::Vec2 p);
    void up(int id, engine::Vec2 p);
    int freeId() const;

    bool _enabled = false;
    const void* _installedIn = nullptr;
    std::vector<Finger> _fingers;
    TouchSink _down;
    TouchSink _up;
    int _touches = 0;
};
