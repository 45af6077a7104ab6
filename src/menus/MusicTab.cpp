#include "menus/MusicTab.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "app/AppUtils.h"
#include "app/BaseScene.h"
#include "app/BackHandler.h"
#include "app/SceneRegistry.h"
#include "app/ScreenUtils.h"
#include "app/TexturePacker.h"
#include "app/ZOrder.h"
#include "engine/core/actions.h"
#include "engine/render/label.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "localization/Localization.h"
#include "popups/MenuServices.h"
#include "popups/MenuWidgets.h"
#include "menus/MusicMenuItem.h"
#include "menus/OwnSongsList.h"
#include "profile/Encore.h"
#include "profile/UserProfile.h"
#include "songs/SongList.h"
#include "songs/import/OwnSongs.h"

using engine::Rect;
using engine::Size;
using engine::Vec2;
using UI = TexturePacker::Sprite_ui;

namespace {

constexpr int kSingerTagStep = 10000;
constexpr const char* kSelectedCategory = "category_selected";
const char* const kCategoryTitles[MusicTab::kCategoryCount] = {"top.music.level", "top.music.singer", "top.music.favorite",
                                                     "top.music.hot", "top.music.mine"};

Size visibleSize() { return ScreenUtils::visibleSize; }
float topInset() { return static_cast<float>(ScreenUtils::maxY) - AppUtils::safeArea().getMaxY(); }

std::string itemName(int index) {
    char name[32];
    std::snprintf(name, sizeof name, "item_%d", index);
    return name;
}

// The favourite songs that the catalogue lists, ascending by id.
std::vector<const SongRecord*> favoriteRecords(const SongList& songs) {
    std::vector<const SongRecord*> out;
    for (int id : UserProfile::getInstance()->getFavoriteList()) {
        if (const SongRecord* r = songs.getSongById(id)) out.push_back(r);
    }
    return out;
}

}  // namespace

engine::ScrollView* MusicTab::createMusicList(const std::string& name, float heightInset, float topInsetY, int rows) {
    return createList(name, heightInset, topInsetY, kRowSpacing * static_cast<float>(rows), true);
}

void MusicTab::placeRow(engine::Node* row, engine::ScrollView* list, int index) {
    const Size inner = list->getInnerContainerSize();
    row->setAnchorPoint(Vec2(0.5f, 1));
    row->setPosition(inner.width / 2, inner.height - kRowSpacing * static_cast<float>(index));
}

MusicMenuItem* MusicTab::createMusicItem(const SongRecord* record) {
    MusicMenuItem* item = MusicMenuItem::create(record);
    if (!item) return nullptr;
    item->setPlayCallback([this](engine::Ref* sender) { host().playGame(sender); });
    item->setOnFavoriteCallback([this](int songId, bool favorite) { onFavorite(songId, favorite, true); });
    item->setPracticeCallback([this](int songId) { cyclePractice(songId); });
    item->setWatchCallback([this](int songId) { watchBestRun(songId); });
    item->setEncoreCallback([this](int songId) { playEncore(songId); });
    // The song may have rows in several lists (levels, chart, a singer's page): all of them show
    // the purchase at once.
    item->setOnUnlockCallback([this](int songId) {
        for (MusicMenuItem* other : _musicItems)
            if (other->getSongId() == songId) other->setUnlock(true);
    });
    item->setPracticeSpeed(_practice->of(record->id));
    _musicItems.push_back(item);
    return item;
}

MusicTab* MusicTab::create(MenuTabHost& host, const SongList& songs, PracticeSpeeds& practice) {
    return engine::createRef<MusicTab>(host, songs, practice);
}

MusicTab::~MusicTab() = default;

bool MusicTab::init(MenuTabHost& owner, const SongList& songs, PracticeSpeeds& practice) {
    if (!initTab(owner, kName)) return false;
    _songs = &songs;
    _practice = &practice;
    _ownSongs = std::make_unique<OwnSongsList>(owner, practice, [this](int songId) { cyclePractice(songId); });

    for (engine::Node* view : {createLevelMenu(), createSingerMenu(), createFavoriteMenu(), createChartMenu(),
                               static_cast<engine::Node*>(_ownSongs->build())}) {
        if (view) addChild(view);
    }

    const Size visible = visibleSize();
    const float W = visible.width, H = visible.height;
    engine::Node* bar = engine::Node::create();
    bar->setName("category_bar");
    bar->setAnchorPoint(Vec2(0.5f, 0));
    bar->setPosition(W / 2, H - 240 - topInset());
    addChild(bar);

    for (int i = 0; i < kCategoryCount; ++i) {
        engine::Button* b =
            MenuWidgets::makeButton(UI::music_category_normal, UI::music_category_highlight, UI::music_category_selected);
        b->setTag(i);
        MenuWidgets::sliceButton(b, Rect(40, 40, 20, 20), Size(0.185f * W, 100));
        b->setAnchorPoint(Vec2(0.5f, 0));
        b->setPosition((static_cast<float>(i) - 2.f) * 0.195f * W, 0);
        MenuWidgets::setTitle(b, Localization::getString(kCategoryTitles[i]), 34);
        // Five to a row: a longer name is set smaller by the button, no smaller than its floor.
        b->addClickEventListener([this](engine::Ref* sender) { onCategoryClicked(sender); });
        MenuWidgets::addTapHandle(b, "category_" + std::to_string(i));
        bar->addChild(b);
        if (i == 0) {
            b->setName(kSelectedCategory);
            b->setEnabled(false);
        }
    }
    for (int i = 0; i < kCategoryCount; ++i) {
        if (engine::Node* view = getChildByTag(kViewTagBase + i)) view->setVisible(i == 0);
    }
    return true;
}

void MusicTab::onCategoryClicked(engine::Ref* sender) {
    auto* clicked = dynamic_cast<engine::Button*>(sender);
    engine::Node* bar = clicked ? clicked->getParent() : nullptr;
    engine::Node* panel = bar ? bar->getParent() : nullptr;
    if (!panel) return;
    host().clickFeedback();
    MusicMenuItem::stopDemo();
    if (auto* selected = dynamic_cast<engine::Button*>(bar->getChildByName(kSelectedCategory))) {
        selected->setEnabled(true);
        selected->setName("");
        if (engine::Node* view = panel->getChildByTag(selected->getTag() + kViewTagBase)) view->setVisible(false);
    }
    clicked->setEnabled(false);
    clicked->setName(kSelectedCategory);
    if (engine::Node* view = panel->getChildByTag(clicked->getTag() + kViewTagBase)) view->setVisible(true);
}

engine::ScrollView* MusicTab::createSongList(const std::string& name, int category,
                                             const std::vector<const SongRecord*>& records,
                                             const std::function<void(MusicMenuItem*, int)>& mark) {
    engine::ScrollView* list = createMusicList(name, 565, 270, static_cast<int>(records.size()));
    list->setTag(kViewTagBase + category);
    int row = 0;
    for (const SongRecord* r : records) {
        if (MusicMenuItem* item = createMusicItem(r)) {
            if (mark) mark(item, row);
            placeRow(item, list, row++);
            list->addChild(item);
        }
    }
    return list;
}

engine::Node* MusicTab::createLevelMenu() {
    // The catalogue's table order is the order of difficulty; ids stay what they were when each
    // song was added, so a song that moves keeps its player's stars and favourite.
    std::vector<const SongRecord*> records;
    for (const auto& r : _songs->getSongs()) records.push_back(r.get());
    return createSongList("level_menu", 0, records, nullptr);
}

std::string MusicTab::songCountText(int songs) {
    // Counted in the player's language: a Japanese menu read "2 songs" among its own texts.
    if (songs == 1) return Localization::getString("top.music.songs.one");
    return Localization::getStringFmt("top.music.songs.many", songs);
}

engine::Node* MusicTab::createSingerMenu() {
    const Size visible = visibleSize();
    const float W = visible.width, H = visible.height, T = topInset();

    engine::Node* holder = engine::Node::create();
    holder->setName("music_menu_child");
    holder->setTag(kViewTagBase + 1);
    holder->setAnchorPoint(Vec2(0, 0));
    holder->setPosition(0, 0);

    engine::ScrollView* singers = createMusicList("singer_menu", 615, 320, _songs->singerCount());
    holder->addChild(singers);

    int g = 0;
    for (const auto& [singer, songs] : _songs->getSingerList()) {
        const std::string description = songCountText(static_cast<int>(songs.size()));
        engine::Node* row =
            createCommonItem(singer, description, "", Localization::getString("top.music.expand"), "", nullptr);
        row->setTag(kSingerTagStep * (g + 1));
        placeRow(row, singers, g);
        singers->addChild(row, 1);

        engine::Button* back = MenuWidgets::makeButton(UI::left_arrow, UI::left_arrow);
        back->setName("back_" + std::to_string(g));
        back->setAnchorPoint(Vec2(0, 1));
        back->setPosition(W + 50, H - 275 - T);
        if (engine::Label* name = MenuWidgets::makeLabel(singer, 80, engine::Color3B{96, 57, 19})) {
            name->setAnchorPoint(Vec2(0, 0.5f));
            name->setPosition(back->getContentSize().width + 50, back->getContentSize().height / 2);
            back->addChild(name);
        }
        holder->addChild(back);

        engine::ScrollView* page = createMusicList("singer_menu_child", 695, 400, static_cast<int>(songs.size()));
        page->setPosition(1.5f * W, H - 400 - T);
        holder->addChild(page);
        for (std::size_t j = 0; j < songs.size(); ++j) {
            if (MusicMenuItem* item = createMusicItem(songs[j])) {
                item->setTag(kSingerTagStep * (g + 1) + 1 + static_cast<int>(j));
                placeRow(item, page, static_cast<int>(j));
                page->addChild(item);
            }
        }

        if (auto* expand = dynamic_cast<engine::Button*>(row->getChildByName("btn"))) {
            MenuWidgets::addTapHandle(expand, "expand_" + std::to_string(g));
            expand->addClickEventListener([this, singers, page, back, W](engine::Ref*) {
                host().clickFeedback();
                if (_slidesRunning > 0) return;
                for (engine::Node* n : {static_cast<engine::Node*>(singers), static_cast<engine::Node*>(page),
                                        static_cast<engine::Node*>(back)}) {
                    slideNode(n, -W);
                }
            });
        }
        auto leavePage = [this, singers, page, back, W] {
            host().clickFeedback();
            if (_slidesRunning > 0) return;
            for (engine::Node* n : {static_cast<engine::Node*>(singers), static_cast<engine::Node*>(page),
                                    static_cast<engine::Node*>(back)}) {
                slideNode(n, W);
            }
        };
        back->addClickEventListener([leavePage](engine::Ref*) { leavePage(); });
        // The back key leaves the page while its back button is on the screen.
        BackHandler::attach(back, leavePage);
        ++g;
    }
    return holder;
}

void MusicTab::slideNode(engine::Node* node, float dx) {
    // A press while the pages move would send them one more screen width: the slide counts
    // itself until it ends, and the buttons wait for that.
    ++_slidesRunning;
    node->runAction(engine::Sequence::create(engine::MoveBy::create(kSlideTime, Vec2(dx, 0)),
                                             engine::CallFunc::create([this] { --_slidesRunning; })));
}

engine::Node* MusicTab::createFavoriteMenu() {
    // The rows are named by their place, so a favourite toggled later can be put in its place.
    return createSongList("favorite_menu", 2, favoriteRecords(*_songs), [](MusicMenuItem* item, int index) {
        item->setName(itemName(index));
        item->setTag(item->getSongId());
    });
}

engine::Node* MusicTab::createChartMenu() {
    std::vector<const SongRecord*> chart;
    for (int id : UserProfile::getInstance()->getChartList()) {
        if (const SongRecord* r = _songs->getSongById(id)) chart.push_back(r);
    }
    return createSongList("chart_menu", 3, chart, nullptr);
}

void MusicTab::onFavorite(int songId, bool favorite, bool reposition) {
    for (MusicMenuItem* item : _musicItems) item->onFavorite(songId, favorite);
    if (reposition) repositionMusicItem(songId, favorite);
}

void MusicTab::repositionMusicItem(int songId, bool favorite) {
    auto* view = dynamic_cast<engine::ScrollView*>(getChildByName("favorite_menu"));
    if (!view) return;

    const float W = visibleSize().width;
    view->setInnerContainerSize(Size(W, kRowSpacing * static_cast<float>(favoriteRecords(*_songs).size())));

    if (favorite) {
        std::vector<engine::Node*> rows;
        if (const SongRecord* record = _songs->getSongById(songId)) {
            if (MusicMenuItem* item = createMusicItem(record)) {
                item->setName(itemName(-1));
                item->setTag(songId);
                item->setAnchorPoint(Vec2(0.5f, 1));
                view->addChild(item);
                rows.push_back(item);
            }
        }
        for (int k = 0;; ++k) {
            engine::Node* row = view->getChildByName(itemName(k));
            if (!row) break;
            rows.push_back(row);
        }
        std::stable_sort(rows.begin(), rows.end(),
                         [](const engine::Node* a, const engine::Node* b) { return a->getTag() < b->getTag(); });
        for (std::size_t k = 0; k < rows.size(); ++k) {
            rows[k]->setName(itemName(static_cast<int>(k)));
            placeRow(rows[k], view, static_cast<int>(k));
        }
        return;
    }

    int k = 0;
    engine::Node* found = nullptr;
    for (;; ++k) {
        engine::Node* row = view->getChildByName(itemName(k));
        if (!row) break;
        if (row->getTag() == songId) {
            found = row;
            break;
        }
        placeRow(row, view, k);
    }
    if (!found) return;
    auto it = std::find(_musicItems.begin(), _musicItems.end(), found);
    if (it != _musicItems.end()) _musicItems.erase(it);
    view->removeChild(found);
    for (int next = k + 1;; ++next) {
        engine::Node* row = view->getChildByName(itemName(next));
        if (!row) break;
        row->setName(itemName(next - 1));
        placeRow(row, view, next - 1);
    }
}

void MusicTab::cyclePractice(int songId) {
    const int next = _practice->cycle(songId);
    for (MusicMenuItem* item : _musicItems)
        if (item->getSongId() == songId) item->setPracticeSpeed(next);
    if (OwnSongs::isOwnId(songId)) _ownSongs->showPracticeSpeed(songId, next);
}

void MusicTab::watchBestRun(int songId) {
    // Watching costs nothing and records nothing: the play scene is put over the menu and ends
    // back here.
    auto* play = dynamic_cast<BaseScene*>(SceneRegistry::createScene(SceneRegistry::SceneId::WatchBest, songId));
    if (!play) {
        MenuServices::showMessage(host().overlay(), Localization::getString("replay.refused"), nullptr, ZOrder::kModal);
        return;
    }
    BaseScene::pushScene(play, true);
}

void MusicTab::playEncore(int songId) {
    host().clickFeedback();
    const SongRecord* song = _songs->getSongById(songId);
    if (song && Encore::isOffered(song->id, UserProfile::getInstance()->getStar(song->id))) host().startSong(*song, 0, true);
}

void MusicTab::refreshOwnSongs() { _ownSongs->refresh(); }

const SongRecord* MusicTab::ownSongRecord(int songId) const { return _ownSongs->record(songId); }
