// One note of the song on the play board.
//
// Four kinds: a normal tile (visible, shorter than 0.5 s), a long tile (visible, 0.5 s or more,
// held for extra points), a gold tile (the bonus stream: any of them may be tapped, none fails)
// and a hidden tile (an accompaniment note: no picture, no touches, plays itself when the clock
// reaches it). Notes of the melody that start within the chord window of a main tile hang off it
// as linked tiles; the main tile drives them, and only main tiles are in the board's list (the
// board keeps its accompaniment as plain notes, TileBoard.h).
//
// A tile reads the song clock of the board that made it (given at creation; a tile made without
// one stands at song second 0). All tiles share one speed and one hit line (the statics below),
// written only by the board as it lays a phase out. A tile's bottom edge sits at
// _perfectPosY + (start - now) x _speed, so it reaches the hit line when the clock equals its start.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/node.h"
#include "gameplay/SongClock.h"
#include "localization/NoteNames.h"

namespace engine {
class Scale9Sprite;
}

class MidiNote;

class MidiFile;

class PianoTile : public engine::Node {
public:
    using ScoreCallback = std::function<void(PianoTile*, int)>;
    using FailedCallback = std::function<void(PianoTile*)>;

    // Sounds a piano key as a tile does (an accompaniment note, which has no tile, too).
    static void playKey(int key, float velocity);
    static float _speed;        // pixels per song second
    static float _perfectPosY;  // hit line, board coordinates
    // The names the visible tiles dressed from now on show at their foot (the play scene sets the
    // player's choice as a song starts).
    static NoteNameStyle _noteNames;
    static constexpr const char* kNoteNameLabel = "noteName";

    static constexpr float kTileWidth = 268.f;
    static constexpr int kFadeActionTag = 2003;
    static constexpr int kMissedBlinkTag = 2004;
    static constexpr const char* kMissedCoverName = "missed";
    static constexpr int kFailSoundKey = 21;

    enum Flag : int {
        kVisible = 0x1,
        kPlayed = 0x2,
        kLong = 0x4,
        kDone = 0x8,
        kFailed = 0x10,
        kGoldRush = 0x800,
        kTouchDown = 0x1000,
        kTouchUp = 0x2000,
        kStartHint = 0x4000,
    };

    static PianoTile* create(const MidiNote& note, bool visible, const SongClock* clock = nullptr);
    // Has the sound manager hold the sounds the tiles of `clip` can make (its notes and a miss's)
    // and no other notes, so that none of them waits on a decode when it is tapped.
    static void prepareSounds(const MidiFile& clip);
    bool initWithNote(const MidiNote& note, bool visible, const SongClock* clock);
    ~PianoTile() override;
    void onEnterTransitionDidFinish() override;
    void cleanup() override;

    // --- chain and chord --------------------------------------------------------------------------
    void setPrev(PianoTile* tile) { _prev = tile; }
    void setNext(PianoTile* tile) { _next = tile; }
    PianoTile* getPrev() const { return _prev; }
    PianoTile* getNext() const { return _next; }
    void addLinkedTile(PianoTile* tile);
    const std::vector<PianoTile*>& getLinkedTiles() const { return _linkedTiles; }
    int getTileCount() const { return static_cast<int>(_linkedTiles.size()) + 1; }

    // --- marks ------------------------------------------------------------------------------------
    void setGoldRush() { _flags |= kGoldRush; }
    // The star this tile carries (1 to 3); the name is the one the callers know it by.
    void setStart(int star) { _star = star; }
    int getStar() const { return _star; }
    // The start hint: a blinking "play" mark on the tile (and on each linked tile).
    void setStart();
    void setDone();

    // --- state ------------------------------------------------------------------------------------
    float getSecond() const { return _start; }
    float getDuration() const { return _duration; }
    float getAppearTime() const { return _appearTime; }
    float getLeaveTime() const { return _leaveTime; }
    int getKey() const { return _key; }
    int getLane() const { return _lane; }
    int getTouchId() const { return _touchId; }
    float getPlayDelay() const { return _playDelay; }
    int getFlags() const { return _flags; }
    bool isVisibleTile() const { return _flags & kVisible; }
    bool isPlayed() const { return _flags & kPlayed; }
    bool isLongTile() const { return _flags & kLong; }
    bool isDone() const { return _flags & kDone; }
    bool isFailed() const { return _flags & kFailed; }
    bool isGoldRush() const { return _flags & kGoldRush; }
    bool isTouchDown() const { return _flags & kTouchDown; }
    bool isTouchUp() const { return _flags & kTouchUp; }
    // This tile and every linked tile played.
    bool isPlayAll() const;
    // The top edge has left the bottom of the board.
    bool isFinished() const { return _leaveTime < songTime(); }
    // The song seconds now at the hit line, on the clock this tile reads.
    float songTime() const { return _clock ? _clock->now() : 0.f; }
    // The picture is there only while the tile is on the board (dress): a tile waiting to come
    // into play, or gone by, is its data alone.
    engine::Scale9Sprite* getPicture() const { return _picture; }
    // Makes the tile's picture (and its note name) as the board lays it out: the board calls it
    // as the tile comes into play, and undress() as it leaves.
    void dress();
    void undress();

    // --- per frame and layout ---------------------------------------------------------------------
    void normalize();
    void updatePosX();
    bool updatePosY(float dt);
    void updateTile(float dt);
    void updateLongTile(float dt, const engine::Vec2& position);

    // --- touches (board coordinates) --------------------------------------------------------------
    bool onTouchBegan(const engine::Vec2& position, PianoTile* expected, int touchId);
    void onTouchMoved(const engine::Vec2& position, PianoTile* expected, int touchId);
    void onTouchEnded(const engine::Vec2& position, PianoTile* expected, int touchId);
    void onTouchCancelled(const engine::Vec2& position, PianoTile* expected, int touchId);

    // --- outcomes ---------------------------------------------------------------------------------
    // Scores the tile and starts its note (unless the touch started it already).
    void playNote();
    // The note of a touched tile that its next update will play starts now, as the touch
    // arrives: a tap is heard without waiting for the frame, the score and the picture change
    // in the frame as before.
    void startSoundEarly();
    void failed();
    void forceFail(const engine::Vec2& position);
    void revive();
    // The missed tile, back in sight: covered red, blinking for `seconds`, then standing red
    // (with its chord notes); revive() takes the cover off.
    void showMissed(float seconds);

    // Who hears of the tile's scores and misses: one set shared by every tile of a board (a
    // long song has a hundred thousand tiles), which must outlive them. Null: nobody.
    struct Listeners {
        ScoreCallback onScore;
        FailedCallback onFailed;
    };
    void setListeners(const Listeners* listeners) { _listeners = listeners; }

    PianoTile() = default;

private:
    engine::Size tileSize() const;
    // What the layout puts on the picture: the gold or long tile's marks, the star, the size.
    void layOutPicture(const engine::Size& size);
    void addStartHint();
    void addLongIndicator();
    void releaseTouch();
    void playSound();
    void flyMark(const std::string& name);

    const SongClock* _clock = nullptr;
    int _flags = 0;
    int _star = 0;
    int _key = 0;
    float _velocity = 0.f;
    float _start = 0.f;
    float _appearTime = 0.f;
    float _leaveTime = 0.f;
    float _duration = 0.f;
    int _startMs = 0;  // the note's, for the tile rule
    int _durationMs = 0;
    int _lane = 0;
    engine::Scale9Sprite* _picture = nullptr;
    PianoTile* _prev = nullptr;
    PianoTile* _next = nullptr;
    std::vector<PianoTile*> _linkedTiles;
    float _touchTime = 0.f;
    int _touchId = -1;
    float _playDelay = -1.f;
    bool _isLinked = false;
    bool _soundStarted = false;  // the note is sounding (or has), whether or not it scored yet
    const Listeners* _listeners = nullptr;
};
