// The main menu's tabs on a bare stage, each made for a host that records what it is asked: a
// tab reaches what lies outside its panel (starting a song, the free-gems video, the bars, the
// layer for its popups) only through that host, never through the scene that happens to run.
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ScreenUtils.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "menus/BonusTab.h"
#include "menus/HomeTab.h"
#include "menus/LanguageMenu.h"
#include "menus/MusicTab.h"
#include "menus/OwnSongImport.h"
#include "menus/SettingsTab.h"
#include "menus_fixture.h"
#include "songs/SongList.h"
#include "songs/SongRecord.h"
#include "songs/import/OwnSongs.h"
#include "support/smf_builder.h"

namespace menus_test {
namespace {

class RecordingHost : public MenuTabHost {
public:
    std::vector<std::string> calls;
    engine::Node* layer = nullptr;

    void playGame(engine::Ref* sender) override {
        auto* node = dynamic_cast<engine::Node*>(sender);
        calls.push_back("playGame " + std::to_string(node ? node->getTag() : -1));
    }
    void startSong(const SongRecord& song, int practiceSpeed, bool encore) override {
        calls.push_back("startSong " + std::to_string(song.id) + " " + std::to_string(practiceSpeed) +
                        (encore ? " encore" : ""));
    }
    void showFreeGemsVideo() override { calls.push_back("freeGems"); }
    void clickFeedback() override { calls.push_back("click"); }
    engine::Node* overlay() override { return layer; }
    void setBarsVisible(bool visible) override { calls.push_back(visible ? "bars shown" : "bars hidden"); }
};

class MenuTabs : public MenuTest {
protected:
    // A plain scene (no main menu) with the tab in it and the host's layer above it.
    engine::Node* stage(const std::function<engine::Node*()>& makeTab) {
        ScreenUtils::initialize();  // as every scene of the game does first
        engine::Scene* scene = engine::Scene::create();
        director()->runWithScene(scene);
        host_.layer = engine::Node::create();
        scene->addChild(host_.layer, 1000);
        engine::Node* tab = makeTab();
        EXPECT_NE(tab, nullptr);
        if (tab) scene->addChild(tab, 50);
        frames(2);
        return tab;
    }
    // The first child of the host's layer of the given type, or null.
    template <class T>
    T* inLayer() const {
        for (engine::Node* child : host_.layer->getChildren())
            if (auto* found = dynamic_cast<T*>(child)) return found;
        return nullptr;
    }

    // The catalogue, read once the stage's resources are in place.
    const SongList& songs() {
        if (!songs_) songs_ = std::make_unique<SongList>();
        return *songs_;
    }

    RecordingHost host_;
    PracticeSpeeds practice_;

private:
    std::unique_ptr<SongList> songs_;
};

TEST_F(MenuTabs, EachTabAsksItsHost) {
    struct Case {
        const char* name;
        std::function<engine::Node*()> make;
        std::vector<std::string> taps;
        std::vector<std::string> calls;
    } cases[] = {
        {"home: play, free gems",
         [this] { return HomeTab::create(host_, songs()); },
         {"home_play", "home_gems"},
         {"playGame " + std::to_string(UserProfile::getInstance()->getHomeSongId()), "freeGems"}},
        {"bonus: free gems", [this] { return BonusTab::create(host_); }, {"bonus_gems_video"}, {"freeGems"}},
        // The practice a row sets is the menu's, which the host reads when the song starts.
        {"music: practice, then play",
         [this] { return MusicTab::create(host_, songs(), practice_); },
         {"practice_0", "play_0"},
         {"playGame 0"}},
        {"settings: a volume row", [this] { return SettingsTab::create(host_); }, {"settings.piano"}, {"click"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host_.calls.clear();
        stage(c.make);
        for (const std::string& name : c.taps) tapName(name);
        EXPECT_EQ(host_.calls, c.calls);
        director()->end();
    }
    EXPECT_EQ(practice_.of(0), 50);
}

// The language list covers the whole menu: the host hides its bars, the tab hides itself, and
// both come back when the list closes.
TEST_F(MenuTabs, SettingsPutsTheLanguageListOverTheHostsBars) {
    engine::Node* tab = stage([this] { return SettingsTab::create(host_); });
    tapName("settings_language");
    auto* menu = inLayer<LanguageMenu>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(host_.calls, (std::vector<std::string>{"click", "bars hidden"}));
    EXPECT_FALSE(tab->isVisible());

    tap(menu->getBackButton());
    frames(3);
    EXPECT_EQ(host_.calls.back(), "bars shown");
    EXPECT_TRUE(tab->isVisible());
}

// My songs: a row plays through the host, and its delete question goes into the host's layer.
TEST_F(MenuTabs, OwnSongRowsPlayAndAskThroughTheHost) {
    using namespace smf;
    std::string events;
    for (int k = 0; k < 5; ++k) events += ev(0, {0x90, 60 + k, 90}) + ev(480, {0x80, 60 + k, 0});
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + "/solo.mid";
    std::ofstream(path, std::ios::binary) << header(1, 2, 480) + track(endOfTrack()) + track(events + endOfTrack());
    ASSERT_GE(OwnSongImport::importNow(path).id, 0);
    const int id = OwnSongs::kFirstId;

    auto* music = dynamic_cast<MusicTab*>(stage([this] { return MusicTab::create(host_, songs(), practice_); }));
    ASSERT_NE(music, nullptr);
    ASSERT_NE(music->ownSongRecord(id), nullptr);
    tapName("category_4");
    host_.calls.clear();
    tapName("play_" + std::to_string(id));
    EXPECT_EQ(host_.calls, (std::vector<std::string>{"playGame " + std::to_string(id)}));

    tapName("delete_" + std::to_string(id));
    EXPECT_NE(host_.layer->getChildByName("delete.confirm"), nullptr);
}

}  // namespace
}  // namespace menus_test
