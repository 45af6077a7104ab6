// One row of the music tab's song lists: number, name, singer and earned stars; for an unlocked
// song a play button, a favourite toggle, a practice toggle ("practice_<id>": off, 50 %, 75 %) and
// a preview of the song's opening notes; for a locked one an unlock with coins and an unlock with
// stars. A catalogue song with all three stars also has an Encore button ("encore_<id>") and
// the crowns of its best encore ("encore_crown00" .. "encore_crown02") over its stars.
//
// Preview. At most one preview plays in the whole game: the row whose preview button is
// `_currentPlayDemoButton`. Every row checks it in its per-frame update, so pressing another
// row's preview (or stopDemo()) stops the playing row at its next frame. A preview loads the
// song's clip when it starts, waits 2 s (its clock starts at -2) and then plays each track's
// notes at their own times until every track is done; the clip is freed when it stops.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "profile/Wallet.h"

namespace engine {
class Button;
class Ref;
}  // namespace engine

class MidiFile;
struct SongRecord;

class MusicMenuItem : public engine::Node {
public:
    using ClickCallback = std::function<void(engine::Ref*)>;
    using FavoriteCallback = std::function<void(int, bool)>;

    static constexpr float kRowHeight = 280.f;
    static constexpr float kDemoLeadIn = 2.0f;  // seconds between the press and the clip's time 0

    static engine::Button* _currentPlayDemoButton;

    static MusicMenuItem* create(const SongRecord* record);
    ~MusicMenuItem() override;

    using engine::Node::init;
    bool init(const SongRecord* record);

    void setPlayCallback(const ClickCallback& callback);
    void setOnFavoriteCallback(const FavoriteCallback& callback) { _favoriteCallback = callback; }
    void setPracticeCallback(const std::function<void(int)>& callback) { _practiceCallback = callback; }
    // The row's "best run" button (shown where a best run of the song is kept).
    void setWatchCallback(const std::function<void(int)>& callback) { _watchCallback = callback; }
    engine::Button* getWatchButton() const { return _watchButton; }
    // The row's Encore button (where the song has one): the song id to play an encore of.
    void setEncoreCallback(const std::function<void(int)>& callback) { _encoreCallback = callback; }
    engine::Button* getEncoreButton() const { return _encoreButton; }
    engine::Node* getCrown(int i) const { return i >= 0 && i < 3 ? _crowns[i] : nullptr; }
    // After this row bought the song (coins or stars): the other rows of it show it unlocked.
    void setOnUnlockCallback(const std::function<void(int)>& callback) { _unlockCallback = callback; }
    // 0 (off), 50 or 75: what the toggle shows.
    void setPracticeSpeed(int percent);
    engine::Button* getPracticeButton() const { return _practiceButton; }
    // The practice toggle of a row (shared with the rows of own songs), named "practice_<id>".
    static engine::Button* makePracticeButton(int songId, int percent);
    static void showPracticeSpeed(engine::Button* button, int percent);
    void onFavorite(int songId, bool favorite);
    void setFavorite(bool favorite);
    void setUnlock(bool unlocked);

    void unlock(engine::Ref* sender);
    void unlockStar(engine::Ref* sender);
    void onDemoClicked(engine::Ref* sender);
    static void stopDemo();

    void onEnterTransitionDidFinish() override;
    void update(float dt) override;

    // --- state, for tests ---------------------------------------------------------------------
    int getSongId() const { return _songId; }
    int getStarPrice() const { return _starPrice; }
    int getCoinPrice() const { return _coinPrice; }
    bool isDemoPlaying() const { return _isPlayingDemo; }
    float getDemoTime() const { return _demoTime; }
    engine::Button* getFavoriteButton() const { return _favoriteButton; }
    engine::Button* getDemoButton() const { return _demoButton; }
    engine::Button* getPlayButton() const { return _playButton; }
    engine::Button* getUnlockButton() const { return _unlockButton; }
    engine::Button* getUnlockStarButton() const { return _unlockStarButton; }
    bool isFavoriteShown() const { return _isFavoriteShown; }
    // Filled difficulty marks shown on the row (0: none shown).
    int getDifficultyMarks() const { return _difficultyMarks; }
    static constexpr int kMaxDifficulty = 5;

    // The coin price of the song at a place of the level list: the remote-configuration integer
    // "unlock_price1" for place 1, "unlock_price2" for place 2, "unlock_price3" for every other.
    static int coinPriceFor(int place, int catalogueFallback);

private:
    // Buys the song with `currency` at `price` (a song bought already on another row just shows
    // unlocked); `cannotPay` says what the player is offered when the balance is short.
    void buy(Wallet::Currency currency, int price, const std::function<void()>& cannotPay);
    void addEncore(engine::Node* root, float rowWidth);
    void addDifficultyMarks(engine::Node* parent, int difficulty, engine::Vec2 bottomCentre);
    void toggleFavorite(engine::Ref* sender);
    void startDemo();
    void stopPlayingDemo();

    int _songId = 0;
    int _difficultyMarks = 0;
    const SongRecord* _record = nullptr;
    int _starPrice = 0;
    int _coinPrice = 0;
    bool _isPlayingDemo = false;
    float _demoTime = -kDemoLeadIn;
    std::unique_ptr<MidiFile> _demoClip;
    std::vector<int> _demoNextNotes;
    engine::Button* _favoriteButton = nullptr;
    engine::Button* _demoButton = nullptr;
    engine::Button* _playButton = nullptr;
    engine::Button* _unlockButton = nullptr;
    engine::Button* _unlockStarButton = nullptr;
    engine::Button* _practiceButton = nullptr;
    engine::Button* _watchButton = nullptr;
    engine::Button* _encoreButton = nullptr;
    engine::Node* _crowns[3] = {nullptr, nullptr, nullptr};
    std::function<void(int)> _encoreCallback;
    FavoriteCallback _favoriteCallback;
    std::function<void(int)> _watchCallback;
    std::function<void(int)> _practiceCallback;
    std::function<void(int)> _unlockCallback;

    engine::Node* _stars[3] = {nullptr, nullptr, nullptr};
    bool _isFavoriteShown = false;
};
