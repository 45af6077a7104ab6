// Language tables from small files written into a scratch resource root.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/files.h"
#include "localization/Localization.h"
#include "support/scratch_dir.h"

namespace {

class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        files()->setResourceRoot(dir.path());
        files()->setSearchPaths({});
        Localization::destroyInstance();
    }
    void TearDown() override {
        Localization::destroyInstance();
        files()->setResourceRoot(PELLARO_RESOURCES_DIR);
    }
    static engine::FileUtils* files() { return engine::FileUtils::getInstance(); }
    void language(const std::string& file, const std::string& json) { dir.write("localization/" + file, json); }
    static Localization* loc() { return Localization::getInstance(); }

    test_support::ScratchDir dir;
};

TEST_F(LocalizationTest, LanguageNumbersPickFileAndFont) {
    for (const char* file : {"en.json", "fr.json", "de.json", "es.json", "kr.json", "jp.json", "vi.json"}) {
        language(file, std::string(R"({"who": ")") + file + "\"}");
    }
    struct Case {
        int language;
        const char* file;
        const char* font;
    } cases[] = {
        {0, "en.json", FontFiles::common}, {2, "fr.json", FontFiles::common},
        {3, "en.json", FontFiles::common},  // Italian has no file
        {4, "de.json", FontFiles::common}, {5, "es.json", FontFiles::common},
        {8, "kr.json", FontFiles::korean},     {9, "jp.json", FontFiles::japanese},
        {20, "vi.json", FontFiles::common}, {0, "en.json", FontFiles::common},  // and back
        {-1, "en.json", FontFiles::common}, {99, "en.json", FontFiles::common},
    };
    for (const Case& c : cases) {
        loc()->load(c.language);
        EXPECT_EQ(loc()->getLanguage(), c.language);
        EXPECT_EQ(Localization::getString("who"), c.file) << c.language;
        EXPECT_EQ(Localization::getFontCommon(), c.font) << c.language;
    }
    EXPECT_STREQ(Localization::getFontJP(), FontFiles::japanese);
    EXPECT_STREQ(Localization::getFontKR(), FontFiles::korean);
}

TEST_F(LocalizationTest, MembersOfTheFile) {
    language("en.json", R"({
        "a": "first", "top.playnow": "Play", "a": "second",
        "n": 5, "o": {"x": "y"}, "arr": ["z"], "t": true, "nul": null,
        "utf": "Ch\u01a1i ngay", "empty": ""
    })");
    loc()->load(0);
    EXPECT_EQ(loc()->getStringForKey("a"), "second");
    EXPECT_EQ(loc()->getStringForKey("top.playnow"), "Play");
    EXPECT_EQ(loc()->getStringForKey("utf"), "Ch\xc6\xa1i ngay");
    EXPECT_EQ(loc()->getStringForKey("empty"), "");
    for (const char* skipped : {"n", "o", "arr", "t", "nul", "x"}) {
        EXPECT_EQ(loc()->getStringForKey(skipped), std::string("[") + skipped + "]");
    }
    EXPECT_EQ(loc()->size(), 4u);
    EXPECT_EQ(loc()->getStringForKey("top.never"), "[top.never]");
    EXPECT_EQ(loc()->getStringForKey(""), "[]");
}

TEST_F(LocalizationTest, UnusableFilesLeaveAnEmptyTable) {
    std::string deep(100000, '[');  // deeper than any recursive parser's stack would allow
    struct Case {
        const char* name;
        std::string content;
    } cases[] = {
        {"truncated", R"({"a": "x", "b": )"},
        {"array root", R"(["a", "b"])"},
        {"string root", R"("a")"},
        {"empty", ""},
        {"deep nesting", R"({"a": )" + deep},
        {"NUL inside a text", std::string("{\"a\": \"x\0y\"}", 12)},
    };
    for (const Case& c : cases) {
        loc()->load(0);  // nothing yet: missing file
        EXPECT_EQ(loc()->size(), 0u);
        language("en.json", R"({"old": "text"})");
        loc()->load(0);
        ASSERT_EQ(loc()->size(), 1u);
        language("en.json", c.content);
        loc()->load(0);
        EXPECT_EQ(loc()->size(), 0u) << c.name;
        EXPECT_EQ(loc()->getStringForKey("old"), "[old]") << c.name;
        EXPECT_EQ(loc()->getStringForKey("a"), "[a]") << c.name;
        std::remove((dir / "localization/en.json").c_str());
    }
}

TEST_F(LocalizationTest, FormattedTexts) {
    std::string longText(120, 'x');
    language("en.json", std::string(R"({
        "energy": "You have %d energy",
        "mix": "%s got %05.1f%% of %u",
        "long": ")") + longText + R"( %d",
        "empty": "%s",
        "wrongType": "Lives: %s",
        "tooFew": "%d and %d",
        "count": "abc%n",
        "star": "%*d",
        "pointer": "%p",
        "hex": "%lx/%hhd/%c"
    })");
    loc()->load(0);
    EXPECT_EQ(Localization::getStringFmt("energy", 5), "You have 5 energy");
    EXPECT_EQ(Localization::getStringFmt("mix", std::string("Ann"), 99.25, 7u), "Ann got 099.2% of 7");
    EXPECT_EQ(Localization::getStringFmt("mix", "Ann", 99.25f, 7), "Ann got 099.2% of 7");
    EXPECT_EQ(Localization::getStringFmt("long", 123456), longText + " 123456");
    EXPECT_EQ(Localization::getStringFmt("empty", ""), "");
    EXPECT_EQ(Localization::getStringFmt("hex", 255L, 300, 'A'), "ff/300/A");
    // A translation that does not fit its arguments is shown as it stands, never misread.
    EXPECT_EQ(Localization::getStringFmt("wrongType", 3), "Lives: %s");
    EXPECT_EQ(Localization::getStringFmt("tooFew", 1), "%d and %d");
    EXPECT_EQ(Localization::getStringFmt("count"), "abc%n");
    EXPECT_EQ(Localization::getStringFmt("star", 3, 4), "%*d");
    EXPECT_EQ(Localization::getStringFmt("pointer", 3), "%p");
    EXPECT_EQ(Localization::getStringFmt("energy", "five"), "You have %d energy");
    EXPECT_EQ(Localization::getStringFmt("missing", 1), "[missing]");
}

TEST_F(LocalizationTest, ShippedFilesHaveEveryKeyOfTheGame) {
    files()->setResourceRoot(PELLARO_RESOURCES_DIR);
    const char* keys[] = {
        "top.home.title", "top.music.title", "top.bonus.title", "top.settings.title", "top.playnow",
        "top.free", "top.getfreediamond", "top.getfreediamondDescription", "top.home.sharethisgame",
        "top.home.tellyourfriend", "top.music.hot", "top.music.favorite", "top.music.level",
        "top.music.singer", "top.music.expand", "top.bonus.dailybonus", "top.bonus.dailybonusDes",
        "top.bonus.view", "top.bonus.getnow", "top.bonus.claim", "top.settings.language",
        "top.settings.moregames", "top.settings.rateus", "top.settings.en", "top.settings.vi",
        "top.settings.fr", "top.settings.de", "top.settings.es", "top.settings.kr", "top.settings.jp",
        "popup.getmore", "popup.not_enough.energy", "popup.not_enough.star", "popup.revive",
        "shop.energy", "shop.coinsshop", "shop.diamondsshop",
    };
    for (int language : {0, 2, 4, 5, 8, 9, 20}) {
        loc()->load(language);
        for (const char* key : keys) {
            std::string text = loc()->getStringForKey(key);
            EXPECT_NE(text, std::string("[") + key + "]") << Localization::fileNameFor(language) << ": " << key;
        }
    }
}

}  // namespace
