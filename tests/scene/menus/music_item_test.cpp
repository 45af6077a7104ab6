// Song rows: their prices, the two unlocks, earned stars, and the one-at-a-time preview.
#include <memory>

#include "engine/core/scene.h"
#include "engine/render/label.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "popups/PopupMessageUI.h"
#include "popups/ShopView.h"
#include "menus_fixture.h"
#include "songs/MidiFile.h"
#include "songs/MidiTrack.h"
#include "songs/SongList.h"

namespace menus_test {
namespace {

using engine::Vec2;

// Rows of a few catalogue songs on a plain scene, entered, so their per-frame updates run.
class SongRow : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        songs_ = std::make_unique<SongList>();
        ASSERT_GE(songs_->songCount(), 4);
    }
    void TearDown() override {
        director()->end();
        songs_.reset();
        MenuTest::TearDown();
    }
    // Rows for the ids, stacked from the bottom of the screen, on a new running scene.
    std::vector<MusicMenuItem*> show(std::vector<int> ids) {
        scene_ = engine::Scene::create();
        std::vector<MusicMenuItem*> rows;
        float y = 100.f;
        for (int id : ids) {
            MusicMenuItem* row = MusicMenuItem::create(songs_->getSongById(id));
            EXPECT_NE(row, nullptr);
            row->setPosition(20.f, y);
            y += 300.f;
            scene_->addChild(row);
            rows.push_back(row);
        }
        director()->runWithScene(scene_);
        frames(1);
        return rows;
    }
    std::string priceText(engine::Button* b) { return b->getTitleText(); }

    std::unique_ptr<SongList> songs_;
    engine::Scene* scene_ = nullptr;
};

// Prices go with the place in the level list, so a song moved by difficulty costs its new place's.
TEST_F(SongRow, CoinPricesComeFromRemoteConfiguration) {
    struct Case {
        int place;
        int byDefault;
        int fetched;  // with "unlock_price1..3" fetched as 5, 6 and 7
    } cases[] = {{0, 89, 7}, {1, 19, 5}, {2, 49, 6}, {3, 89, 7}, {20, 89, 7}};
    const auto& songs = songs_->getSongs();
    ASSERT_NE(songs[2]->id, 2) << "the case of a moved song needs one at place 2 that was not added second";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        MusicMenuItem* row = MusicMenuItem::create(songs[c.place].get());
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->getCoinPrice(), c.byDefault);
        EXPECT_EQ(row->getUnlockButton()->getTitleText(), "    x " + std::to_string(c.byDefault));
        EXPECT_EQ(row->getStarPrice(), songs[c.place]->starPrice);
    }

    fake_->serverValues["unlock_price1"] = sdk::Variant::integer(5);
    fake_->serverValues["unlock_price2"] = sdk::Variant::integer(6);
    fake_->serverValues["unlock_price3"] = sdk::Variant::integer(7);
    firebase::Firebase::remoteConfig()->fetch();
    director()->runWithScene(engine::Scene::create());
    frames(3);
    ASSERT_TRUE(firebase::Firebase::remoteConfig()->isFetched());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        MusicMenuItem* row = MusicMenuItem::create(songs[c.place].get());
        EXPECT_EQ(row->getCoinPrice(), c.fetched);
    }
}

// Every packaged song shows one to five difficulty marks, from the catalogue; a catalogue
// without them shows none.
TEST_F(SongRow, DifficultyMarksComeFromTheCatalogue) {
    for (const auto& song : songs_->getSongs()) {
        SCOPED_TRACE(song->title);
        MusicMenuItem* row = MusicMenuItem::create(song.get());
        ASSERT_NE(row, nullptr);
        EXPECT_GE(row->getDifficultyMarks(), 1);
        EXPECT_EQ(row->getDifficultyMarks(), song->difficulty);
    }
    SongRecord plain = *songs_->getSongs().front();
    plain.difficulty = 0;
    MusicMenuItem* row = MusicMenuItem::create(&plain);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getDifficultyMarks(), 0);
}

TEST_F(SongRow, UnlockSpendsExactlyThePriceOrLeavesTheProfileAlone) {
    struct Case {
        const char* name;
        bool withStars;
        int balance;  // coins or stars held, against the price of the song at place 1
        bool unlocks;
    } cases[] = {
        {"coins: exactly the price", false, 19, true},
        {"coins: one short opens the coin shop", false, 18, false},
        {"stars: exactly the price", true, -1, true},
        {"stars: one short shows the message", true, -2, false},
    };
    // The song at place 1 of the level list (songs_ is in catalogue order), whatever its id.
    const int id = songs_->getSongs()[1]->id;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserProfile::destroyInstance();
        profile()->initValue();
        MenuServices::resetRecord();
        MusicMenuItem* row = show({id})[0];
        const int starPrice = row->getStarPrice();
        ASSERT_GT(starPrice, 0);
        // Negative balances in the table are relative to the star price (-1: exactly it).
        const int balance = c.balance >= 0 ? c.balance : starPrice + 1 + c.balance;
        if (c.withStars) profile()->addStar(balance);
        else profile()->addCoin(balance);
        EXPECT_TRUE(row->getUnlockButton()->isVisible());
        EXPECT_TRUE(row->getUnlockStarButton()->isVisible());
        EXPECT_FALSE(row->getPlayButton()->isVisible());

        tap(c.withStars ? row->getUnlockStarButton() : row->getUnlockButton());
        EXPECT_EQ(profile()->isUnlocked(id), c.unlocks);
        EXPECT_EQ(c.withStars ? profile()->getStar() : profile()->getCoin(), c.unlocks ? 0 : balance);
        EXPECT_EQ(row->getPlayButton()->isVisible(), c.unlocks);
        EXPECT_EQ(row->getDemoButton()->isVisible(), c.unlocks);
        EXPECT_EQ(row->getFavoriteButton()->isVisible(), c.unlocks);
        EXPECT_EQ(row->getUnlockButton()->isVisible(), !c.unlocks);
        if (!c.unlocks && c.withStars) {
            EXPECT_EQ(MenuServices::record().lastMessage, Localization::getString("popup.not_enough.star"));
            bool popupShown = false;
            for (engine::Node* n : scene_->getChildren()) {
                popupShown |= dynamic_cast<PopupMessageUI*>(n) != nullptr && n->getLocalZOrder() == 9999;
            }
            EXPECT_TRUE(popupShown);
        }
        EXPECT_EQ(MenuServices::record().lastShopCategory, !c.unlocks && !c.withStars ? 1 : -1);
        int shops = 0;
        for (engine::Node* n : scene_->getChildren()) {
            shops += dynamic_cast<ShopView*>(n) != nullptr && n->getLocalZOrder() == 9999;
        }
        EXPECT_EQ(shops, !c.unlocks && !c.withStars ? 1 : 0);
        director()->end();
    }
}

// The same song has a row in the level list and one on its singer's page; unlocking it in one
// leaves the other looking locked, and pressing that one must not charge a second time.
TEST_F(SongRow, ASongUnlockedInAnotherRowIsNotBoughtTwice) {
    struct Case {
        const char* name;
        bool withStars;
    } cases[] = {{"coins", false}, {"stars", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserProfile::destroyInstance();
        profile()->initValue();
        std::vector<MusicMenuItem*> rows = show({1, 1});
        profile()->addCoin(100);
        profile()->addStar(100);
        auto press = [&](MusicMenuItem* row) { tap(c.withStars ? row->getUnlockStarButton() : row->getUnlockButton()); };
        press(rows[0]);
        ASSERT_TRUE(profile()->isUnlocked(1));
        const int coins = profile()->getCoin(), stars = profile()->getStar();
        EXPECT_TRUE(rows[1]->getUnlockButton()->isVisible());
        press(rows[1]);
        EXPECT_EQ(profile()->getCoin(), coins);
        EXPECT_EQ(profile()->getStar(), stars);
        EXPECT_TRUE(rows[1]->getPlayButton()->isVisible());
        EXPECT_FALSE(rows[1]->getUnlockButton()->isVisible());
        director()->end();
    }
}

TEST_F(SongRow, EarnedStarsShowOnUnlockedRowsOnly) {
    profile()->unlock(2);
    profile()->setStar(2, 2);
    std::vector<MusicMenuItem*> rows = show({2, 3});
    auto stars = [](MusicMenuItem* row) {
        std::string s;
        for (int i = 0; i < 3; ++i) {
            engine::Node* star = row->getChildByName("item")->getChildByName("crown0" + std::to_string(i));
            if (!star || !star->isVisible()) {
                s += '-';
                continue;
            }
            auto* sprite = dynamic_cast<engine::Sprite*>(star);
            const engine::SpriteFrame* active =
                engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(TexturePacker::Sprite_ui::star_small_active);
            s += sprite->getSpriteFrame().getRect() == active->getRect() ? '*' : 'o';
        }
        return s;
    };
    EXPECT_EQ(stars(rows[0]), "**o");
    EXPECT_EQ(stars(rows[1]), "---");  // locked
}

// The Encore button and the crowns come with all three stars, on rows the player may play, and
// show the song's best encore.
TEST_F(SongRow, EncoreOnlyOnThreeStarRowsItsCrownsTheBestEncore) {
    struct Case {
        const char* name;
        int id;
        bool unlocked;
        int stars;
        int crowns;
        const char* shown;  // one mark per crown: '#' lit, 'o' not lit, '-' none; "" no Encore
    } cases[] = {
        {"three stars, two crowns", 2, true, 3, 2, "##o"},
        {"three stars, none yet", 3, true, 3, 0, "ooo"},
        {"two stars", 1, true, 2, 0, ""},
        {"locked", 4, false, 3, 1, "---"},
    };
    for (const Case& c : cases) {
        if (c.unlocked) profile()->unlock(c.id);
        profile()->setStar(c.id, c.stars);
        profile()->raiseEncoreRecord(c.id, c.crowns, 10 * c.crowns);
    }
    std::vector<int> ids;
    for (const Case& c : cases) ids.push_back(c.id);
    std::vector<MusicMenuItem*> rows = show(ids);
    const engine::SpriteFrame* lit =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(TexturePacker::Sprite_ui::crown_active);
    ASSERT_NE(lit, nullptr);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        engine::Button* encore = rows[i]->getEncoreButton();
        if (!*c.shown) {
            EXPECT_EQ(encore, nullptr);
            EXPECT_EQ(rows[i]->getCrown(0), nullptr);
            continue;
        }
        ASSERT_NE(encore, nullptr);
        EXPECT_EQ(encore->getName(), "encore_" + std::to_string(c.id));
        EXPECT_EQ(encore->isVisible(), c.unlocked);
        std::string marks;
        for (int k = 0; k < 3; ++k) {
            auto* crown = dynamic_cast<engine::Sprite*>(rows[i]->getCrown(k));
            if (!crown || !crown->isVisible()) marks += '-';
            else marks += crown->getSpriteFrame().getRect() == lit->getRect() ? '#' : 'o';
        }
        EXPECT_EQ(marks, c.shown);
    }
    int asked = -1;
    rows[0]->setEncoreCallback([&asked](int id) { asked = id; });
    tap(rows[0]->getEncoreButton());
    EXPECT_EQ(asked, 2);
}

TEST_F(SongRow, OnePreviewAtATimeFirstNotesTwoSecondsAfterThePress) {
    profile()->unlock(1);
    std::vector<MusicMenuItem*> rows = show({0, 1});
    MusicMenuItem* a = rows[0];
    MusicMenuItem* b = rows[1];
    // The first note of song 0's clip, in clip time.
    MidiFile clip(songs_->getSongById(0)->getMidiPath());
    ASSERT_GT(clip.getTrackCount(), 0);
    float first = 1e9f;
    for (int t = 0; t < clip.getTrackCount(); ++t) {
        if (clip.getTrack(t)->getNoteCount() > 0) first = std::min(first, clip.getTrack(t)->getNote(0)->getSecond());
    }
    ASSERT_LT(first, 1.0f);
    SoundManager* sounds = SoundManager::getInstance();

    tap(a->getDemoButton());  // down, up: the up frame starts the preview
    EXPECT_TRUE(a->isDemoPlaying());
    EXPECT_EQ(a->getDemoButton()->getColor(), engine::Color3B::BLACK);
    const int silentFrames = static_cast<int>((2.0f + first) * 60.f) - 2;
    frames(silentFrames);
    EXPECT_EQ(sounds->getNotesPlayed(), 0);
    frames(3);
    EXPECT_GT(sounds->getNotesPlayed(), 0);

    // B's press stops A at the next frame and starts B.
    tap(b->getDemoButton());
    EXPECT_FALSE(a->isDemoPlaying());
    EXPECT_EQ(a->getDemoButton()->getColor(), engine::Color3B::GRAY);
    EXPECT_TRUE(b->isDemoPlaying());
    EXPECT_LT(b->getDemoTime(), -1.9f);
    // A second press of B stops it.
    tap(b->getDemoButton());
    EXPECT_FALSE(b->isDemoPlaying());
    EXPECT_EQ(MusicMenuItem::_currentPlayDemoButton, nullptr);
}

TEST_F(SongRow, PreviewEndsByItselfWhenEveryTrackHasPlayed) {
    std::vector<MusicMenuItem*> rows = show({0});
    MidiFile clip(songs_->getSongById(0)->getMidiPath());
    float last = 0.f;
    int notes = 0;
    for (int t = 0; t < clip.getTrackCount(); ++t) {
        const MidiTrack* track = clip.getTrack(t);
        notes += track->getNoteCount();
        if (track->getNoteCount() > 0) last = std::max(last, track->getNote(track->getNoteCount() - 1)->getSecond());
    }
    tap(rows[0]->getDemoButton());
    seconds(2.0f + last + 0.1f);
    EXPECT_EQ(SoundManager::getInstance()->getNotesPlayed(), notes);
    EXPECT_EQ(MusicMenuItem::_currentPlayDemoButton, nullptr);
    frames(1);
    EXPECT_FALSE(rows[0]->isDemoPlaying());
}

}  // namespace
}  // namespace menus_test
