// The sprite sheets as the game loads them: the catalogue names exactly the frames of each
// frame list, every factory builds its frame once the sheet is registered, the pages decode at
// the size their lists give, and the frames the game stretches are big enough for the caps it
// stretches them with.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/TexturePacker.h"
#include "engine/core/files.h"
#include "engine/core/ref.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"

using namespace TexturePacker;

namespace {

// One row of the hand-written catalogue, tying a member of the catalogue class to the frame name
// it must hold and to the factory that builds its sprite. The constant is kept by address, so its
// text is read when a test runs and compared with the literal in frame, which is the independent
// expectation.
struct CatalogueEntry {
  const std::string* constant;
  const char* frame;
  // A plain function pointer, so the factories must be static functions without parameters. The
  // tests treat a null return as "this frame is not registered".
  engine::Sprite* (*factory)();
};

// One sheet with both ways of registering it: listFile goes straight to the frame cache in the
// catalogue test and is parsed from disk in the page test, while add and remove are the sheet's
// own functions, which the factory test drives. The name only labels failures.
struct Sheet {
  const char* name;
  const char* listFile;
  void (*add)();
  void (*remove)();
  // Must not be empty, because the factory test takes entries.front() after removing the sheet.
  std::vector<CatalogueEntry> entries;
};

// Written out by hand from the game's list of frames, so a frame that the sheets lose or
// rename, or a member that the generator misnames, fails to compile or fails here.
const std::vector<Sheet>& sheets() {
  // Built on the first call and then shared by the tests as constant data. The literals must match
  // the frame lists letter for letter: the ui and flags frames carry ".png" and the play frames do
  // not, and a member name may differ from its frame, as okMark does from "ok-mark.png" and gDPR
  // from "GDPR.png". A new frame in a sheet needs a row here, or the catalogue test reports it as
  // having no member.
  static const std::vector<Sheet> all = {
      {"Sprite_ui", "sprite_ui_0.plist", &Sprite_ui::addSpriteFramesToCache, &Sprite_ui::removeSpriteFramesFromCache, {
    {&Sprite_ui::bonus, "bonus.png", &Sprite_ui::createBonusSprite},
    {&Sprite_ui::bonus_selected, "bonus_selected.png", &Sprite_ui::createBonus_selectedSprite},
    {&Sprite_ui::bottomMenuBar, "bottomMenuBar.png", &Sprite_ui::createBottomMenuBarSprite},
    {&Sprite_ui::bubbles, "bubbles.png", &Sprite_ui::createBubblesSprite},
    {&Sprite_ui::button_favorite, "button_favorite.png", &Sprite_ui::createButton_favoriteSprite},
    {&Sprite_ui::button_song, "button_song.png", &Sprite_ui::createButton_songSprite},
    {&Sprite_ui::button_song_highlight, "button_song_highlight.png", &Sprite_ui::createButton_song_highlightSprite},
    {&Sprite_ui::button_unfavorite, "button_unfavorite.png", &Sprite_ui::createButton_unfavoriteSprite},
    {&Sprite_ui::claim_button_highlight, "claim_button_highlight.png", &Sprite_ui::createClaim_button_highlightSprite},
    {&Sprite_ui::claim_button_normal, "claim_button_normal.png", &Sprite_ui::createClaim_button_normalSprite},
    {&Sprite_ui::clickedBar, "clickedBar.png", &Sprite_ui::createClickedBarSprite},
    {&Sprite_ui::close, "close.png", &Sprite_ui::createCloseSprite},
    {&Sprite_ui::common_button, "common_button.png", &Sprite_ui::createCommon_buttonSprite},
    {&Sprite_ui::common_button_highlight, "common_button_highlight.png", &Sprite_ui::createCommon_button_highlightSprite},
    {&Sprite_ui::crown_active, "crown_active.png", &Sprite_ui::createCrown_activeSprite},
    {&Sprite_ui::crown_inactive, "crown_inactive.png", &Sprite_ui::createCrown_inactiveSprite},
    {&Sprite_ui::daily_rewared_highlight, "daily_rewared_highlight.png", &Sprite_ui::createDaily_rewared_highlightSprite},
    {&Sprite_ui::disc, "disc.png", &Sprite_ui::createDiscSprite},
    {&Sprite_ui::disc_mask, "disc_mask.png", &Sprite_ui::createDisc_maskSprite},
    {&Sprite_ui::facebook, "facebook.png", &Sprite_ui::createFacebookSprite},
    {&Sprite_ui::five_star, "five_star.png", &Sprite_ui::createFive_starSprite},
    {&Sprite_ui::gDPR, "GDPR.png", &Sprite_ui::createGDPRSprite},
    {&Sprite_ui::gamepad, "gamepad.png", &Sprite_ui::createGamepadSprite},
    {&Sprite_ui::gem, "gem.png", &Sprite_ui::createGemSprite},
    {&Sprite_ui::gem_icon, "gem_icon.png", &Sprite_ui::createGem_iconSprite},
    {&Sprite_ui::headphone, "headphone.png", &Sprite_ui::createHeadphoneSprite},
    {&Sprite_ui::heart, "heart.png", &Sprite_ui::createHeartSprite},
    {&Sprite_ui::home, "home.png", &Sprite_ui::createHomeSprite},
    {&Sprite_ui::home_selected, "home_selected.png", &Sprite_ui::createHome_selectedSprite},
    {&Sprite_ui::invite_friend, "invite_friend.png", &Sprite_ui::createInvite_friendSprite},
    {&Sprite_ui::item_ad, "item_ad.png", &Sprite_ui::createItem_adSprite},
    {&Sprite_ui::item_bonus, "item_bonus.png", &Sprite_ui::createItem_bonusSprite},
    {&Sprite_ui::item_facebook, "item_facebook.png", &Sprite_ui::createItem_facebookSprite},
    {&Sprite_ui::item_music, "item_music.png", &Sprite_ui::createItem_musicSprite},
    {&Sprite_ui::item_share, "item_share.png", &Sprite_ui::createItem_shareSprite},
    {&Sprite_ui::item_twitter, "item_twitter.png", &Sprite_ui::createItem_twitterSprite},
    {&Sprite_ui::language, "language.png", &Sprite_ui::createLanguageSprite},
    {&Sprite_ui::left_arrow, "left_arrow.png", &Sprite_ui::createLeft_arrowSprite},
    {&Sprite_ui::level, "level.png", &Sprite_ui::createLevelSprite},
    {&Sprite_ui::level_caption, "level_caption.png", &Sprite_ui::createLevel_captionSprite},
    {&Sprite_ui::music, "music.png", &Sprite_ui::createMusicSprite},
    {&Sprite_ui::music_category_highlight, "music_category_highlight.png", &Sprite_ui::createMusic_category_highlightSprite},
    {&Sprite_ui::music_category_normal, "music_category_normal.png", &Sprite_ui::createMusic_category_normalSprite},
    {&Sprite_ui::music_category_selected, "music_category_selected.png", &Sprite_ui::createMusic_category_selectedSprite},
    {&Sprite_ui::music_selected, "music_selected.png", &Sprite_ui::createMusic_selectedSprite},
    {&Sprite_ui::normalBar, "normalBar.png", &Sprite_ui::createNormalBarSprite},
    {&Sprite_ui::note, "note.png", &Sprite_ui::createNoteSprite},
    {&Sprite_ui::note_big, "note_big.png", &Sprite_ui::createNote_bigSprite},
    {&Sprite_ui::note_icon, "note_icon.png", &Sprite_ui::createNote_iconSprite},
    {&Sprite_ui::notification_off, "notification_off.png", &Sprite_ui::createNotification_offSprite},
    {&Sprite_ui::notification_on, "notification_on.png", &Sprite_ui::createNotification_onSprite},
    {&Sprite_ui::okMark, "ok-mark.png", &Sprite_ui::createOkMarkSprite},
    {&Sprite_ui::pause_demo, "pause_demo.png", &Sprite_ui::createPause_demoSprite},
    {&Sprite_ui::pause_demo_highlight, "pause_demo_highlight.png", &Sprite_ui::createPause_demo_highlightSprite},
    {&Sprite_ui::play_demo, "play_demo.png", &Sprite_ui::createPlay_demoSprite},
    {&Sprite_ui::play_demo_highlight, "play_demo_highlight.png", &Sprite_ui::createPlay_demo_highlightSprite},
    {&Sprite_ui::play_song_highlight, "play_song_highlight.png", &Sprite_ui::createPlay_song_highlightSprite},
    {&Sprite_ui::play_song_normal, "play_song_normal.png", &Sprite_ui::createPlay_song_normalSprite},
    {&Sprite_ui::play_top_highlight, "play_top_highlight.png", &Sprite_ui::createPlay_top_highlightSprite},
    {&Sprite_ui::play_top_normal, "play_top_normal.png", &Sprite_ui::createPlay_top_normalSprite},
    {&Sprite_ui::reward_highlight, "reward_highlight.png", &Sprite_ui::createReward_highlightSprite},
    {&Sprite_ui::setting, "setting.png", &Sprite_ui::createSettingSprite},
    {&Sprite_ui::setting_selected, "setting_selected.png", &Sprite_ui::createSetting_selectedSprite},
    {&Sprite_ui::shop_buy, "shop_buy.png", &Sprite_ui::createShop_buySprite},
    {&Sprite_ui::shop_buy_selected, "shop_buy_selected.png", &Sprite_ui::createShop_buy_selectedSprite},
    {&Sprite_ui::shop_item, "shop_item.png", &Sprite_ui::createShop_itemSprite},
    {&Sprite_ui::sound, "sound.png", &Sprite_ui::createSoundSprite},
    {&Sprite_ui::spinner, "spinner.png", &Sprite_ui::createSpinnerSprite},
    {&Sprite_ui::star_active, "star_active.png", &Sprite_ui::createStar_activeSprite},
    {&Sprite_ui::star_big_active, "star_big_active.png", &Sprite_ui::createStar_big_activeSprite},
    {&Sprite_ui::star_big_inactive, "star_big_inactive.png", &Sprite_ui::createStar_big_inactiveSprite},
    {&Sprite_ui::star_inactive, "star_inactive.png", &Sprite_ui::createStar_inactiveSprite},
    {&Sprite_ui::star_small_active, "star_small_active.png", &Sprite_ui::createStar_small_activeSprite},
    {&Sprite_ui::star_small_inactive, "star_small_inactive.png", &Sprite_ui::createStar_small_inactiveSprite},
    {&Sprite_ui::video, "video.png", &Sprite_ui::createVideoSprite},
      }},
      {"Sprite_flags", "sprite_flags.plist", &Sprite_flags::addSpriteFramesToCache, &Sprite_flags::removeSpriteFramesFromCache, {
    {&Sprite_flags::de, "de.png", &Sprite_flags::createDeSprite},
    {&Sprite_flags::es, "es.png", &Sprite_flags::createEsSprite},
    {&Sprite_flags::fr, "fr.png", &Sprite_flags::createFrSprite},
    {&Sprite_flags::jp, "jp.png", &Sprite_flags::createJpSprite},
    {&Sprite_flags::kr, "kr.png", &Sprite_flags::createKrSprite},
    {&Sprite_flags::us, "us.png", &Sprite_flags::createUsSprite},
    {&Sprite_flags::vn, "vn.png", &Sprite_flags::createVnSprite},
      }},
      {"Sprite_play", "sprite_play_0.plist", &Sprite_play::addSpriteFramesToCache, &Sprite_play::removeSpriteFramesFromCache, {
    {&Sprite_play::like_normal, "like_normal", &Sprite_play::createLike_normalSprite},
    {&Sprite_play::like_selected, "like_selected", &Sprite_play::createLike_selectedSprite},
    {&Sprite_play::menu_normal, "menu_normal", &Sprite_play::createMenu_normalSprite},
    {&Sprite_play::menu_selected, "menu_selected", &Sprite_play::createMenu_selectedSprite},
    {&Sprite_play::piano_indicator, "piano_indicator", &Sprite_play::createPiano_indicatorSprite},
    {&Sprite_play::piano_line, "piano_line", &Sprite_play::createPiano_lineSprite},
    {&Sprite_play::piano_tile, "piano_tile", &Sprite_play::createPiano_tileSprite},
    {&Sprite_play::piano_tile_2, "piano_tile_2", &Sprite_play::createPiano_tile_2Sprite},
    {&Sprite_play::piano_tile_gold, "piano_tile_gold", &Sprite_play::createPiano_tile_goldSprite},
    {&Sprite_play::piano_tile_long, "piano_tile_long", &Sprite_play::createPiano_tile_longSprite},
    {&Sprite_play::piano_tile_touch, "piano_tile_touch", &Sprite_play::createPiano_tile_touchSprite},
    {&Sprite_play::piano_tile_touch_long, "piano_tile_touch_long", &Sprite_play::createPiano_tile_touch_longSprite},
    {&Sprite_play::replay_normal, "replay_normal", &Sprite_play::createReplay_normalSprite},
    {&Sprite_play::replay_selected, "replay_selected", &Sprite_play::createReplay_selectedSprite},
    {&Sprite_play::start_play, "start_play", &Sprite_play::createStart_playSprite},
    {&Sprite_play::tile_long_touch_effect, "tile_long_touch_effect", &Sprite_play::createTile_long_touch_effectSprite},
    {&Sprite_play::trophy, "trophy", &Sprite_play::createTrophySprite},
      }},
  };
  return all;
}

// Ends in a slash so that a list, page or picture name can be appended directly. Tests that use it
// read from disk without the engine's search paths, so they need no fixture.
std::string spritesDir() { return std::string(PELLARO_RESOURCES_DIR) + "/sprites/"; }

struct ListedFrame {
  // The frame's rectangle on its page in pixels. The zero defaults matter: if the text in the list
  // does not parse, the width or height stays 0 and the page test also reports the frame.
  int x = 0, y = 0, w = 0, h = 0;
};

// What the tests need from one list: the page's file name, its stated size and the frame
// rectangles by name. The map is ordered by name, so failures come out in the same order on each
// run.
struct ParsedList {
  std::string texture;
  int width = 0, height = 0;
  std::map<std::string, ListedFrame> frames;
};

// Looks up a key in a plist dict, where keys and values are not nested but alternate as siblings:
// <key>size</key><string>{64,32}</string>. The value is whatever node follows the matching key, so
// the caller must know its type. The first match wins if a key is repeated.
pugi::xml_node valueOf(pugi::xml_node dict, const char* key) {
  // Stepping by the name "key" passes over the values between the keys. On a null dict, child()
  // gives a null node and the loop does not run, so lookups can be chained without checking each
  // one.
  for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key")) {
    if (std::string(k.text().get()) == key) return k.next_sibling();
  }
  // A null node reads as an empty string, the number 0 and an empty name, so a missing key ends in
  // a failed expectation in parseList rather than a crash.
  return {};
}

// Read with a plain XML parser, independently of the packer that wrote the lists.
ParsedList parseList(const std::string& path) {
  ParsedList out;
  pugi::xml_document doc;
  // EXPECT rather than ASSERT, since GoogleTest's fatal assertions work only in functions that
  // return void. After a failed load the function carries on with an empty document and returns an
  // empty list, with the failures already recorded.
  EXPECT_TRUE(doc.load_file(path.c_str())) << path;
  pugi::xml_node root = doc.child("plist").child("dict");
  pugi::xml_node meta = valueOf(root, "metadata");
  EXPECT_EQ(valueOf(meta, "format").text().as_int(), 2) << path;
  out.texture = valueOf(meta, "textureFileName").text().get();
  // The metadata names the page twice. The page test decodes textureFileName only, so the two must
  // agree for that check to cover both.
  EXPECT_EQ(out.texture, std::string(valueOf(meta, "realTextureFileName").text().get())) << path;
  // sscanf returns the number of values it stored, so 2 means that both were read: "{1024,512}"
  // gives width 1024 and height 512. If the text is missing, both stay 0.
  EXPECT_EQ(std::sscanf(valueOf(meta, "size").text().get(), "{%d,%d}", &out.width, &out.height), 2) << path;
  pugi::xml_node frames = valueOf(root, "frames");
  for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) {
    // Each frame's key is followed by a dict of its own, and this takes the next sibling of that
    // type.
    pugi::xml_node d = k.next_sibling("dict");
    ListedFrame f;
    // The text nests position and size: "{{2,4},{268,261}}" gives x 2, y 4, w 268, h 261 and a
    // count of 4.
    EXPECT_EQ(std::sscanf(valueOf(d, "frame").text().get(), "{{%d,%d},{%d,%d}}", &f.x, &f.y, &f.w, &f.h), 4) << k.text().get();
    // A plist boolean is an empty element, <true/> or <false/>, so its value is the element's name
    // and not its text. Frames must be unrotated because the page test takes w and h directly as
    // the extents on the page.
    EXPECT_STREQ(valueOf(d, "rotated").name(), "false") << k.text().get();
    out.frames[k.text().get()] = f;
  }
  return out;
}

// The -1 defaults can equal no real size, so a picture that failed to load also fails the size
// comparisons that follow.
struct Decoded {
  int w = -1, h = -1;
};

// Loads a picture from disk just to learn its pixel size. It needs neither renderer nor texture
// cache, so plain tests can call it. A failed load is recorded here with the SDL_image message and
// does not stop the caller, which goes on with -1 by -1.
Decoded decode(const std::string& path) {
  SDL_Surface* s = IMG_Load(path.c_str());
  if (s == nullptr) {
    ADD_FAILURE() << path << ": " << IMG_GetError();
    return {};
  }
  // The size is copied out before the surface is freed, as its fields may not be read afterwards.
  // The surface belongs to this function and never leaves it.
  Decoded d{s->w, s->h};
  SDL_FreeSurface(s);
  return d;
}

// The engine's file services and an offscreen renderer for the texture cache.
class SheetsTest : public ::testing::Test {
 protected:
  // Points the file services at the shipped resources first, with "sprites" as search path so that
  // sheets can be loaded by bare list name. The renderer then has to exist and be current before a
  // test loads a page as a texture. Its 16 by 16 size does not matter, because these tests draw
  // nothing. If it cannot be created, the fatal assertion keeps the test body from running.
  void SetUp() override {
    engine::FileUtils::getInstance()->setResourceRoot(PELLARO_RESOURCES_DIR);
    engine::FileUtils::getInstance()->setSearchPaths({"sprites"});
    renderer_ = engine::Renderer::createOffscreen(16, 16);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    renderer_->makeCurrent();
  }
  // Goes from users to what they use: objects waiting in the autorelease pool, then the cached
  // frames, then the textures, and last the renderer the textures were loaded under. Dropping the
  // frame cache also isolates the tests: the catalogue test leaves its sheets registered, while
  // the factory test expects null from each factory at its start. GoogleTest runs this even after
  // a failed SetUp, when renderer_ is null and reset() does nothing.
  void TearDown() override {
    engine::AutoreleasePool::getInstance()->clear();
    engine::SpriteFrameCache::destroyInstance();
    engine::TextureCache::getInstance()->removeAllTextures();
    renderer_.reset();
  }
  // Owned by the fixture, which GoogleTest creates anew for each test, so no renderer is shared
  // between tests.
  std::unique_ptr<engine::Renderer> renderer_;
};

// Compares the catalogue and the frame list in both directions, so a frame missing on either side
// is reported by name.
TEST_F(SheetsTest, CatalogueNamesExactlyTheFramesOfEachSheet) {
  for (const Sheet& sheet : sheets()) {
    SCOPED_TRACE(sheet.name);
    // Fatal, because without the list each name below would be reported as missing and hide the
    // real cause. It also ends the test for the sheets that follow.
    ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet.listFile));
    std::vector<std::string> listed = engine::SpriteFrameCache::getInstance()->frameNamesOfFile(sheet.listFile);
    std::set<std::string> inList(listed.begin(), listed.end());
    std::set<std::string> inCatalogue;
    for (const CatalogueEntry& e : sheet.entries) {
      // Compares text, not addresses, as one side is a std::string. It catches a member that holds
      // the name of another frame, even if that frame is in the sheet.
      EXPECT_EQ(*e.constant, e.frame);
      EXPECT_TRUE(inList.count(*e.constant)) << *e.constant << " is not in " << sheet.listFile;
      inCatalogue.insert(*e.constant);
    }
    // The opposite direction: a frame that was added to the sheet but has no row in the catalogue
    // shows up here.
    for (const std::string& name : listed) {
      EXPECT_TRUE(inCatalogue.count(name)) << name << " of " << sheet.listFile << " has no catalogue member";
    }
    // A set keeps a repeated name once, so the sizes differ when two members share a frame. With
    // the 7 flags, if fr also held "es.png", the set would have 6 names against 7 entries.
    EXPECT_EQ(inCatalogue.size(), sheet.entries.size()) << "two members name the same frame";
  }
}

// Takes each sheet through its three states: not registered, registered and removed. Each sheet is
// removed before the next one starts, so the null checks never run with an earlier sheet still
// registered by this loop.
TEST_F(SheetsTest, FactoriesNeedTheirSheetRegistered) {
  for (const Sheet& sheet : sheets()) {
    SCOPED_TRACE(sheet.name);
    for (const CatalogueEntry& e : sheet.entries) {
      // Building a sprite must not load the sheet by itself. The caller has to register it first
      // and gets null otherwise.
      EXPECT_EQ(e.factory(), nullptr) << *e.constant << " before registration";
    }
    sheet.add();
    for (const CatalogueEntry& e : sheet.entries) {
      // The test does not release the sprite itself; TearDown clears the autorelease pool.
      engine::Sprite* s = e.factory();
      // Fatal, since the sprite is dereferenced just below.
      ASSERT_NE(s, nullptr) << *e.constant;
      const engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(*e.constant);
      ASSERT_NE(frame, nullptr);
      // The sprite must take the frame's original size, which the cache reports separately, so the
      // expected numbers are not repeated in this test.
      EXPECT_EQ(s->getContentSize().width, frame->getOriginalSize().width) << *e.constant;
      EXPECT_EQ(s->getContentSize().height, frame->getOriginalSize().height) << *e.constant;
    }
    sheet.remove();
    // One factory stands for the whole sheet here, as remove() is a single call for all its
    // frames.
    EXPECT_EQ(sheet.entries.front().factory(), nullptr) << "after removal";
  }
}

// Checks the list against the picture it names, using only the XML parser and the image decoder,
// so an error in the engine's own loading cannot hide one in the files.
TEST(SheetPages, DecodeAtTheirListedSizeWithFramesInsideAndApart) {
  for (const Sheet& sheet : sheets()) {
    SCOPED_TRACE(sheet.name);
    ParsedList list = parseList(spritesDir() + sheet.listFile);
    const Decoded page = decode(spritesDir() + list.texture);
    EXPECT_EQ(page.w, list.width);
    EXPECT_EQ(page.h, list.height);
    EXPECT_LE(list.width, 2048);
    EXPECT_LE(list.height, 2048);
    // Copied into a vector because the pair loop below needs access by index, which a map does not
    // give.
    std::vector<std::pair<std::string, ListedFrame>> frames(list.frames.begin(), list.frames.end());
    for (size_t i = 0; i < frames.size(); ++i) {
      const ListedFrame& a = frames[i].second;
      // The right and bottom edges are exclusive: a frame at x 2 with width 268 ends at 270 and
      // still fits a page 270 wide. An empty frame fails too, which covers rectangles that did not
      // parse.
      EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.w > 0 && a.h > 0 && a.x + a.w <= list.width && a.y + a.h <= list.height)
          << frames[i].first << " leaves the page";
      // Starting at i + 1 visits each pair once and never compares a frame with itself; 7 frames
      // make 21 pairs.
      for (size_t j = i + 1; j < frames.size(); ++j) {
        // A gap along one axis is enough, whichever of the two frames comes first, hence four
        // alternatives. If a starts at x 0 and is 268 wide, b may start at x 270, since 268 + 2 <=
        // 270, but at 269 it must be clear of a vertically.
        const ListedFrame& b = frames[j].second;
        // Two pixels apart at least, so filtered edges never sample a neighbour.
        const bool apart = a.x + a.w + 2 <= b.x || b.x + b.w + 2 <= a.x || a.y + a.h + 2 <= b.y || b.y + b.h + 2 <= a.y;
        EXPECT_TRUE(apart) << frames[i].first << " and " << frames[j].first << " touch or overlap";
      }
    }
  }
}

// Sizes the game's layout relies on. exact: the size must match; otherwise it is the least
// size that leaves room for the stretch rectangle the game draws the frame with.
struct SizeRule {
  const char* list;
  const char* frame;
  // In pixels. Each is either the required size or the smallest allowed one, depending on the flag
  // for its axis.
  int w, h;
  // Set separately for each axis, because a frame may be stretched along one and drawn at its own
  // size along the other.
  bool exactW, exactH;
  // Only shown in the failure trace. The rectangle it mentions is not parsed, so the text and the
  // numbers must be changed together.
  const char* why;
};

TEST(SheetPages, FramesFitHowTheGameDrawsThem) {
  // Most least sizes are the stretch rectangle's far edge plus one pixel, so that something is
  // left for the cap behind it: (40,40,20,20) needs 40 + 20 + 1 = 61, (70,0,20,128) needs a width
  // of 91, and (60,0,80,h) needs 141. Where two caps are given, one pixel must remain between
  // them: 130 + 130 + 1 = 261 and 34 + 34 + 1 = 69. The exact 268 of the tiles is 4 + 260 + 4. If
  // the game changes a stretch rectangle, work out its row again.
  const SizeRule rules[] = {
      {"sprite_play_0.plist", "piano_tile", 268, 268, true, true, "centre (4,4,260,260) in a 270-wide lane"},
      {"sprite_play_0.plist", "piano_tile_gold", 268, 268, true, true, "centre (4,4,260,260)"},
      {"sprite_play_0.plist", "piano_tile_touch", 268, 268, true, true, "centre (4,4,260,260)"},
      {"sprite_play_0.plist", "piano_tile_touch_long", 268, 261, true, false, "caps of 130 above and below"},
      {"sprite_play_0.plist", "piano_indicator", 1, 69, false, false, "caps of 34 above and below"},
      {"sprite_play_0.plist", "piano_line", 2, 2, false, false, "centre (0,0,2,2)"},
      {"sprite_ui_0.plist", "common_button.png", 61, 61, false, false, "centre (40,40,20,20)"},
      {"sprite_ui_0.plist", "common_button_highlight.png", 61, 61, false, false, "centre (40,40,20,20)"},
      {"sprite_ui_0.plist", "music_category_normal.png", 61, 61, false, false, "centre (40,40,20,20)"},
      {"sprite_ui_0.plist", "music_category_highlight.png", 61, 61, false, false, "centre (40,40,20,20)"},
      {"sprite_ui_0.plist", "music_category_selected.png", 61, 61, false, false, "centre (40,40,20,20)"},
      {"sprite_ui_0.plist", "play_top_normal.png", 91, 128, false, true, "caps (70,0,20,128)"},
      {"sprite_ui_0.plist", "play_top_highlight.png", 91, 128, false, true, "caps (70,0,20,128)"},
      {"sprite_ui_0.plist", "claim_button_normal.png", 91, 128, false, true, "caps (70,0,20,128)"},
      {"sprite_ui_0.plist", "claim_button_highlight.png", 91, 128, false, true, "caps (70,0,20,128)"},
      {"sprite_ui_0.plist", "play_song_normal.png", 56, 87, false, true, "caps (45,45,10,0) at height 87"},
      {"sprite_ui_0.plist", "play_song_highlight.png", 56, 87, false, true, "caps (45,45,10,0) at height 87"},
      {"sprite_ui_0.plist", "shop_item.png", 141, 128, false, true, "caps (60,0,80,h) at height 128"},
      {"sprite_ui_0.plist", "shop_buy.png", 141, 128, false, true, "caps (60,0,80,h) at height 128"},
      {"sprite_ui_0.plist", "shop_buy_selected.png", 141, 128, false, true, "caps (60,0,80,h) at height 128"},
      {"sprite_ui_0.plist", "normalBar.png", 191, 1, false, false, "caps (40,0,150,h) in the shop"},
      {"sprite_ui_0.plist", "daily_rewared_highlight.png", 74, 74, false, false, "caps (65,65,8,8)"},
      {"sprite_ui_0.plist", "bottomMenuBar.png", 1080, 3, true, false, "the full design width; centre (0,0,w,h-2)"},
      {"sprite_ui_0.plist", "home_selected.png", 270, 1, true, false, "four tab highlights side by side fill 1080"},
      {"sprite_ui_0.plist", "music_selected.png", 270, 1, true, false, "four tab highlights side by side fill 1080"},
      {"sprite_ui_0.plist", "bonus_selected.png", 270, 1, true, false, "four tab highlights side by side fill 1080"},
      {"sprite_ui_0.plist", "setting_selected.png", 270, 1, true, false, "four tab highlights side by side fill 1080"},
      {"sprite_ui_0.plist", "item_music.png", 155, 56, true, false, "centre (0,50,155,5), drawn 155 wide"},
      {"sprite_ui_0.plist", "item_bonus.png", 155, 61, true, false, "centre (0,50,155,10), drawn 155 wide"},
      {"sprite_ui_0.plist", "item_share.png", 155, 61, true, false, "centre (0,50,155,10), drawn 155 wide"},
  };
  // Keeps each parsed list, so a file is read once and the expectations inside parseList do not
  // report the same problem for each rule.
  std::map<std::string, ParsedList> lists;
  for (const SizeRule& r : rules) {
    SCOPED_TRACE(std::string(r.frame) + ": " + r.why);
    if (!lists.count(r.list)) lists[r.list] = parseList(spritesDir() + r.list);
    const auto& frames = lists[r.list].frames;
    auto it = frames.find(r.frame);
    // Fatal, because the iterator is dereferenced next. A missing frame therefore ends the test,
    // and the rules after it are not checked in that run.
    ASSERT_NE(it, frames.end());
    // For piano_tile_touch_long the width must be exactly 268, while on the next line a height of
    // 261 or more passes.
    if (r.exactW) EXPECT_EQ(it->second.w, r.w); else EXPECT_GE(it->second.w, r.w);
    if (r.exactH) EXPECT_EQ(it->second.h, r.h); else EXPECT_GE(it->second.h, r.h);
  }
  // The four top-bar counters stand 270 points apart: each must fit its slot.
  EXPECT_LE(lists["sprite_ui_0.plist"].frames["normalBar.png"].w, 265);
  // The two bars must be equally wide. No rule above looks up clickedBar.png, but if it were
  // missing, operator[] would add an empty frame of width 0, which cannot equal normalBar's width
  // of at least 191.
  EXPECT_EQ(lists["sprite_ui_0.plist"].frames["normalBar.png"].w, lists["sprite_ui_0.plist"].frames["clickedBar.png"].w);
}

// These pictures must match the 1080 by 1920 design size exactly; a larger one fails as well. A
// missing file does not stop the loop, so the remaining pictures are still checked.
TEST(Pictures, BackgroundsAndSplashCoverTheDesignScreen) {
  for (const char* file : {"background/bg_main.jpg", "background/bg_play.jpg", "background/bg_result.jpg",
                           "background/bg_00.jpg", "splash.png"}) {
    SCOPED_TRACE(file);
    const Decoded d = decode(spritesDir() + file);
    EXPECT_EQ(d.w, 1080);
    EXPECT_EQ(d.h, 1920);
  }
}

}  // namespace
