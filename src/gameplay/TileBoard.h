// The play board's tiles: what a phase of the song (the song itself, an encore's round, the gold
// rush) puts on the board, and the song clock they all read.
//
// A phase is built in slices (begin, then build each frame, then finishBuild: the notes made into
// tiles, the speed, hit line and stars measured, the tiles laid out, then put in the order they
// come into play), so a long clip never holds up one frame. Once built, only the live window, the
// tiles from the first unfinished to the last that has come into play, is on the board node,
// updated and touched; the accompaniment is plain notes that sound when the clock reaches them.
// A cleared phase's tiles are let go a slice a frame (releaseSome).
//
// The board knows nothing of the run: the scene sets the clock (run-in, rewind, a phase's lead),
// decides when the board moves, and hears of every score and miss through the hooks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "gameplay/PianoTile.h"
#include "gameplay/SongClock.h"

namespace engine {
class Node;
}

class MidiFile;
class MidiTrack;

class TileBoard {
public:
    // The build's measures, kept as the game has always laid its boards out.
    static constexpr float kBaseSpeed = 500.f;  // pixels per song second, for notes a second or more apart
    static constexpr float kDefaultGap = 1000.f;
    static constexpr float kHitLineRatio = 0.3f;  // of the board's height
    static constexpr int kGoldTiles = 100;
    static constexpr float kGoldGap = 0.25f;
    // Cleared tiles let go per frame.
    static constexpr std::size_t kReleasesPerFrame = 768;

    // An accompaniment note: it sounds by itself when the song clock reaches it. Plain data, not
    // a tile: a long song has tens of thousands, and a node each took most of its memory.
    struct HiddenNote {
        float second = 0.f;
        float velocity = 0.f;
        int key = 0;
        bool operator==(const HiddenNote&) const = default;
    };

    struct Hooks {
        std::function<void(PianoTile*, int)> onScore;  // a tile (or a long tile's half second) scored
        std::function<void(PianoTile*)> onFailed;      // a tile missed, or the expected one tapped beside
        std::function<void(int)> onMeasured;           // every tile of the phase made: the progress it holds
    };

    TileBoard();
    ~TileBoard();
    TileBoard(const TileBoard&) = delete;
    TileBoard& operator=(const TileBoard&) = delete;

    // The node the live tiles are put on (the scene's board), and who hears of scores and misses.
    void setNode(engine::Node* node) { _node = node; }
    engine::Node* getNode() const { return _node; }
    void setHooks(Hooks hooks) { _hooks = std::move(hooks); }

    SongClock& clock() { return _clock; }
    const SongClock& clock() const { return _clock; }

    // --- building -----------------------------------------------------------------------------------
    // Starts building a phase: the melody and accompaniment of `clip` (held by the caller until
    // the build is finished), or the gold rush's tiles. A build under way is dropped.
    void begin(const MidiFile* clip, bool goldRush);
    // Takes the build up to `notes` notes, `layouts` tile layouts and `ordering` elements of the
    // coming-in sort further; true once done (or when nothing is being built).
    bool build(std::size_t notes, std::size_t layouts, std::size_t ordering);
    bool isBuilding() const { return _build != nullptr; }
    // Builds whatever is left and makes the phase the board's: its tiles join the list, the first
    // of them is the expected tile and none is live yet. Nothing when nothing is being built.
    void finishBuild();
    // The phase begun last is the gold rush.
    bool isGoldRush() const { return _goldRush; }

    // --- the live window ----------------------------------------------------------------------------
    // Brings the tiles whose time has come onto the board, updates the live ones by `dt`, sounds
    // the accompaniment that is due and takes the finished tiles off.
    void updateLive(float dt);
    // The phase is over: its last tile has left the board and its accompaniment has sounded.
    bool isPhaseOver() const;

    // --- letting go ---------------------------------------------------------------------------------
    // Takes every tile of the phase off the board and empties the lists; the tiles themselves are
    // let go later, a slice a frame.
    void clear();
    bool hasTilesToRelease() const { return !_toRelease.empty(); }
    void releaseSome();

    // --- state --------------------------------------------------------------------------------------
    // Every main tile of the phase, in build order (the board holds them).
    const std::vector<PianoTile*>& tiles() const { return _tiles; }
    // Every tile of the phase in the order they come into play.
    const std::vector<PianoTile*>& byAppearance() const { return _byAppearance; }
    // The tiles on the board, from the first unfinished to the last that has come into play.
    const std::vector<PianoTile*>& liveTiles() const { return _liveTiles; }
    // The phase's accompaniment in the order it sounds (by time, the earlier track first).
    const std::vector<HiddenNote>& hiddenNotes() const { return _hiddenNotes; }
    // The tile to play next: the first of the phase once built, moved on by the scene.
    PianoTile* expectedTile() const { return _expectedTile; }
    void setExpectedTile(PianoTile* tile) { _expectedTile = tile; }
    // The phase's last main tile (while building, the last made so far).
    PianoTile* tailTile() const { return _tailTile; }

private:
    struct Build;
    void makeTile(Build& b, const MidiTrack* track, bool visible);
    void putOnBoard(PianoTile* tile);
    void takeOffBoard(PianoTile* tile);
    static bool isTileOver(const PianoTile* tile);

    SongClock _clock;
    engine::Node* _node = nullptr;
    Hooks _hooks;
    // What every tile of the board calls (through _hooks), shared rather than held by each.
    PianoTile::Listeners _tileListeners;
    std::unique_ptr<Build> _build;
    const MidiFile* _clip = nullptr;  // the clip being built, while it is
    bool _goldRush = false;

    std::vector<PianoTile*> _tiles;         // retained
    std::vector<PianoTile*> _byAppearance;  // _tiles by the time each comes into play
    std::size_t _nextToAppear = 0;
    std::vector<PianoTile*> _liveTiles;  // on the board
    std::vector<PianoTile*> _toRelease;  // retained: cleared tiles let go a slice per frame
    PianoTile* _tailTile = nullptr;
    PianoTile* _expectedTile = nullptr;
    float _lastHiddenStart = 0.f;  // the latest accompaniment note of the phase
    std::vector<HiddenNote> _hiddenNotes;
    std::size_t _nextHidden = 0;  // the next of them to sound
};
