#include "menus/OwnSongsList.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "app/ScreenUtils.h"
#include "app/TexturePacker.h"
#include "app/ZOrder.h"
#include "engine/render/label.h"
#include "engine/render/scale9_sprite.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "localization/Localization.h"
#include "menus/MenuTab.h"
#include "menus/MusicMenuItem.h"
#include "menus/MusicTab.h"
#include "menus/OwnSongPopups.h"
#include "popups/MenuWidgets.h"
#include "popups/PopupMessageUI.h"
#include "profile/SongProfile.h"
#include "profile/UserProfile.h"
#include "songs/import/OwnSongs.h"

using engine::Rect;
using engine::Size;
using engine::Vec2;
using UI = TexturePacker::Sprite_ui;

static_assert(SongProfile::kFirstOwnSongId == SongRecord::kFirstOwnSongId, "one range of own song ids");

namespace {

constexpr int kOwnViewTag = MusicTab::kViewTagBase + 4;  // the category bar's fifth view
constexpr const char* kOwnListName = "my_songs_menu";
constexpr int kPopupZ = ZOrder::kFront;

engine::Button* smallButton(const std::string& name, const std::string& text) {
    engine::Button* b = MenuWidgets::makeButton(UI::common_button, UI::common_button_highlight);
    MenuWidgets::sliceButton(b, Rect(40, 40, 20, 20), Size(230, 72));
    b->setName(name);
    b->setAnchorPoint(Vec2(1, 0));
    for (engine::Scale9Sprite* picture : {b->getRendererNormal(), b->getRendererClicked()})
        if (picture) picture->setColor(engine::Color3B{120, 120, 160});
    MenuWidgets::setTitle(b, text, 32);
    return b;
}

}  // namespace

OwnSongsList::OwnSongsList(MenuTabHost& host, const PracticeSpeeds& practice, std::function<void(int)> onPractice)
    : _host(host), _practice(practice), _onPractice(std::move(onPractice)) {}

OwnSongsList::~OwnSongsList() = default;

void OwnSongsList::showPracticeSpeed(int songId, int percent) {
    if (!_list) return;
    // The rows live in the list's inner container.
    for (engine::Node* row : _list->getInnerContainer()->getChildren()) {
        if (auto* b = dynamic_cast<engine::Button*>(row->getChildByName("practice_" + std::to_string(songId))))
            MusicMenuItem::showPracticeSpeed(b, percent);
    }
}

const SongRecord* OwnSongsList::record(int songId) const {
    for (const SongRecord& own : _ownRecords)
        if (own.id == songId) return &own;
    return nullptr;
}

engine::Node* OwnSongsList::createOwnSongRow(const SongRecord& song, const std::string& description) {
    const float W = static_cast<Size>(ScreenUtils::visibleSize).width;
    const Size rowSize(W - 40, MusicMenuItem::kRowHeight);
    engine::Node* row = createRowBackground(rowSize);
    row->setName("own_" + std::to_string(song.id));

    if (engine::Label* name = MenuWidgets::makeLabel(song.title, 50, engine::Color3B{0, 25, 51})) {
        name->setName("title");
        name->setAnchorPoint(Vec2(0, 1));
        name->setPosition(50, 250);
        row->addChild(name);
    }
    if (engine::Label* line = MenuWidgets::makeLabel(description, 36, engine::Color3B{100, 100, 100})) {
        line->setName("description");
        line->setAnchorPoint(Vec2(0, 1));
        line->setPosition(50, 180);
        row->addChild(line);
    }
    UserProfile* profile = UserProfile::getInstance();
    const SongProfile* record = profile->getSongProfileById(song.id);
    for (int i = 0; i < 3; ++i) {
        engine::Sprite* star = engine::Sprite::createWithSpriteFrameName(i < record->star ? UI::star_small_active
                                                                                          : UI::star_small_inactive);
        if (!star) continue;
        star->setAnchorPoint(Vec2(0, 0));
        star->setPosition(50 + 75.f * static_cast<float>(i), 35);
        row->addChild(star);
    }
    if (engine::Label* best = MenuWidgets::makeLabel(Localization::getStringFmt("import.row.best", record->point), 36,
                                                     engine::Color3B{100, 100, 100})) {
        best->setName("best");
        best->setAnchorPoint(Vec2(0, 0));
        best->setPosition(290, 45);
        row->addChild(best);
    }

    engine::Button* play = MenuWidgets::makeButton(UI::play_song_normal, UI::play_song_highlight);
    MenuWidgets::sliceButton(play, Rect(45, 45, 10, 0), Size(300, 87));
    MenuWidgets::setTitle(play, Localization::getString("top.playnow"), 50);
    play->setName(song.title);
    play->setTag(song.id);
    play->setAnchorPoint(Vec2(1, 0));
    play->setPosition(W - 60, 20);
    play->addClickEventListener([this](engine::Ref* sender) { _host.playGame(sender); });
    MenuWidgets::addTapHandle(play, "play_" + std::to_string(song.id));
    row->addChild(play);

    engine::Button* practice = MusicMenuItem::makePracticeButton(song.id, _practice.of(song.id));
    practice->setPosition(W - 60, 109);
    const int id = song.id;
    practice->addClickEventListener([this, id](engine::Ref*) {
        _host.clickFeedback();
        _onPractice(id);
    });
    row->addChild(practice);

    engine::Button* rename = smallButton("rename_" + std::to_string(id), Localization::getString("import.rename"));
    rename->setPosition(W - 340, 112);
    rename->addClickEventListener([this, id](engine::Ref*) {
        _host.clickFeedback();
        openRename(id);
    });
    row->addChild(rename);

    engine::Button* remove = smallButton("delete_" + std::to_string(id), Localization::getString("import.delete"));
    remove->setPosition(W - 380, 20);
    remove->addClickEventListener([this, id](engine::Ref*) {
        _host.clickFeedback();
        confirmDelete(id);
    });
    row->addChild(remove);
    return row;
}

engine::ScrollView* OwnSongsList::build() {
    if (!_ownSongs) _ownSongs = std::make_unique<OwnSongs>();
    else _ownSongs->reload();
    _ownRecords.clear();
    for (const OwnSong& s : _ownSongs->songs()) _ownRecords.push_back(_ownSongs->record(s));

    const int rows = static_cast<int>(_ownRecords.size());
    engine::ScrollView* list = MusicTab::createMusicList(kOwnListName, 565, 270, std::max(rows, 1));
    list->setTag(kOwnViewTag);
    if (rows == 0) {
        const Size inner = list->getInnerContainerSize();
        if (engine::Label* hint = MenuWidgets::makeLabel(Localization::getString("import.empty"), 48,
                                                         engine::Color3B{96, 57, 19})) {
            hint->setName("my_songs_empty");
            hint->setMaxLineWidth(inner.width - 160);
            hint->setAlignment(engine::TextHAlignment::CENTER);
            hint->setAnchorPoint(Vec2(0.5f, 1));
            hint->setPosition(inner.width / 2, inner.height - 60);
            list->addChild(hint);
        }
        return _list = list;
    }
    for (int k = 0; k < rows; ++k) {
        const OwnSong& s = _ownSongs->songs()[static_cast<std::size_t>(k)];
        std::string description = s.melody.empty() ? "" : s.melody + "  ·  ";
        description += Localization::getStringFmt("import.row.tiles", s.tiles);
        engine::Node* row = createOwnSongRow(_ownRecords[static_cast<std::size_t>(k)], description);
        MusicTab::placeRow(row, list, k);
        list->addChild(row);
    }
    return _list = list;
}

void OwnSongsList::refresh() {
    engine::Node* panel = _list ? _list->getParent() : nullptr;
    if (!panel) return;
    const bool shown = _list->isVisible();
    // The list goes before its replacement is built: the names stay unique on the stage.
    panel->removeChild(_list);
    _list = nullptr;
    if (engine::ScrollView* list = build()) {
        list->setVisible(shown);
        panel->addChild(list);
    }
}

void OwnSongsList::openRename(int songId) {
    const OwnSong* song = _ownSongs ? _ownSongs->find(songId) : nullptr;
    if (!song) return;
    RenamePopup* popup = RenamePopup::create(song->title, [this, songId](const std::string& title) {
        if (_ownSongs && _ownSongs->rename(songId, title)) refresh();
    });
    if (popup) _host.overlay()->addChild(popup, kPopupZ);
}

void OwnSongsList::confirmDelete(int songId) {
    const OwnSong* song = _ownSongs ? _ownSongs->find(songId) : nullptr;
    if (!song) return;
    PopupMessageUI* popup =
        PopupMessageUI::create(Localization::getStringFmt("import.delete.confirm", song->title), [this, songId] {
            if (_ownSongs && _ownSongs->remove(songId)) refresh();
        });
    if (!popup) return;
    if (engine::Button* action = popup->getActionButton()) action->setTitleText(Localization::getString("import.delete"));
    if (engine::Label* label = popup->getMessageLabel()) {
        label->setMaxLineWidth(PopupMessageUI::kPanelWidth - 140);
        label->setAlignment(engine::TextHAlignment::CENTER);
    }
    popup->setName("delete.confirm");
    _host.overlay()->addChild(popup, kPopupZ);
}
