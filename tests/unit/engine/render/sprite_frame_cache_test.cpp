// Frame lists (.plist) into the sprite-frame cache: the formats, page lookup, bad input, removal.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/core/files.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "render_fixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Wraps two ready-made dict bodies into a complete property list. Both bodies go in unescaped, so
// callers pass finished markup, and an empty metadataBody leaves an empty metadata dict, which is
// how the list without a page name is built.
std::string frameListXml(const std::string& framesBody, const std::string& metadataBody) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>frames</key>
  <dict>)" + framesBody + R"(</dict>
  <key>metadata</key>
  <dict>)" + metadataBody + R"(</dict>
</dict>
</plist>
)";
}

// The numbers arrive as text and are not checked here, so a test can pass a broken value such as
// "{{zero,0},{8,8}}". The rect's width and height are those of the upright picture: turned.png, 16
// x 8 at (30, 2), takes up 8 x 16 pixels of the page. sourceColorRect is the same dummy for each
// frame, so no expected value may depend on it.
std::string format2Frame(const std::string& name, const std::string& frame, bool rotated, const std::string& offset,
                         const std::string& sourceSize) {
    return "<key>" + name + "</key><dict><key>frame</key><string>" + frame + "</string><key>offset</key><string>" +
           offset + "</string><key>rotated</key>" + (rotated ? "<true/>" : "<false/>") +
           "<key>sourceColorRect</key><string>{{0,0},{1,1}}</string><key>sourceSize</key><string>" + sourceSize +
           "</string></dict>";
}

// Says the same as format2Frame under the other format's keys. spriteSize is fixed at {1,1}, which
// disagrees with textureRect on purpose of no test value: the sizes expected below come from
// textureRect and spriteSourceSize. Without an alias the aliases array is left empty rather than
// holding an empty name.
std::string format3Frame(const std::string& name, const std::string& rect, bool rotated, const std::string& offset,
                         const std::string& sourceSize, const std::string& alias = "") {
    return "<key>" + name + "</key><dict><key>aliases</key><array>" +
           (alias.empty() ? "" : "<string>" + alias + "</string>") + "</array><key>spriteOffset</key><string>" +
           offset + "</string><key>spriteSize</key><string>{1,1}</string><key>spriteSourceSize</key><string>" +
           sourceSize + "</string><key>textureRect</key><string>" + rect + "</string><key>textureRotated</key>" +
           (rotated ? "<true/>" : "<false/>") + "</dict>";
}

// The page name is written as given and is meant relative to the list's own folder: "page.png" in
// a list under sheets/ is sheets/page.png.
std::string metadata(int format, const std::string& page) {
    return "<key>format</key><integer>" + std::to_string(format) + "</integer><key>textureFileName</key><string>" +
           page + "</string>";
}

// Gives each test its own resource root holding a sheets folder and one page, and puts the
// previous file settings back afterwards.
class FrameCacheTest : public rendertest::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // The process id keeps test programs running side by side apart, and the test name does so
        // for tests within one process.
        dir_ = fs::temp_directory_path() /
               ("pellaro-frames-" + std::to_string(::getpid()) + "-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an earlier run with the same process id may have left; a folder that does
        // not exist is no error here.
        fs::remove_all(dir_);
        // Makes dir_ and sheets in one call. It has to come before the first write, since an
        // ofstream does not create folders.
        fs::create_directories(dir_ / "sheets");
        // FileUtils is shared by the whole process, so its settings are read before they are
        // overwritten. Otherwise later tests would go on looking in a folder that TearDown has
        // deleted.
        savedRoot_ = FileUtils::getInstance()->getResourceRoot();
        savedPaths_ = FileUtils::getInstance()->getSearchPaths();
        FileUtils::getInstance()->setResourceRoot(dir_.string());
        // Search paths start out empty; FindsThePage sets the one it needs itself.
        FileUtils::getInstance()->setSearchPaths({});
        // A 64 x 64 page.
        ASSERT_TRUE(rendertest::quarters(64).savePNG((dir_ / "sheets" / "page.png").string()));
    }
    // GoogleTest calls this even when an assertion in SetUp failed, so the settings are restored
    // in that case too. The folder goes last, once nothing points to it any more.
    void TearDown() override {
        FileUtils::getInstance()->setResourceRoot(savedRoot_);
        FileUtils::getInstance()->setSearchPaths(savedPaths_);
        RenderTest::TearDown();
        fs::remove_all(dir_);
    }
    // The path is relative to dir_. The temporary stream closes at the end of the statement, so
    // the text is on disk before a test asks the cache to load it.
    void write(const std::string& rel, const std::string& text) {
        std::ofstream(dir_ / rel, std::ios::binary) << text;
    }
    SpriteFrameCache* cache() { return SpriteFrameCache::getInstance(); }

    fs::path dir_;
    // What FileUtils held before SetUp changed it.
    std::string savedRoot_;
    std::vector<std::string> savedPaths_;
};

// Describes the same three frames in both formats and expects equal results. The names differ
// between the lists because the cache looks frames up by name alone, and a shared name would leave
// just the later frame to check.
TEST_F(FrameCacheTest, ReadsFormatsTwoAndThreeAlike) {
    write("sheets/two.plist",
          frameListXml(format2Frame("plain.png", "{{0,0},{20,10}}", false, "{0,0}", "{20,10}") +
                           format2Frame("turned.png", "{{30,2},{16,8}}", true, "{0,0}", "{16,8}") +
                           format2Frame("trimmed.png", "{{2,40},{10,6}}", false, "{1,-2}", "{14,12}"),
                       metadata(2, "page.png")));
    // The trimmed frame also carries an alias here, which must lead to the same data as its real
    // name.
    write("sheets/three.plist",
          frameListXml(format3Frame("plain3", "{{0,0},{20,10}}", false, "{0,0}", "{20,10}") +
                           format3Frame("turned3", "{{30,2},{16,8}}", true, "{0,0}", "{16,8}") +
                           format3Frame("trimmed3", "{{2,40},{10,6}}", false, "{1,-2}", "{14,12}", "trimmed3-alias"),
                       metadata(3, "page.png")));
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("sheets/two.plist"));
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("sheets/three.plist"));

    // A row pairs the names a frame has in the two lists with the values both must give. The last
    // row repeats the trimmed frame to check its alias.
    const struct {
        const char* two;
        const char* three;
        // Width and height as stored in the list: for a turned frame they stay 16 x 8 and are not
        // swapped.
        Rect rect;
        bool rotated;
        Vec2 offset;
        Size original;
    } cases[] = {
        {"plain.png", "plain3", Rect(0, 0, 20, 10), false, {0, 0}, {20, 10}},
        {"turned.png", "turned3", Rect(30, 2, 16, 8), true, {0, 0}, {16, 8}},
        {"trimmed.png", "trimmed3", Rect(2, 40, 10, 6), false, {1, -2}, {14, 12}},
        {"trimmed.png", "trimmed3-alias", Rect(2, 40, 10, 6), false, {1, -2}, {14, 12}},
    };
    for (const auto& c : cases) {
        for (const char* name : {c.two, c.three}) {
            const SpriteFrame* f = cache()->getSpriteFrameByName(name);
            ASSERT_NE(f, nullptr) << name;
            EXPECT_EQ(f->getRect(), c.rect) << name;
            EXPECT_EQ(f->isRotated(), c.rotated) << name;
            EXPECT_EQ(f->getOffset(), c.offset) << name;
            EXPECT_EQ(f->getOriginalSize(), c.original) << name;
            EXPECT_EQ(f->getTexture()->getPixelsWide(), 64) << name;
        }
    }
    // Both lists share the page through the texture cache.
    EXPECT_EQ(cache()->getSpriteFrameByName("plain.png")->getTexture(),
              cache()->getSpriteFrameByName("plain3")->getTexture());

    // The sprite takes the untrimmed 14 x 12 as its size, not the 10 x 6 cut from the page.
    Sprite* s = Sprite::createWithSpriteFrameName("trimmed.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(14.f, 12.f));
    EXPECT_EQ(Sprite::createWithSpriteFrameName("nothing.png"), nullptr);
}

// Covers three sources for the page: the metadata, the list's own name, and the caller's second
// argument.
TEST_F(FrameCacheTest, FindsThePage) {
    // Beside the list even when the list was named through a search path.
    write("sheets/ui.plist", frameListXml(format2Frame("a.png", "{{0,0},{8,8}}", false, "{0,0}", "{8,8}"),
                                          metadata(2, "page.png")));
    // With this path "ui.plist" leads to sheets/ui.plist. Both spellings name one file, so both
    // must report it as loaded.
    FileUtils::getInstance()->setSearchPaths({"sheets"});
    EXPECT_TRUE(cache()->addSpriteFramesWithFile("ui.plist"));
    EXPECT_TRUE(cache()->isSpriteFramesWithFileLoaded("ui.plist"));
    EXPECT_TRUE(cache()->isSpriteFramesWithFileLoaded("sheets/ui.plist"));

    // No metadata: the list's own name with ".png".
    fs::copy_file(dir_ / "sheets" / "page.png", dir_ / "sheets" / "bare.png");
    // The empty metadata lacks the format number as well, and the frame must still be read. The
    // page becomes sheets/bare.png, the copy made just above.
    write("sheets/bare.plist", frameListXml(format2Frame("b.png", "{{0,0},{8,8}}", false, "{0,0}", "{8,8}"), ""));
    EXPECT_TRUE(cache()->addSpriteFramesWithFile("sheets/bare.plist"));
    EXPECT_NE(cache()->getSpriteFrameByName("b.png"), nullptr);

    // The explicit page wins.
    write("sheets/other.plist", frameListXml(format2Frame("c.png", "{{0,0},{8,8}}", false, "{0,0}", "{8,8}"),
                                             metadata(2, "missing.png")));
    // The metadata names a page that does not exist, so loading can succeed only through the
    // argument.
    EXPECT_TRUE(cache()->addSpriteFramesWithFile("sheets/other.plist", "sheets/page.png"));
}

// A refused list must leave no trace: it is not reported as loaded, and its frames cannot be
// found.
TEST_F(FrameCacheTest, RefusesWhatIsNotAFrameList) {
    write("sheets/garbage.plist", "this is not xml <<<");
    // Well-formed XML, but with an array where the top-level dict belongs.
    write("sheets/nodict.plist", "<plist><array/></plist>");
    write("sheets/nopage.plist", frameListXml(format2Frame("x.png", "{{0,0},{8,8}}", false, "{0,0}", "{8,8}"),
                                              metadata(2, "absent.png")));
    // Seen from sheets/, this page name climbs above the resource root.
    write("sheets/escape.plist", frameListXml(format2Frame("y.png", "{{0,0},{8,8}}", false, "{0,0}", "{8,8}"),
                                              metadata(2, "../../etc/page.png")));
    // The last name, absent.plist, is never written and stands for a missing file.
    for (const char* list : {"sheets/garbage.plist", "sheets/nodict.plist", "sheets/nopage.plist",
                             "sheets/escape.plist", "sheets/absent.plist"}) {
        EXPECT_FALSE(cache()->addSpriteFramesWithFile(list)) << list;
        EXPECT_FALSE(cache()->isSpriteFramesWithFileLoaded(list)) << list;
    }
    // Both frames are well formed in themselves, so finding one would mean that frames were stored
    // before the page was settled.
    EXPECT_EQ(cache()->getSpriteFrameByName("x.png"), nullptr);
    EXPECT_EQ(cache()->getSpriteFrameByName("y.png"), nullptr);
}

// A bad frame costs only itself: the list still loads, and good frames before and after the bad
// ones are kept.
TEST_F(FrameCacheTest, SkipsBadFramesKeepsGoodOnes) {
    // The page is 64 x 64. outside.png ends at 60 + 8 = 68. turnedOutside.png would fit upright,
    // but turned it is 30 wide and ends at 40 + 30 = 70. 1e39 is beyond the largest float, about
    // 3.4e38, while 1e7 is an ordinary finite float, so a check for infinity alone would let
    // absurdSource.png through.
    write("sheets/mixed.plist",
          frameListXml(format2Frame("good.png", "{{0,0},{8,8}}", false, "{0,0}", "{8,8}") +
                           format2Frame("outside.png", "{{60,60},{8,8}}", false, "{0,0}", "{8,8}") +
                           format2Frame("turnedOutside.png", "{{40,0},{8,30}}", true, "{0,0}", "{8,30}") +
                           format2Frame("short.png", "{{0,0},{8}}", false, "{0,0}", "{8,8}") +
                           format2Frame("words.png", "{{zero,0},{8,8}}", false, "{0,0}", "{8,8}") +
                           format2Frame("negative.png", "{{-4,0},{8,8}}", false, "{0,0}", "{8,8}") +
                           format2Frame("empty.png", "{{0,0},{0,8}}", false, "{0,0}", "{8,8}") +
                           "<key>notadict.png</key><string>{{0,0},{8,8}}</string>" +
                           format2Frame("infiniteSource.png", "{{2,2},{60,20}}", false, "{0,0}", "{99,1e39}") +
                           format2Frame("nanSource.png", "{{2,2},{8,8}}", false, "{0,0}", "{-nan,8}") +
                           format2Frame("absurdSource.png", "{{2,2},{8,8}}", false, "{0,0}", "{8,1e7}") +
                           format2Frame("infiniteOffset.png", "{{2,2},{8,8}}", false, "{-1e39,0}", "{8,8}") +
                           format3Frame("nanRect.png", "{{0,0},{-nan,8}}", false, "{0,0}", "{8,8}") +
                           format2Frame("noSourceSize.png", "{{8,8},{4,4}}", false, "{0,0}", "") +
                           format2Frame("alsoGood.png", "{{8,0},{8,8}}", false, "{0,0}", "{8,8}"),
                       metadata(2, "page.png")));
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("sheets/mixed.plist"));
    EXPECT_NE(cache()->getSpriteFrameByName("good.png"), nullptr);
    EXPECT_NE(cache()->getSpriteFrameByName("alsoGood.png"), nullptr);
    // Asserted rather than expected, because the next line dereferences the result.
    ASSERT_NE(cache()->getSpriteFrameByName("noSourceSize.png"), nullptr);
    // An empty source size is not an error: the frame falls back to the size of its rect, 4 x 4.
    EXPECT_EQ(cache()->getSpriteFrameByName("noSourceSize.png")->getOriginalSize(), Size(4.f, 4.f));
    for (const char* bad : {"outside.png", "turnedOutside.png", "short.png", "words.png", "negative.png",
                            "empty.png", "notadict.png", "infiniteSource.png", "nanSource.png", "absurdSource.png",
                            "infiniteOffset.png", "nanRect.png"}) {
        EXPECT_EQ(cache()->getSpriteFrameByName(bad), nullptr) << bad;
    }
}

// Both lists define shared.png, at x 0 in a.plist and at x 16 in b.plist, so the origin tells
// whose frame the cache holds.
TEST_F(FrameCacheTest, RemovingAListKeepsFramesAnotherListReplaced) {
    write("sheets/a.plist", frameListXml(format2Frame("shared.png", "{{0,0},{8,8}}", false, "{0,0}", "{8,8}") +
                                             format2Frame("onlyA.png", "{{8,0},{8,8}}", false, "{0,0}", "{8,8}"),
                                         metadata(2, "page.png")));
    write("sheets/b.plist", frameListXml(format2Frame("shared.png", "{{16,0},{8,8}}", false, "{0,0}", "{8,8}"),
                                         metadata(2, "page.png")));
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("sheets/a.plist"));
    // Made while onlyA.png is still cached, to be looked at again after its list has been removed.
    Sprite* keeps = Sprite::createWithSpriteFrameName("onlyA.png");
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("sheets/b.plist"));
    EXPECT_EQ(cache()->getSpriteFrameByName("shared.png")->getRect().origin.x, 16.f);

    // Removal goes by which list a frame now belongs to, not by name alone: a.plist also names
    // shared.png, but b.plist has since replaced it, so just onlyA.png goes.
    cache()->removeSpriteFramesFromFile("sheets/a.plist");
    EXPECT_FALSE(cache()->isSpriteFramesWithFileLoaded("sheets/a.plist"));
    EXPECT_EQ(cache()->getSpriteFrameByName("onlyA.png"), nullptr);
    ASSERT_NE(cache()->getSpriteFrameByName("shared.png"), nullptr);
    EXPECT_EQ(cache()->getSpriteFrameByName("shared.png")->getRect().origin.x, 16.f);
    // A sprite made from a removed frame keeps its picture.
    EXPECT_NE(keeps->getTexture(), nullptr);

    // Loading a list again replaces its frames rather than doubling them.
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("sheets/b.plist"));
    // The names recorded for a list start afresh on each load; appending them would give
    // shared.png twice.
    EXPECT_EQ(cache()->frameNamesOfFile("sheets/b.plist"), std::vector<std::string>{"shared.png"});
}

}  // namespace
