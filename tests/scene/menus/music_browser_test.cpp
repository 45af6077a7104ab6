// The music tab on stage: the categories, the singer pages, and the favourites list kept in step
// with every row's heart.
#include <sqlite3.h>

#include <filesystem>
#include <vector>

#include "engine/render/label.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "menus/MusicTab.h"
#include "menus_fixture.h"
#include "songs/SongList.h"

namespace menus_test {
namespace {

using engine::Vec2;

class MusicBrowser : public MenuTest {
protected:
    TopScene* open() {
        TopScene* scene = showTopScene();
        tapName("music");
        return scene;
    }
    static MusicTab* music(TopScene* scene) { return scene->createMusicMenu(); }
    static engine::Node* panel(TopScene* scene) { return scene->getChildByName("music_menu"); }
    static engine::ScrollView* favorites(TopScene* scene) {
        return dynamic_cast<engine::ScrollView*>(panel(scene)->getChildByName("favorite_menu"));
    }
    // The favourites rows as (name, tag, y), in name order item_0, item_1, ...
    struct Row {
        std::string name;
        int tag;
        float y;
        bool operator==(const Row&) const = default;
    };
    static std::vector<Row> favoriteRows(TopScene* scene) {
        std::vector<Row> rows;
        engine::ScrollView* view = favorites(scene);
        for (int k = 0;; ++k) {
            engine::Node* n = view->getChildByName("item_" + std::to_string(k));
            if (!n) break;
            rows.push_back({n->getName(), n->getTag(), n->getPositionY()});
        }
        EXPECT_EQ(rows.size(), view->getChildrenCount()) << "every row of the view is named in order";
        return rows;
    }
    static std::vector<Row> expectedRows(const std::vector<int>& ids) {
        std::vector<Row> rows;
        const float ih = 300.f * static_cast<float>(ids.size());
        for (std::size_t k = 0; k < ids.size(); ++k) {
            rows.push_back({"item_" + std::to_string(k), ids[k], ih - 300.f * static_cast<float>(k)});
        }
        return rows;
    }
    // Every row of the song in every list, with whether it shows the heart as set.
    static std::vector<bool> hearts(TopScene* scene, int songId) {
        std::vector<bool> out;
        for (MusicMenuItem* item : music(scene)->getMusicItems()) {
            if (item->getSongId() == songId) out.push_back(item->isFavoriteShown());
        }
        return out;
    }
};

TEST_F(MusicBrowser, CategoriesShowOneViewAndTheSelectedButtonIsDisabled) {
    TopScene* scene = open();
    engine::Node* bar = panel(scene)->getChildByName("category_bar");
    ASSERT_NE(bar, nullptr);
    auto shown = [&] {
        std::vector<int> tags;
        for (int t = 100; t <= 104; ++t) {
            if (panel(scene)->getChildByTag(t)->isVisible()) tags.push_back(t);
        }
        return tags;
    };
    EXPECT_EQ(shown(), std::vector<int>{100});
    for (int category : {1, 2, 3, 4, 0}) {
        SCOPED_TRACE(category);
        tapName("category_" + std::to_string(category));
        EXPECT_EQ(shown(), std::vector<int>{100 + category});
        auto* selected = dynamic_cast<engine::Button*>(bar->getChildByName("category_selected"));
        ASSERT_NE(selected, nullptr);
        EXPECT_EQ(selected->getTag(), category);
        EXPECT_FALSE(selected->isEnabled());
        int enabled = 0;
        for (engine::Node* b : bar->getChildren()) enabled += dynamic_cast<engine::Button*>(b)->isEnabled();
        EXPECT_EQ(enabled, 4);
    }
    // The level list holds every catalogue song in the catalogue's order, 300 points apart.
    auto* level = dynamic_cast<engine::ScrollView*>(panel(scene)->getChildByTag(100));
    const int songs = scene->getSongList()->songCount();
    ASSERT_EQ(static_cast<int>(level->getChildrenCount()), songs);
    EXPECT_FLOAT_EQ(level->getInnerContainerSize().height, 300.f * static_cast<float>(songs));
    for (int i = 0; i < songs; ++i) {
        auto* row = dynamic_cast<MusicMenuItem*>(level->getChildren()[static_cast<std::size_t>(i)]);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->getSongId(), scene->getSongList()->getSongs()[static_cast<std::size_t>(i)]->id);
        EXPECT_FLOAT_EQ(row->getPositionY(), 300.f * static_cast<float>(songs - i));
    }
}

TEST_F(MusicBrowser, SingerPageSlidesInAndBackAndIgnoresPressesMidSlide) {
    TopScene* scene = open();
    tapName("category_1");
    engine::Node* holder = panel(scene)->getChildByTag(101);
    auto* singers = dynamic_cast<engine::ScrollView*>(holder->getChildByName("singer_menu"));
    ASSERT_NE(singers, nullptr);
    engine::Node* back = find("back_0");
    ASSERT_NE(back, nullptr);
    engine::Node* page = nullptr;
    for (engine::Node* child : holder->getChildren()) {
        if (child->getName() == "singer_menu_child" && !page) page = child;
    }
    ASSERT_NE(page, nullptr);
    const float W = 1080.f;
    const Vec2 singersAt = singers->getPosition(), pageAt = page->getPosition(), backAt = back->getPosition();

    tapName("expand_0");
    EXPECT_TRUE(music(scene)->isSliding());
    scene->onEnterTransitionDidFinish();  // harmless
    // A second press while the pages move is ignored (the expand button has gone with its list,
    // so press it in code).
    auto* expand = dynamic_cast<engine::Button*>(singers->getChildByTag(10000)->getChildByName("btn"));
    ASSERT_NE(expand, nullptr);
    tap(expand);
    seconds(0.5f);
    EXPECT_FALSE(music(scene)->isSliding());
    EXPECT_FLOAT_EQ(singers->getPositionX(), singersAt.x - W);
    EXPECT_FLOAT_EQ(page->getPositionX(), pageAt.x - W);
    EXPECT_FLOAT_EQ(page->getPositionX(), W / 2);
    EXPECT_FLOAT_EQ(back->getPositionX(), backAt.x - W);

    // The page survives a tab switch.
    tapName("home");
    tapName("music");
    EXPECT_FLOAT_EQ(page->getPositionX(), W / 2);

    tap(back);
    tap(back);  // mid-slide: ignored
    seconds(0.5f);
    EXPECT_EQ(singers->getPosition(), singersAt);
    EXPECT_EQ(page->getPosition(), pageAt);
    EXPECT_EQ(back->getPosition(), backAt);

    // The singer's rows carry the singer's tags.
    const auto& songs = scene->getSongList()->getSingerList().begin()->second;
    auto* list = dynamic_cast<engine::ScrollView*>(page);
    ASSERT_EQ(list->getChildrenCount(), songs.size());
    for (std::size_t j = 0; j < songs.size(); ++j) EXPECT_EQ(list->getChildren()[j]->getTag(), 10001 + static_cast<int>(j));
}

// The singer rows count their songs in the player's language, one song apart from many.
TEST_F(MusicBrowser, SingerRowsCountTheirSongsInThePlayersLanguage) {
    struct Case {
        int language;
        int songs;
        const char* text;
    } cases[] = {
        {Localization::ENGLISH, 1, "1 song"},      {Localization::ENGLISH, 3, "3 songs"},
        {Localization::FRENCH, 1, "1 chanson"},    {Localization::GERMAN, 12, "12 Lieder"},
        {Localization::JAPANESE, 2, "2曲"},        {Localization::KOREAN, 1, "1곡"},
        {Localization::VIETNAMESE, 5, "5 bài hát"}, {Localization::SPANISH, 2, "2 canciones"},
    };
    for (const Case& c : cases) {
        Localization::getInstance()->load(c.language);
        EXPECT_EQ(MusicTab::songCountText(c.songs), c.text) << c.language;
    }
    Localization::getInstance()->load(Localization::JAPANESE);
    TopScene* scene = open();
    auto* singers = dynamic_cast<engine::ScrollView*>(panel(scene)->getChildByTag(101)->getChildByName("singer_menu"));
    ASSERT_NE(singers, nullptr);
    const auto& list = scene->getSongList()->getSingerList();
    ASSERT_FALSE(list.empty());
    auto* description = dynamic_cast<engine::Label*>(singers->getChildByTag(10000)->getChildByName("description"));
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(description->getString(), std::to_string(list.begin()->second.size()) + "曲");
    EXPECT_EQ(description->getTTFConfig().fontFilePath, Localization::getFontCommon());
    director()->end();
    Localization::getInstance()->load(Localization::ENGLISH);
}

TEST_F(MusicBrowser, FavouriteFromTheLevelListJoinsTheFavouritesAtItsPlaceById) {
    for (int id : {3, 8, 12}) {
        profile()->unlock(id);
        profile()->setFavorite(id, true);
    }
    profile()->unlock(5);
    TopScene* scene = open();
    EXPECT_EQ(favoriteRows(scene), expectedRows({3, 8, 12}));
    // Song 5 has a row in the level list and one on its singer's page.
    EXPECT_EQ(hearts(scene, 5), std::vector<bool>({false, false}));

    // Song 5's row is below the fold: scroll it into view first.
    auto* level = dynamic_cast<engine::ScrollView*>(panel(scene)->getChildByTag(100));
    const int place = scene->getSongList()->getSongById(5)->place;
    level->setInnerContainerPosition(Vec2(0, level->getMinInnerY() + 300.f * static_cast<float>(place - 1)));
    frames(1);
    tapName("favorite_5");
    EXPECT_TRUE(profile()->isFavorite(5));
    EXPECT_EQ(favoriteRows(scene), expectedRows({3, 5, 8, 12}));
    EXPECT_FLOAT_EQ(favorites(scene)->getInnerContainerSize().height, 1200.f);
    // Both rows and the new favourites row show the heart.
    EXPECT_EQ(hearts(scene, 5), std::vector<bool>({true, true, true}));

    // Unset from the favourites list itself: the row goes, the ones below move up.
    tapName("category_2");
    tap(favorites(scene)->getChildByName("item_2")->getChildByName("item")->getChildByName("favorite_8"));
    EXPECT_FALSE(profile()->isFavorite(8));
    EXPECT_EQ(favoriteRows(scene), expectedRows({3, 5, 12}));
    EXPECT_EQ(hearts(scene, 8), std::vector<bool>({false, false}));

    for (int id : {3, 5, 12}) {
        profile()->setFavorite(id, false);
        music(scene)->onFavorite(id, false, true);
    }
    EXPECT_EQ(favoriteRows(scene), expectedRows({}));
    EXPECT_FLOAT_EQ(favorites(scene)->getInnerContainerSize().height, 0.f);
}

TEST_F(MusicBrowser, ASongBoughtOnOneListShowsUnlockedOnEveryOther) {
    // Song 5 has a row in the level list and one on its singer's page; coins enough for it.
    profile()->addCoin(1000);
    TopScene* scene = open();
    std::vector<MusicMenuItem*> rows;
    for (MusicMenuItem* item : music(scene)->getMusicItems())
        if (item->getSongId() == 5) rows.push_back(item);
    ASSERT_EQ(rows.size(), 2u);
    for (MusicMenuItem* row : rows) ASSERT_TRUE(row->getUnlockButton()->isVisible());

    auto* level = dynamic_cast<engine::ScrollView*>(panel(scene)->getChildByTag(100));
    const int place = scene->getSongList()->getSongById(5)->place;
    level->setInnerContainerPosition(Vec2(0, level->getMinInnerY() + 300.f * static_cast<float>(place - 1)));
    frames(1);
    tapName("unlock_coin_5");
    ASSERT_TRUE(profile()->isUnlocked(5));
    for (MusicMenuItem* row : rows) {
        EXPECT_FALSE(row->getUnlockButton()->isVisible());
        EXPECT_TRUE(row->getPlayButton()->isVisible());
    }
}

TEST_F(MusicBrowser, ChartListsTheMostPlayedSongs) {
    for (int id = 0; id < 12; ++id) {
        for (int n = 0; n <= id; ++n) profile()->playSong(id);
    }
    TopScene* scene = open();
    auto* chart = dynamic_cast<engine::ScrollView*>(panel(scene)->getChildByName("chart_menu"));
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->getTag(), 103);
    const std::vector<int> expected = profile()->getChartList();
    ASSERT_EQ(expected.size(), 10u);
    ASSERT_EQ(chart->getChildrenCount(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(dynamic_cast<MusicMenuItem*>(chart->getChildren()[k])->getSongId(), expected[k]);
    }
    EXPECT_EQ(expected.front(), 11);
}

// Ids are fixed when a song is added; the level list shows the catalogue's own order (by
// difficulty), numbered by place, and a missing id leaves no hole. The rows stay 300 points apart.
TEST_F(MusicBrowser, LevelListFollowsTheCatalogueOrder) {
    test_support::ScratchDir root;
    for (const auto& entry : std::filesystem::directory_iterator(PELLARO_RESOURCES_DIR)) {
        if (entry.path().filename() != "db") {
            std::filesystem::create_symlink(entry.path(), std::filesystem::path(root.path()) / entry.path().filename());
        }
    }
    std::filesystem::create_directories(root / "db");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((root / "db/db.db").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE music (id, title, singer, star, coin, clip, place INTEGER PRIMARY KEY, marks);"
                           "INSERT INTO music VALUES (0, 'Twinkle', 'Traditional', 0, 0, 'twinkle_twinkle', 0, 1);"
                           "INSERT INTO music VALUES (1, 'Largo', 'Dvorak', 2, 40, 'largo', 2, 3);"
                           "INSERT INTO music VALUES (3, 'Grace', 'Traditional', 1, 30, 'amazing_grace', 1, 2);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    engine::FileUtils::getInstance()->setResourceRoot(root.path());

    TopScene* scene = open();
    auto* level = dynamic_cast<engine::ScrollView*>(panel(scene)->getChildByTag(100));
    ASSERT_NE(level, nullptr);
    std::vector<int> ids, marks;
    for (engine::Node* n : level->getChildren()) {
        ids.push_back(dynamic_cast<MusicMenuItem*>(n)->getSongId());
        marks.push_back(dynamic_cast<MusicMenuItem*>(n)->getDifficultyMarks());
    }
    EXPECT_EQ(ids, (std::vector<int>{0, 3, 1}));
    EXPECT_EQ(marks, (std::vector<int>{1, 2, 3}));
    EXPECT_FLOAT_EQ(level->getInnerContainerSize().height, 900.f);
    EXPECT_FLOAT_EQ(level->getChildren()[1]->getPositionY(), 600.f);
    EXPECT_FLOAT_EQ(level->getChildren()[2]->getPositionY(), 300.f);
}

}  // namespace
}  // namespace menus_test
