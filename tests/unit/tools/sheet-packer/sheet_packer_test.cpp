// The sheet packer's pieces: page layout, frame-list round trip and the catalogue's names.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue.h"
#include "frame_list.h"
#include "max_rects.h"
#include "page.h"
#include "support/scratch_dir.h"

namespace {

bool apart(const sheet::Rect& a, const sheet::Rect& b) {
  return a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
}

void expectValidLayout(const std::vector<sheet::Size>& sizes, const sheet::PageLayout& page) {
  ASSERT_EQ(page.rects.size(), sizes.size());
  for (size_t i = 0; i < sizes.size(); ++i) {
    const sheet::Rect& r = page.rects[i];
    EXPECT_EQ(r.w, sizes[i].w) << i;
    EXPECT_EQ(r.h, sizes[i].h) << i;
    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= page.width && r.y + r.h <= page.height) << i;
    for (size_t j = i + 1; j < sizes.size(); ++j) {
      EXPECT_TRUE(apart(r, page.rects[j])) << i << " overlaps " << j;
    }
  }
}

TEST(SheetLayout, PacksMixedSizesWithoutOverlapOnAPageNoBiggerThanNeeded) {
  // A wide bar, large squares and many small icons, like the interface sheet.
  std::vector<sheet::Size> sizes = {{1082, 252}, {542, 542}, {542, 542}};
  std::mt19937 rng(7);
  for (int i = 0; i < 60; ++i) sizes.push_back({20 + static_cast<int>(rng() % 200), 20 + static_cast<int>(rng() % 200)});
  auto page = sheet::choosePage(sizes, 2048);
  ASSERT_TRUE(page.has_value());
  expectValidLayout(sizes, *page);
  long long area = 0;
  for (const auto& s : sizes) area += static_cast<long long>(s.w) * s.h;
  EXPECT_GE(static_cast<long long>(page->width) * page->height, area);
  EXPECT_EQ(page->height % 32, 0);
  EXPECT_LE(page->width, 2048);
}

TEST(SheetLayout, ExactFitsAndRefusals) {
  struct Case {
    const char* what;
    std::vector<sheet::Size> sizes;
    int maxSide;
    bool fits;
  };
  const Case cases[] = {
      {"four quarters fill the page exactly", {{32, 32}, {32, 32}, {32, 32}, {32, 32}}, 64, true},
      {"one frame as big as the page", {{64, 64}}, 64, true},
      {"a frame wider than the largest page", {{65, 10}}, 64, false},
      {"together more than the largest page", {{64, 40}, {64, 40}}, 64, false},
      {"an empty frame", {{0, 10}}, 64, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto page = sheet::choosePage(c.sizes, c.maxSide);
    EXPECT_EQ(page.has_value(), c.fits);
    if (page) {
      expectValidLayout(c.sizes, *page);
    }
  }
}

TEST(SheetPixels, TransparentPixelsTakeTheNearestVisibleColour) {
  // One row: opaque red, half-transparent blue, then three transparent black pixels.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 5, 1, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(s, nullptr);
  auto* p = static_cast<uint8_t*>(s->pixels);
  const uint8_t row[5][4] = {{255, 0, 0, 255}, {0, 0, 255, 128}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
  std::memcpy(p, row, sizeof row);
  sheet::bleedTransparentColours(s);
  const uint8_t want[5][4] = {{255, 0, 0, 255}, {0, 0, 255, 128}, {0, 0, 255, 0}, {0, 0, 255, 0}, {0, 0, 255, 0}};
  for (int i = 0; i < 5; ++i) {
    for (int c = 0; c < 4; ++c) EXPECT_EQ(p[i * 4 + c], want[i][c]) << "pixel " << i << " channel " << c;
  }
  SDL_FreeSurface(s);

  // Nothing visible: nothing to take a colour from, and nothing changes.
  SDL_Surface* empty = SDL_CreateRGBSurfaceWithFormat(0, 3, 3, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(empty, nullptr);
  std::memset(empty->pixels, 0, static_cast<size_t>(empty->pitch) * 3);
  sheet::bleedTransparentColours(empty);
  const auto* e = static_cast<const uint8_t*>(empty->pixels);
  for (int i = 0; i < empty->pitch * 3; ++i) EXPECT_EQ(e[i], 0);
  SDL_FreeSurface(empty);
}

TEST(FrameList, RoundTripsNamesRectanglesAndPage) {
  test_support::ScratchDir dir;
  const std::string path = dir.path() + "/sheet.plist";
  sheet::FrameList out;
  out.textureFileName = "sheet.png";
  out.width = 256;
  out.height = 96;
  out.frames = {{"zeta.png", {1, 1, 10, 20}}, {"alpha \"q\" & <b>.png", {13, 1, 30, 40}}, {"piano_tile", {45, 3, 7, 9}}};
  std::string error;
  ASSERT_TRUE(sheet::writeFrameList(out, path, error)) << error;

  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("<false/>"), std::string::npos) << "rotated is written as <false/>";
  EXPECT_NE(text.str().find("<integer>2</integer>"), std::string::npos);

  sheet::FrameList back;
  ASSERT_TRUE(sheet::readFrameList(path, back, error)) << error;
  EXPECT_EQ(back.textureFileName, "sheet.png");
  EXPECT_EQ(back.width, 256);
  EXPECT_EQ(back.height, 96);
  ASSERT_EQ(back.frames.size(), 3u);
  EXPECT_EQ(back.frames[0].name, "alpha \"q\" & <b>.png");  // sorted by name
  EXPECT_EQ(back.frames[2].name, "zeta.png");
  EXPECT_EQ(back.frames[2].rect.x, 1);
  EXPECT_EQ(back.frames[2].rect.h, 20);
}

TEST(FrameList, RejectsFilesThatAreNotFrameLists) {
  test_support::ScratchDir dir;
  const struct {
    const char* what;
    const char* text;
  } cases[] = {
      {"not XML", "frames: none"},
      {"no frames dictionary", "<plist><dict><key>metadata</key><dict/></dict></plist>"},
      {"unreadable frame rectangle",
       "<plist><dict><key>frames</key><dict><key>a.png</key><dict><key>frame</key><string>x</string></dict></dict>"
       "<key>metadata</key><dict><key>size</key><string>{8,8}</string></dict></dict></plist>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.path() + "/bad.plist";
    std::ofstream(path) << c.text;
    sheet::FrameList list;
    std::string error;
    EXPECT_FALSE(sheet::readFrameList(path, list, error));
    EXPECT_FALSE(error.empty());
  }
  sheet::FrameList list;
  std::string error;
  EXPECT_FALSE(sheet::readFrameList(dir.path() + "/missing.plist", list, error));
}

TEST(Catalogue, MemberAndFactoryNames) {
  const struct {
    const char* frame;
    const char* member;
    const char* factory;
  } cases[] = {
      {"common_button.png", "common_button", "createCommon_buttonSprite"},
      {"ok-mark.png", "okMark", "createOkMarkSprite"},
      {"GDPR.png", "gDPR", "createGDPRSprite"},
      {"piano_tile", "piano_tile", "createPiano_tileSprite"},
      {"bottomMenuBar.png", "bottomMenuBar", "createBottomMenuBarSprite"},
      {"9lives.png", "", ""},
      {"two words.png", "", ""},
      {".png", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frame);
    const std::string m = sheet::memberName(c.frame);
    EXPECT_EQ(m, c.member);
    if (!m.empty()) {
      EXPECT_EQ(sheet::factoryName(m), c.factory);
    }
  }
}

TEST(Catalogue, GeneratesOneClassPerSheetAndRefusesClashingNames) {
  sheet::CatalogueCode code;
  std::string error;
  ASSERT_TRUE(sheet::generateCatalogue({{"Sprite_x", "x.plist", {"ok-mark.png", "b.png"}}}, code, error)) << error;
  EXPECT_NE(code.header.find("class Sprite_x"), std::string::npos);
  EXPECT_NE(code.header.find("static const std::string okMark;"), std::string::npos);
  EXPECT_NE(code.header.find("static engine::Sprite* createOkMarkSprite();"), std::string::npos);
  EXPECT_NE(code.source.find("const std::string Sprite_x::okMark = \"ok-mark.png\";"), std::string::npos);
  EXPECT_NE(code.source.find("addSpriteFramesWithFile(\"x.plist\")"), std::string::npos);

  EXPECT_FALSE(sheet::generateCatalogue({{"Sprite_x", "x.plist", {"ok-mark.png", "okMark.png"}}}, code, error));
  EXPECT_NE(error.find("okMark"), std::string::npos);
  EXPECT_FALSE(sheet::generateCatalogue({{"Sprite_x", "x.plist", {"bad name.png"}}}, code, error));
}

}  // namespace
