#include "menus/MusicMenuItem.h"

#include <algorithm>
#include <cstdio>

#include "app/BaseScene.h"
#include "app/ScreenUtils.h"
#include "app/TexturePacker.h"
#include "app/ZOrder.h"
#include "audio/SoundManager.h"
#include "engine/core/director.h"
#include "engine/render/label.h"
#include "engine/render/layer_color.h"
#include "engine/render/scale9_sprite.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "localization/Localization.h"
#include "menus/MenuTab.h"
#include "popups/MenuServices.h"
#include "popups/MenuWidgets.h"
#include "profile/Encore.h"
#include "profile/ReplayFiles.h"
#include "profile/SongProfile.h"
#include "profile/UserProfile.h"
#include "profile/Wallet.h"
#include "songs/MidiFile.h"
#include "songs/MidiNote.h"
#include "songs/MidiTrack.h"
#include "songs/SongRecord.h"

using engine::Rect;
using engine::Size;
using engine::Vec2;
using UI = TexturePacker::Sprite_ui;

engine::Button* MusicMenuItem::_currentPlayDemoButton = nullptr;

namespace {

constexpr const char* kFavoriteSound = "favo.mp3";
constexpr const char* kUnlockSound = "reward_4.mp3";
constexpr int kPopupZ = ZOrder::kFront;
const Rect kRowCaps(40, 40, 20, 20);
const Rect kSongButtonCaps(45, 45, 10, 0);
const Size kEncoreButtonSize(230, 66);
constexpr float kCrownScale = 0.38f;  // the crown frame over a small star
const Size kSongButtonSize(300, 87);

std::string priceTitle(int price) {
    char text[32];
    std::snprintf(text, sizeof text, "    x %d", price);
    return text;
}

engine::Button* makeSongButton(const std::string& title) {
    engine::Button* b = MenuWidgets::makeButton(UI::play_song_normal, UI::play_song_highlight);
    MenuWidgets::sliceButton(b, kSongButtonCaps, kSongButtonSize);
    MenuWidgets::setTitle(b, title, 50);
    b->setAnchorPoint(Vec2(1, 0));
    return b;
}

// An unlock button: the play button's look with "    x price" on the left and the currency icon
// where the spaces leave room for it.
engine::Button* makePriceButton(int price, const std::string& icon, float iconOffset) {
    engine::Button* b = makeSongButton(priceTitle(price));
    b->setTitleAlignment(engine::TextHAlignment::LEFT, engine::TextVAlignment::CENTER);
    if (engine::Sprite* s = engine::Sprite::createWithSpriteFrameName(icon)) {
        const Size& size = b->getContentSize();
        s->setPosition(size.width / 2 - iconOffset, size.height / 2);
        b->addChild(s);
    }
    return b;
}

BaseScene* runningBaseScene() {
    return dynamic_cast<BaseScene*>(engine::Director::getInstance()->getRunningScene());
}

void clickFeedback() {
    if (BaseScene* scene = runningBaseScene()) scene->playSoundButtonClicked();
}

void playEffect(const char* path) { SoundManager::getInstance()->play2d(path, false, 1.0f, -1.0f); }

}  // namespace

MusicMenuItem* MusicMenuItem::create(const SongRecord* record) { return engine::createRef<MusicMenuItem>(record); }

MusicMenuItem::~MusicMenuItem() {
    // A row that goes while its preview is the current one must not leave a dangling button.
    if (_demoButton && _currentPlayDemoButton == _demoButton) _currentPlayDemoButton = nullptr;
}

int MusicMenuItem::coinPriceFor(int place, int catalogueFallback) {
    // Prices belong to places in the list, not to songs: a song that moves takes its new place's.
    const char* key = place == 1 ? "unlock_price1" : place == 2 ? "unlock_price2" : "unlock_price3";
    return MenuServices::remoteInt(key, catalogueFallback);
}

// Five rising bars at the foot of the row's coloured band, as many lit as the song's difficulty;
// none for a catalogue that gives no difficulty.
void MusicMenuItem::addDifficultyMarks(engine::Node* parent, int difficulty, engine::Vec2 bottomCentre) {
    _difficultyMarks = std::clamp(difficulty, 0, kMaxDifficulty);
    if (_difficultyMarks == 0 || !parent) return;
    constexpr float kBarWidth = 14.f, kBarGap = 7.f, kLowest = 12.f, kStep = 7.f;
    engine::Node* marks = engine::Node::create();
    marks->setName("difficulty");
    marks->setContentSize(Size(kMaxDifficulty * (kBarWidth + kBarGap) - kBarGap, kLowest + kStep * (kMaxDifficulty - 1)));
    marks->setAnchorPoint(Vec2(0.5f, 0));
    marks->setPosition(bottomCentre);
    for (int i = 0; i < kMaxDifficulty; ++i) {
        const engine::Color4B colour =
            i < _difficultyMarks ? engine::Color4B(255, 196, 50, 255) : engine::Color4B(255, 255, 255, 80);
        if (engine::LayerColor* bar = engine::LayerColor::create(colour, kBarWidth, kLowest + kStep * i)) {
            bar->setAnchorPoint(Vec2(0, 0));
            bar->setPosition(i * (kBarWidth + kBarGap), 0);
            marks->addChild(bar);
        }
    }
    parent->addChild(marks);
}

bool MusicMenuItem::init(const SongRecord* record) {
    if (!engine::Node::init() || !record) return false;
    _record = record;
    _songId = record->id;
    _starPrice = record->starPrice;
    _coinPrice = coinPriceFor(record->place, record->coinPrice);

    UserProfile* profile = UserProfile::getInstance();
    const float W = static_cast<engine::Size>(ScreenUtils::visibleSize).width;
    const Size rowSize(W - 40, kRowHeight);
    setContentSize(rowSize);

    engine::Node* root = createRowBackground(rowSize);
    root->setName("item");
    root->setAnchorPoint(Vec2(0, 0));
    root->setPosition(Vec2(0, 0));

    engine::Scale9Sprite* band = MenuWidgets::makeSliced(UI::item_music, Rect(0, 50, 155, 5), Size(155, kRowHeight));
    if (band) {
        band->setAnchorPoint(Vec2(0, 0));
        band->setPosition(Vec2(0, 0));
        root->addChild(band);
    }

    const int earned = profile->getStar(_songId);
    const bool encore = Encore::isOffered(_songId, earned);
    if (engine::Label* name = MenuWidgets::makeLabel(record->title, 50, engine::Color3B{0, 25, 51})) {
        name->setAnchorPoint(Vec2(0, 1));
        name->setPosition(200, 250);
        // The Encore button takes the row's top right: a long title shrinks to leave it room.
        const float room = W - 40 - 200 - kEncoreButtonSize.width - 60;
        if (encore && name->getContentSize().width > room) name->setScale(room / name->getContentSize().width);
        root->addChild(name);
    }
    if (engine::Label* singer = MenuWidgets::makeLabel(record->singer, 40, engine::Color3B{100, 100, 100})) {
        singer->setAnchorPoint(Vec2(0, 1));
        singer->setPosition(200, 180);
        root->addChild(singer);
    }

    if (band) {
        if (engine::Sprite* caption = engine::Sprite::createWithSpriteFrameName(UI::level_caption)) {
            caption->setAnchorPoint(Vec2(0, 1));
            caption->setPosition(0, band->getContentSize().height);
            char number[16];
            std::snprintf(number, sizeof number, "%d", record->place + 1);
            if (engine::Label* n = MenuWidgets::makeLabel(number, 40, engine::Color3B::WHITE)) {
                n->setAnchorPoint(Vec2(0.5f, 0.5f));
                n->setPosition(caption->getContentSize().width / 2, caption->getContentSize().height / 2);
                caption->addChild(n);
            }
            band->addChild(caption);
        }
    }
    addDifficultyMarks(band ? band : root, record->difficulty, Vec2(band ? 77.5f : 100.f, 16));

    for (int i = 0; i < 3; ++i) {
        engine::Sprite* star =
            engine::Sprite::createWithSpriteFrameName(i < earned ? UI::star_small_active : UI::star_small_inactive);
        if (!star) star = engine::Sprite::create();
        char name[16];
        std::snprintf(name, sizeof name, "crown%02d", i);
        star->setName(name);
        star->setAnchorPoint(Vec2(0, 0));
        star->setPosition(200 + 75.f * i, 35);
        root->addChild(star);
        _stars[i] = star;
    }

    _playButton = makeSongButton(Localization::getString("top.playnow"));
    _playButton->setName(record->title);
    _playButton->setPosition(W - 60, 20);
    _playButton->setTag(_songId);
    MenuWidgets::addTapHandle(_playButton, "play_" + std::to_string(_songId));
    root->addChild(_playButton);

    _unlockStarButton = makePriceButton(_starPrice, UI::star_small_active, 65);
    _unlockStarButton->setName("unlock_star_" + std::to_string(_songId));
    _unlockStarButton->setPosition(W - 390, 20);
    _unlockStarButton->addClickEventListener([this](engine::Ref* s) { unlockStar(s); });
    root->addChild(_unlockStarButton);

    _unlockButton = makePriceButton(_coinPrice, UI::note_icon, 60);
    _unlockButton->setName("unlock_coin_" + std::to_string(_songId));
    _unlockButton->setPosition(W - 60, 20);
    _unlockButton->addClickEventListener([this](engine::Ref* s) { unlock(s); });
    root->addChild(_unlockButton);

    _favoriteButton = MenuWidgets::makeButton(UI::button_favorite, UI::button_favorite);
    _favoriteButton->setName("favorite_" + std::to_string(_songId));
    _favoriteButton->setAnchorPoint(Vec2(1, 0));
    _favoriteButton->setPosition(W - 390, 35);
    _favoriteButton->setTag(1);
    _favoriteButton->addClickEventListener([this](engine::Ref* s) { toggleFavorite(s); });
    root->addChild(_favoriteButton);
    setFavorite(profile->isFavorite(_songId));

    _demoButton = MenuWidgets::makeButton(UI::headphone, UI::headphone);
    _demoButton->setColor(engine::Color3B::GRAY);
    _demoButton->setName(record->title);
    _demoButton->setAnchorPoint(Vec2(1, 0));
    _demoButton->setPosition(W - 540, 35);
    _demoButton->addClickEventListener([this](engine::Ref* s) { onDemoClicked(s); });
    MenuWidgets::addTapHandle(_demoButton, "demo_" + std::to_string(_songId));
    root->addChild(_demoButton);

    _practiceButton = makePracticeButton(_songId, 0);
    // Above the play button, left of the difficulty mark.
    _practiceButton->setPosition(W - 140, 109);
    _practiceButton->addClickEventListener([this](engine::Ref*) {
        clickFeedback();
        if (_practiceCallback) {
            std::function<void(int)> callback = _practiceCallback;
            callback(_songId);
        }
    });
    root->addChild(_practiceButton);

    if (encore) addEncore(root, W);

    // The best run kept of the song, to watch again; only where one is kept.
    if (ReplayFiles::hasBest(_songId)) {
        _watchButton = MenuWidgets::makeButton(UI::common_button, UI::common_button_highlight);
        MenuWidgets::sliceButton(_watchButton, kRowCaps, Size(200, 56));
        _watchButton->setName("watch_" + std::to_string(_songId));
        _watchButton->setAnchorPoint(Vec2(1, 0));
        _watchButton->setPosition(W - 400, 125);  // clear of the heart below it
        for (engine::Scale9Sprite* picture : {_watchButton->getRendererNormal(), _watchButton->getRendererClicked()})
            if (picture) picture->setColor(engine::Color3B{84, 110, 122});
        MenuWidgets::setTitle(_watchButton, Localization::getString("song.watchbest"), 32);
        _watchButton->addClickEventListener([this](engine::Ref*) {
            clickFeedback();
            if (_watchCallback) {
                std::function<void(int)> callback = _watchCallback;
                callback(_songId);
            }
        });
        root->addChild(_watchButton);
    }

    addChild(root);
    setUnlock(profile->isUnlocked(_songId));
    return true;
}

void MusicMenuItem::addEncore(engine::Node* root, float W) {
    // The song's best encore over its stars: a crown for each round played to its end.
    const SongProfile* song = UserProfile::getInstance()->getSongProfileById(_songId);
    for (int i = 0; i < Encore::kCrowns; ++i) {
        engine::Sprite* crown =
            engine::Sprite::createWithSpriteFrameName(i < song->crowns ? UI::crown_active : UI::crown_inactive);
        if (!crown) break;
        char name[24];
        std::snprintf(name, sizeof name, "encore_crown%02d", i);
        crown->setName(name);
        // Each crown sits on its star, clear of the singer's line.
        crown->setScale(kCrownScale);
        crown->setAnchorPoint(Vec2(0.5f, 0));
        const engine::Node* star = _stars[i];
        const float middle = star ? star->getPositionX() + star->getContentSize().width / 2 : 230 + 75.f * i;
        crown->setPosition(middle, star ? star->getPositionY() + star->getContentSize().height - 12 : 82);
        root->addChild(crown, 1);
        _crowns[i] = crown;
    }
    _encoreButton = MenuWidgets::makeButton(UI::common_button, UI::common_button_highlight);
    MenuWidgets::sliceButton(_encoreButton, kRowCaps, kEncoreButtonSize);
    MenuWidgets::setTitle(_encoreButton, Localization::getString("encore.button"), 40);
    // Gold, as the crowns it plays for.
    for (engine::Scale9Sprite* picture : {_encoreButton->getRendererNormal(), _encoreButton->getRendererClicked()})
        if (picture) picture->setColor(engine::Color3B{242, 163, 33});
    _encoreButton->setName("encore_" + std::to_string(_songId));
    _encoreButton->setAnchorPoint(Vec2(1, 1));
    _encoreButton->setPosition(W - 60, kRowHeight - 14);
    _encoreButton->setTag(_songId);
    _encoreButton->addClickEventListener([this](engine::Ref*) {
        if (_encoreCallback) {
            std::function<void(int)> callback = _encoreCallback;
            callback(_songId);
        }
    });
    root->addChild(_encoreButton);
}

void MusicMenuItem::setPlayCallback(const ClickCallback& callback) {
    if (_playButton) _playButton->addClickEventListener(callback);
}

void MusicMenuItem::onFavorite(int songId, bool favorite) {
    if (songId == _songId) setFavorite(favorite);
}

void MusicMenuItem::setFavorite(bool favorite) {
    _isFavoriteShown = favorite;
    if (!_favoriteButton) return;
    const std::string& frame = favorite ? UI::button_favorite : UI::button_unfavorite;
    _favoriteButton->loadTextureNormal(frame, engine::TextureResType::PLIST);
    _favoriteButton->loadTexturePressed(frame, engine::TextureResType::PLIST);
}

engine::Button* MusicMenuItem::makePracticeButton(int songId, int percent) {
    engine::Button* b = MenuWidgets::makeButton(UI::common_button, UI::common_button_highlight);
    MenuWidgets::sliceButton(b, kRowCaps, Size(250, 62));
    b->setName("practice_" + std::to_string(songId));
    b->setAnchorPoint(Vec2(1, 0));
    showPracticeSpeed(b, percent);
    return b;
}

void MusicMenuItem::showPracticeSpeed(engine::Button* b, int percent) {
    if (!b) return;
    // Off: a quiet grey; on: the speed, lit.
    const engine::Color3B face = percent > 0 ? engine::Color3B{255, 127, 0} : engine::Color3B{170, 170, 170};
    for (engine::Scale9Sprite* picture : {b->getRendererNormal(), b->getRendererClicked()})
        if (picture) picture->setColor(face);
    MenuWidgets::setTitle(b,
                          percent > 0 ? Localization::getStringFmt("practice.on", percent)
                                      : Localization::getString("practice.label"),
                          32);
}

void MusicMenuItem::setPracticeSpeed(int percent) { showPracticeSpeed(_practiceButton, percent); }

void MusicMenuItem::setUnlock(bool unlocked) {
    if (_practiceButton) _practiceButton->setVisible(unlocked);
    if (_watchButton) _watchButton->setVisible(unlocked);
    if (_encoreButton) _encoreButton->setVisible(unlocked);
    for (engine::Node* crown : _crowns)
        if (crown) crown->setVisible(unlocked);
    for (engine::Node* n : {static_cast<engine::Node*>(_playButton), static_cast<engine::Node*>(_demoButton),
                            static_cast<engine::Node*>(_favoriteButton), _stars[0], _stars[1], _stars[2]}) {
        if (n) n->setVisible(unlocked);
    }
    if (_unlockButton) _unlockButton->setVisible(!unlocked);
    if (_unlockStarButton) _unlockStarButton->setVisible(!unlocked);
}

void MusicMenuItem::toggleFavorite(engine::Ref*) {
    playEffect(kFavoriteSound);
    UserProfile* profile = UserProfile::getInstance();
    const bool favorite = !profile->isFavorite(_songId);
    profile->setFavorite(_songId, favorite);
    setFavorite(favorite);
    // The callback may rebuild the favourites list and so destroy this very row: nothing of the
    // row is touched after it.
    if (_favoriteCallback) {
        FavoriteCallback callback = _favoriteCallback;
        callback(_songId, favorite);
    }
}

void MusicMenuItem::unlock(engine::Ref*) {
    buy(Wallet::Currency::Coins, _coinPrice,
        [] { MenuServices::openShop(engine::Director::getInstance()->getRunningScene(), 1, kPopupZ); });
}

void MusicMenuItem::unlockStar(engine::Ref*) {
    buy(Wallet::Currency::Stars, _starPrice, [] {
        MenuServices::showMessage(engine::Director::getInstance()->getRunningScene(),
                                  Localization::getString("popup.not_enough.star"), nullptr, kPopupZ);
    });
}

void MusicMenuItem::buy(Wallet::Currency currency, int price, const std::function<void()>& cannotPay) {
    const Wallet::Unlock paid = Wallet::unlock(_songId, currency, price);
    // Another row of the song (in another list) may have unlocked it already: it is not bought twice.
    if (paid == Wallet::Unlock::AlreadyUnlocked) {
        setUnlock(true);
        return;
    }
    if (paid == Wallet::Unlock::CannotPay) {
        cannotPay();
        return;
    }
    playEffect(kUnlockSound);
    setUnlock(true);
    if (_unlockCallback) {
        std::function<void(int)> callback = _unlockCallback;
        callback(_songId);
    }
}

void MusicMenuItem::onDemoClicked(engine::Ref*) {
    clickFeedback();
    _currentPlayDemoButton = _currentPlayDemoButton == _demoButton ? nullptr : _demoButton;
}

void MusicMenuItem::stopDemo() { _currentPlayDemoButton = nullptr; }

void MusicMenuItem::onEnterTransitionDidFinish() {
    engine::Node::onEnterTransitionDidFinish();
    scheduleUpdate();
}

void MusicMenuItem::startDemo() {
    _demoTime = -kDemoLeadIn;
    _isPlayingDemo = true;
    if (_demoButton) _demoButton->setColor(engine::Color3B::BLACK);
    _demoClip = std::make_unique<MidiFile>();
    if (_record) _demoClip->load(_record->getMidiPath());
    // Decoded during the lead-in, before the first note is due.
    SoundManager::getInstance()->prepareNotes(_demoClip->noteSounds());
    _demoNextNotes.assign(static_cast<std::size_t>(_demoClip->getTrackCount()), 0);
}

void MusicMenuItem::stopPlayingDemo() {
    _isPlayingDemo = false;
    if (_demoButton) _demoButton->setColor(engine::Color3B::GRAY);
    _demoClip.reset();
    _demoNextNotes.clear();
}

void MusicMenuItem::update(float dt) {
    if (!_demoButton || _currentPlayDemoButton != _demoButton) {
        if (_isPlayingDemo) stopPlayingDemo();
        return;
    }
    if (!_isPlayingDemo) startDemo();

    _demoTime += dt;
    bool finished = true;
    for (int t = 0; t < _demoClip->getTrackCount(); ++t) {
        const MidiTrack* track = _demoClip->getTrack(t);
        int next = _demoNextNotes[static_cast<std::size_t>(t)];
        const int count = track ? track->getNoteCount() : 0;
        while (next < count) {
            const MidiNote* note = track->getNote(next);
            if (note->getSecond() > _demoTime) break;
            SoundManager::getInstance()->play2d(note->getSoundPath(), false, note->getVelocity(), -1.0f);
            ++next;
        }
        _demoNextNotes[static_cast<std::size_t>(t)] = next;
        if (next < count) finished = false;
    }
    // The last note has sounded (or the clip had none): the next update stops the row.
    if (finished) _currentPlayDemoButton = nullptr;
}
