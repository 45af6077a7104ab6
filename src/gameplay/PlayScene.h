// The scene in which a song is played.
//
// It is made for a song start (SongStart: the clip, its title and singer, the song's id, a
// practice speed), loads its clip, lays out the board (background, four lanes, the score,
// the song banner), has its tile board (TileBoard.h) build the tiles, runs the first one down to
// the hit line, then advances the board's song clock every frame and routes every touch to the
// tiles.
//
// The run's states and the moves between them are RunState's (RunState.h, its table): the scene
// asks it what the board may do and moves it as the run goes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/BaseScene.h"
#include "app/ZOrder.h"
#include "engine/core/touch.h"
#include "gameplay/RunRecord.h"
#include "gameplay/RunState.h"
#include "gameplay/TileBoard.h"
#include "songs/SongStart.h"
#include "songs/TileRule.h"

namespace engine {
class Event;
class Button;
class Label;
class Node;
}  // namespace engine

class MidiFile;
class PianoTile;
class ProgressBar;
class Starbar;

class PlayScene : public BaseScene {
public:
    std::string sceneName() const override { return "PlayScene"; }
    static constexpr const char* kRunInKey = "start game move tile down";
    static constexpr const char* kRevivePopupKey = "showRevivePopup";
    static constexpr const char* kGotoResultKey = "gotoResult";
    static constexpr const char* kGoldRushSoundKey = "playGoldRushSound";
    static constexpr const char* kGoldRushTextKey = "playGoldRushText";
    static constexpr const char* kReviveDelayKey = "revive wait";
    static constexpr const char* kReviveRewindKey = "revive run tile up";
    static constexpr const char* kBuildKey = "build the board";
    // A song's board is built a slice a frame while its banner slides in: so many notes made
    // into tiles, then so many tiles laid out and put in order, each slice about a millisecond
    // here. A catalogue song is built in a few frames, well inside the banner's slide; a clip
    // of 100,000 notes in about three seconds, without a frame that waits on all of it.
    static constexpr std::size_t kNotesPerFrame = 800;
    static constexpr std::size_t kLayoutsPerFrame = 3000;
    static constexpr std::size_t kOrderingPerFrame = 16384;  // elements of the coming-in sort
    static constexpr const char* kGoldRushTextName = "goldRushText";
    static constexpr const char* kFirstSongLineName = "firstSongLine";
    // After a revive: the line over the tile to tap, and the pulse on that tile.
    static constexpr const char* kGoOnLineName = "goOnLine";
    static constexpr const char* kGoOnPulseName = "goOnPulse";
    static constexpr float kGoOnPulseHalf = 0.5f;  // up, then down: a pulse a second
    // The lanes' keys at the bottom of the board ("keycap.1" .. "keycap.4" inside it): through
    // the first song, and in any other until the first lane key is pressed.
    static constexpr const char* kKeycapsName = "keycaps";
    static constexpr float kKeycapSide = 130.f;
    static constexpr float kKeycapLift = 110.f;  // the keycaps' middle above the board's bottom
    static constexpr float kKeycapsOverBanner = 375.f;  // raised so while the banner is up
    static constexpr int kFirstSongId = 0;  // every new player's first song
    static constexpr float kFirstSongLineFontSize = 46.f;
    static constexpr const char* kClapSound = "clap.mp3";
    static constexpr const char* kPauseButtonName = "pause.button";
    static constexpr const char* kCountInName = "pause.countIn";
    static constexpr float kCountInStep = 1.0f;  // each of 3, 2, 1
    static constexpr float kCountInFontSize = 400.f;
    static constexpr float kPauseButtonInset = 40.f;
    static constexpr float kPauseButtonDrop = 60.f;  // under the top of the safe area
    static constexpr float kMissShowSeconds = 1.0f;  // a wrong tap's frozen board before the offer
    static constexpr float kMissBlinkSeconds = 0.75f;  // the missed tile, rolled back into sight, blinks
    static constexpr float kMissStandSeconds = 0.5f;   // and then stands red before the offer
    static constexpr float kResultDelay = 2.0f;
    static constexpr float kGoldRushSoundAt = 4.0f;  // song seconds after the gold rush starts
    static constexpr float kGoldRushTextAt = 2.0f;
    static constexpr float kReviveDelay = 0.25f;
    static constexpr float kRewindTick = 0.01f;
    static constexpr float kRewindRate = 2.0f;
    static constexpr int kPopupZ = ZOrder::kModal;
    static constexpr float kBaseSpeed = TileBoard::kBaseSpeed;
    static constexpr float kDefaultGap = TileBoard::kDefaultGap;
    static constexpr float kHitLineRatio = TileBoard::kHitLineRatio;
    static constexpr float kRunInLead = 3.0001f;
    static constexpr float kRunInRate = 1.5f;
    static constexpr float kRunInTick = 0.01f;
    static constexpr float kGoldLead = 2.25f;
    static constexpr int kGoldTiles = TileBoard::kGoldTiles;
    static constexpr float kGoldGap = TileBoard::kGoldGap;
    static constexpr int kScorePopTag = 1009;
    static constexpr const char* kDefaultTitle = "Twinkle Twinkle Little Star";
    static constexpr const char* kDefaultSinger = "Traditional";

    static engine::Scene* createScene(const SongStart& start);
    static PlayScene* create(const SongStart& start);

    // The label of a practice run's speed on the board.
    static constexpr const char* kPracticeLabelName = "practice.speed";

    ~PlayScene() override;
    bool init() override;
    void initState1() override;
    void initState2() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void cleanup() override;
    void update(float dt) override;
    // Escape / back: pauses, or on the panel resumes.
    bool onBack() override;
    // Losing the focus pauses (the panel waits for the player's return).
    void onFocusLost() override;
    void onFocusGained() override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    // Where a press lands on the board: a touch where it is (`position`, board coordinates); a
    // lane key's touch on its lane's next tile (see LaneKeys.h), wherever the platform put it.
    engine::Vec2 pressPoint(int touchId, engine::Vec2 position) const;
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    // Builds the phase's tiles at once (the gold rush, a song without its banner) and starts it.
    void createTiles(bool start, bool goldRush);
    void onScore(PianoTile* tile, int points);
    void onFailed(PianoTile* tile);
    void finish();
    // Takes every tile of the phase off the board and empties the list (finish does it first).
    void clearTiles();
    void prefetchResultPictures();
    // The end of a phase: the song is followed by the gold rush, the gold rush by the result.
    void completeSong();
    void goldRush();
    // The speed factor for the star level reached, from the remote configuration.
    void updateTileSpeed();
    // The failure offer: revive (the board rewinds to the failed tile) or close (the result).
    void showRevivePopup();
    // Records the run in the profile and switches to the result screen (once).
    void gotoResult();

    // Pause: the song clock, the tiles, the accompaniment and the gold rush stop and the panel
    // opens; resuming closes it and counts in 3-2-1 (a second each) before the board moves on.
    bool canPause() const;
    void pauseSong();
    void resumeSong();
    // A new run of the song, charged as a replay (energy, a play); without energy, the shop.
    void restartSong();
    // Back to the main menu; nothing of the run is recorded (the play was counted at its start).
    void leaveSong();
    bool isPaused() const { return _run.isPaused(); }
    bool isCountingIn() const { return _run.isCountingIn(); }

    // Main tiles the melody of a clip yields under the building rules; a clip with fewer than
    // songs::kMinMainTiles has no star tiles to place and is not played.
    static int countMainTiles(const MidiFile& clip);
    static bool isPlayable(const MidiFile& clip) { return countMainTiles(clip) >= songs::kMinMainTiles; }

    // How the scene leaves when it has no run to end with a result: a clip that cannot make a song
    // (every run that was played ends on the result screen). Empty: back to the scene below it, or
    // to the first scene of the game when it is alone on the stack. Direct runs install their own.
    static void setLeaveHandler(std::function<void()> handler);

    // Runs of a clip from outside the catalogue (--clip) keep their results apart: the result
    // carries kClipSongId and no song's record, star total or best score changes.
    static constexpr int kClipSongId = SongStart::kOutsideClip;
    // The song start this scene plays.
    const SongStart& songStart() const { return _start; }

    // How the latest run went, for the run report.
    using RunSummary = RunRecord::Summary;
    static const RunSummary& lastRun();

    // The first song's line over its start tile, in the player's language, a sentence a line.
    static std::string firstSongLineText();

    // --- state, for the bot, the tests and the report ---------------------------------------------
    // The tiles of the phase on the board and the song clock they read.
    const TileBoard& getTileBoard() const { return _tileBoard; }
    const SongClock& getSongClock() const { return _tileBoard.clock(); }
    PianoTile* getExpectedTile() const { return _tileBoard.expectedTile(); }
    PianoTile* getStartTile() const { return _startTile; }
    PianoTile* getTailTile() const { return _tileBoard.tailTile(); }
    // Every main tile of the phase, in build order (the board holds them).
    const std::vector<PianoTile*>& getTiles() const { return _tileBoard.tiles(); }
    using HiddenNote = TileBoard::HiddenNote;
    // The phase's accompaniment notes in the order they sound (by time, the earlier track first).
    const std::vector<HiddenNote>& getHiddenNotes() const { return _tileBoard.hiddenNotes(); }
    // The live window: the tiles on the board, from the first unfinished to the last that has
    // come into play. Only these are updated and see touches.
    const std::vector<PianoTile*>& getLiveTiles() const { return _tileBoard.liveTiles(); }
    // Every tile of the phase in the order they come into play.
    const std::vector<PianoTile*>& getTilesByAppearance() const { return _tileBoard.byAppearance(); }
    engine::Node* getBoard() const { return _board; }
    Starbar* getStarbar() const { return _starbar; }
    ProgressBar* getProgressBar() const { return _progressBar; }
    engine::Label* getScoreLabel() const { return _scoreLabel; }
    const MidiFile* getClip() const { return _clip.get(); }
    const RunState& getRunState() const { return _run; }
    bool isWaitingForTap() const { return _run.isWaitingForTap(); }
    bool isStarted() const { return _run.isStarted(); }
    bool isScriptedMotion() const { return _run.isScriptedMotion(); }
    bool isRejected() const { return _isRejected; }
    bool isGoldRushDone() const { return _run.hasReachedGoldRush(); }
    bool isGoingToResult() const { return _run.isGoingToResult(); }
    float getSpeedFactor() const { return _speedFactor; }
    // 1 for a normal run, 0.5 or 0.75 for practice: every song-clock step is scaled by it.
    float getPracticeRate() const { return _practiceRate; }
    bool isPractice() const { return _practiceSpeed > 0; }
    // The song clock's rate over real time, before the speed factor: the practice speed, or the
    // encore round's speed (1 otherwise).
    float getSongRate() const { return _practiceRate * _encore.speed; }

    // --- encore -----------------------------------------------------------------------------------
    // A run begun from a song row's Encore: the song at each round's speed, a crown for each of
    // the first three rounds played to their end, then endless loops until a miss is declined.
    static constexpr const char* kEncoreBannerName = "encore.banner";  // the new speed, between rounds
    static constexpr const char* kEncoreHudName = "encore.hud";        // the crowns and the speed, on the board
    static constexpr float kEncoreLead = 1.0f;        // real seconds from a round's start to its first tile
    static constexpr float kEncoreBannerSeconds = 1.2f;
    bool isEncore() const { return _encore.on; }
    int getEncoreRound() const { return _encore.round; }  // 0 first
    int getCrowns() const { return _encore.crowns; }
    int getEndlessTiles() const;
    int getStarCount() const { return _starCount; }
    const std::string& getTitle() const { return _title; }
    const std::string& getSinger() const { return _singer; }

    PlayScene() = default;

private:
    // --- the song (PlayScene.cpp) ----------------------------------------------------------------
    void buildStage();
    // The banner slides in with the song's title while the board is built.
    void startBanner();
    // The board is built a slice a frame (buildSlice) while the banner slides in; finishTiles
    // makes the phase the board's and sets its clock for how the phase begins.
    void buildSlice();
    void finishTiles(bool start);
    // The banner is in and the board is wanted: the run-in starts now, or once it is built.
    void startBoard();
    void runIn(float dt);
    engine::Vec2 toBoard(engine::Touch* touch) const;
    void leave();
    // The flow's moves, none once the run is on its way out (what else a move does still happens).
    void moveTo(RunState::State state);
    // The run's numbers now, for its record; record() hands them on and shows the progress.
    RunRecord::Tally tally() const;
    void record();
    void endReplayRun(bool toResult);
    // Watching: no tile to play on the board, a stretch the watch goes through fast.
    bool isQuietStretch() const;

    // --- the pause panel (PlayScenePause.cpp) ------------------------------------------------------
    void addPauseButton();
    void endCountIn();
    // A watched run is left as it ends (true): nothing paid or spent.
    bool endWatching();

    // --- the miss and the revive (PlaySceneRevive.cpp) --------------------------------------------
    void startRevive();
    // Rolls the board back to the expected tile: to show a missed tile before the offer, or to
    // wait for a tap on it after a revive.
    void rewind(float dt);

    // --- what the board shows over the tiles (PlaySceneHud.cpp) ------------------------------------
    void buildBanner();
    // The first song teaches: a line over the start tile until the first tap.
    void showFirstSongLine();
    // A line of text on a dark backing just over the expected tile, named `name`, fading in.
    void showLineOverExpectedTile(const std::string& name, const std::string& text);
    void showGoOn();
    void hideGoOn();
    void showKeycaps();
    // A lane key was pressed: the keycaps go, unless this is the first song.
    void laneKeyPressed();
    void updateKeycaps();
    void announceStar();
    void showGoldRushText();
    void showReplayBanner();
    // The bar across the top follows the star bar's progress and the stars earned.
    void showProgress();

    // --- encore (PlaySceneEncore.cpp) --------------------------------------------------------------
    // From the song start or the watched replay; each round's end goes straight on.
    void takeEncoreRequest();
    void nextEncoreRound();
    void showEncoreBanner();
    void showEncoreHud();
    // The song's best encore raised to this run's (crowns and tiles), once a crown or the end comes.
    void recordEncore();

    RunState _run;
    RunRecord _record;
    bool _isStartWanted = false;  // the banner is in before the board is built
    engine::Node* _board = nullptr;
    std::unique_ptr<MidiFile> _clip;
    TileBoard _tileBoard;
    PianoTile* _startTile = nullptr;
    SongStart _start;
    std::string _title;
    std::string _singer;
    std::string _clipPath;  // the clip played, as the start named it
    float _speedFactor = 1.0f;
    int _practiceSpeed = 0;  // per cent; 0: not a practice run
    float _practiceRate = 1.0f;
    int _starCount = 0;
    engine::Label* _scoreLabel = nullptr;
    Starbar* _starbar = nullptr;
    ProgressBar* _progressBar = nullptr;

    bool _isBuilt = false;     // initState1 has run
    bool _isStageBuilt = false;
    engine::Node* _bannerContent = nullptr;  // child of the banner
    bool _isRejected = false;  // the clip cannot be played: the scene leaves on entry
    bool _keycapsStay = false;    // the first song keeps them to the end
    engine::Button* _pauseButton = nullptr;

    struct EncoreRun {
        bool on = false;
        int round = 0;        // the round being played, 0 first
        int crowns = 0;       // earned in this run
        int crownsBefore = 0; // the song's best before it: crowns above it pay
        int tilesBefore = 0;  // tiles played in the rounds already over
        int tilesBest = 0;    // the song's best endless score before it
        float speed = 1.0f;   // this round's rate of the song clock
    };
    EncoreRun _encore;
};
