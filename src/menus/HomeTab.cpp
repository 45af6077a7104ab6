#include "menus/HomeTab.h"

#include "app/AppUtils.h"
#include "app/BaseScene.h"
#include "app/SceneRegistry.h"
#include "app/ScreenUtils.h"
#include "app/TexturePacker.h"
#include "app/ZOrder.h"
#include "engine/core/actions.h"
#include "engine/render/label.h"
#include "engine/render/scale9_sprite.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "localization/Localization.h"
#include "popups/MenuServices.h"
#include "popups/MenuWidgets.h"
#include "profile/MusicBoxController.h"
#include "profile/UserProfile.h"
#include "songs/SongList.h"
#include "songs/SongStart.h"

using engine::Rect;
using engine::Size;
using engine::Vec2;
using UI = TexturePacker::Sprite_ui;

HomeTab* HomeTab::create(MenuTabHost& host, const SongList& songs) { return engine::createRef<HomeTab>(host, songs); }

bool HomeTab::init(MenuTabHost& owner, const SongList& songs) {
    if (!initTab(owner, kName)) return false;

    MusicBoxInfo box;
    MusicBoxController::update(box, songs.songCount());
    UserProfile* profile = UserProfile::getInstance();
    const SongRecord* homeSong = songs.getSongById(profile->getHomeSongId());

    engine::ScrollView* list =
        createList("home_list", 465, 170, 1950 + kRowSpacing * static_cast<float>(box.ids.size()), false);
    addChild(list);
    const Size inner = list->getInnerContainerSize();
    const float IW = inner.width, IH = inner.height;

    engine::Node* disc = engine::Node::create();
    disc->setName("disc");
    disc->setAnchorPoint(Vec2(0.5f, 0.5f));
    disc->setPosition(IW / 2, IH - 350);
    MenuWidgets::addTurningDisc(disc);
    list->addChild(disc);

    if (engine::Label* title = MenuWidgets::makeLabel(homeSong ? homeSong->title : "", 80, engine::Color3B{20, 20, 100})) {
        title->setName("home_title");
        title->enableShadow(engine::Color4B(255, 255, 255, 255), Size(2, -2), 0);
        title->setAnchorPoint(Vec2(0.5f, 1));
        title->setPosition(IW / 2, IH - 700);
        list->addChild(title);
    }

    engine::Button* play = MenuWidgets::makeBigPlayButton();
    play->setName("home_play");
    play->setPosition(IW / 2, IH - 850);
    play->setTag(homeSong ? homeSong->id : 0);
    play->addClickEventListener([this](engine::Ref* sender) { host().playGame(sender); });
    list->addChild(play);

    int row = 0;
    auto place = [&](engine::Node* item, const std::string& handle) {
        item->setAnchorPoint(Vec2(0.5f, 1));
        item->setPosition(IW / 2, IH - 1050 - kRowSpacing * static_cast<float>(row++));
        MenuWidgets::addTapHandle(item->getChildByName("btn"), handle);
        list->addChild(item);
    };

    engine::Node* gems = createCommonItem(
        Localization::getString("top.getfreediamond"), Localization::getString("top.getfreediamondDescription"), "",
        Localization::getString("top.free"), UI::item_bonus, [this](engine::Ref*) { host().showFreeGemsVideo(); });
    setLeftCentre(gems, Rect(0, 50, 155, 10));
    place(gems, "home_gems");

    for (auto it = box.ids.rbegin(); it != box.ids.rend(); ++it) {
        const SongRecord* song = songs.getSongById(*it);
        if (!song) continue;
        engine::Node* item = createCommonItem(song->title, song->singer, "", Localization::getString("top.playnow"),
                                              UI::item_music,
                                              [this, song](engine::Ref*) { playHomeSongWithVideo(song); });
        setLeftCentre(item, Rect(0, 50, 155, 5));
        if (engine::Node* btn = item->getChildByName("btn")) {
            if (engine::Node* label = btn->getChildByName("titlebtn")) label->setPositionX(label->getPositionX() - 45);
            if (engine::Sprite* video = UI::createVideoSprite()) {
                video->setAnchorPoint(Vec2(0.5f, 0.5f));
                video->setPosition(btn->getContentSize().width / 2 + 65, btn->getContentSize().height / 2);
                btn->addChild(video);
            }
        }
        place(item, "home_box_" + std::to_string(song->id));
    }

    engine::Node* share = createCommonItem(
        Localization::getString("top.home.sharethisgame"), Localization::getString("top.home.tellyourfriend"), "",
        Localization::getString("top.home.sharethisgame"), UI::item_share, [this](engine::Ref*) {
            host().clickFeedback();
            AppUtils::shareApp();
            // Without a share sheet the text lands on the clipboard: the player is told.
            if (AppUtils::shareCopiesText()) showCopiedNote();
        });
    setLeftCentre(share, Rect(0, 50, 155, 10));
    place(share, "home_share");
    return true;
}

void HomeTab::showCopiedNote() {
    engine::Node* over = host().overlay();
    over->removeChildByName(kCopiedNoteName);
    engine::Node* note = engine::Node::create();
    note->setName(kCopiedNoteName);
    note->setCascadeOpacityEnabled(true);
    note->setPosition(ScreenUtils::middleBottom() + Vec2(0.f, 400.f));
    engine::Label* text = MenuWidgets::makeLabel(Localization::getString("popup.copied"), 50, engine::Color3B::WHITE);
    const float width = text ? text->getContentSize().width + 100.f : 300.f;
    if (engine::Scale9Sprite* pill = MenuWidgets::makeSliced(UI::common_button, Rect(40, 40, 20, 20), Size(width, 110.f))) {
        pill->setColor(engine::Color3B(30, 40, 70));
        pill->setOpacity(230);
        note->addChild(pill);
    }
    if (text) note->addChild(text, 1);
    note->runAction(engine::Sequence::create(engine::DelayTime::create(1.2f), engine::FadeOut::create(0.5f),
                                             engine::RemoveSelf::create()));
    over->addChild(note, ZOrder::kModal);
}

void HomeTab::playHomeSongWithVideo(const SongRecord* song) {
    host().clickFeedback();
    if (!MenuServices::isVideoReady()) return;
    // The catalogue lives as long as the menu; the video answers while the menu is running.
    SongRecord record = *song;
    MenuServices::showVideo([record](bool rewarded, float, const std::string&) {
        if (rewarded) {
            UserProfile::getInstance()->playSong(record.id);
            if (auto* next = dynamic_cast<BaseScene*>(
                    SceneRegistry::createScene(SceneRegistry::SceneId::Play, SongStart::of(record)))) {
                BaseScene::replaceScene(MenuServices::adTransitionTo(next), true);
            }
        }
        MenuServices::showVideo(nullptr);
    });
}
