// The shipped fonts cover what the game draws with them. Each language's texts are drawn in that
// language's common font (Noto Sans, or the Japanese or Korean subset), except the language
// menu's Japanese and Korean names, which always use the Japanese and Korean fonts. The CJK fonts
// are cut down to the characters the texts use, so a text edited without rebuilding the fonts
// (tools/fonts/build-fonts.sh) shows up here as a missing glyph.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* const kCommon = "NotoSans-Regular.ttf";
const char* const kJP = "NotoSansCJKjp-Regular.otf";
const char* const kKR = "NotoSansCJKkr-Regular.otf";

fs::path resources() { return PELLARO_RESOURCES_DIR; }

// Code points of UTF-8 text; a malformed sequence yields U+FFFD so it fails the glyph check.
std::vector<uint32_t> codePoints(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        uint32_t cp = len == 1 ? b : b & (0x7F >> len);
        for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += len;
    }
    return out;
}

class FontAssets : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        for (const char* name : {kCommon, kJP, kKR}) {
            const fs::path path = resources() / "fonts" / name;
            TTF_Font* f = TTF_OpenFont(path.c_str(), 40);
            ASSERT_NE(f, nullptr) << path << ": " << TTF_GetError();
            fonts_[name] = f;
        }
    }
    static void TearDownTestSuite() {
        for (auto& [name, f] : fonts_) TTF_CloseFont(f);
        fonts_.clear();
        TTF_Quit();
    }

    // Draws text and reports the drawing's width, 0 when nothing was drawn.
    static int renderedWidth(const char* font, const std::string& text) {
        SDL_Surface* s = TTF_RenderUTF8_Blended(fonts_.at(font), text.c_str(), SDL_Color{0, 0, 0, 255});
        if (!s) return 0;
        const int w = s->w;
        SDL_FreeSurface(s);
        return w;
    }

    // The code points of text that the font lacks, as "U+XXXX" words.
    static std::string missing(const char* font, const std::string& text) {
        std::ostringstream out;
        for (uint32_t cp : codePoints(text)) {
            if (cp < 0x20) continue;  // line breaks and tabs are layout, not glyphs
            if (!TTF_GlyphIsProvided32(fonts_.at(font), cp)) out << " U+" << std::hex << std::uppercase << cp;
        }
        return out.str();
    }

    static std::map<std::string, TTF_Font*> fonts_;
};
std::map<std::string, TTF_Font*> FontAssets::fonts_;

TEST_F(FontAssets, EveryFontDrawsLatinText) {
    for (const char* font : {kCommon, kJP, kKR}) {
        SCOPED_TRACE(font);
        EXPECT_EQ(missing(font, "pellaro piano 0123456789 !?%.,:;()+-"), "");
        EXPECT_GT(renderedWidth(font, "Play now"), 40);
    }
}

struct LanguageFile {
    const char* file;
    const char* font;
};

TEST_F(FontAssets, EachLanguageFileIsCoveredByTheFontItIsDrawnIn) {
    const LanguageFile files[] = {
        {"en.json", kCommon}, {"fr.json", kCommon}, {"de.json", kCommon}, {"es.json", kCommon},
        {"vi.json", kCommon}, {"jp.json", kJP},     {"kr.json", kKR},
    };
    // the language menu's rows whose font does not follow the language
    const std::map<std::string, const char*> fixedFont = {{"top.settings.jp", kJP}, {"top.settings.kr", kKR}};
    for (const LanguageFile& lf : files) {
        SCOPED_TRACE(lf.file);
        const fs::path path = resources() / "localization" / lf.file;
        if (!fs::exists(path)) continue;  // a language without a file falls back to English
        std::ifstream in(path, std::ios::binary);
        const std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        rapidjson::Document doc;
        doc.Parse(json.c_str(), json.size());
        ASSERT_FALSE(doc.HasParseError());
        ASSERT_TRUE(doc.IsObject());
        for (auto m = doc.MemberBegin(); m != doc.MemberEnd(); ++m) {
            if (!m->value.IsString()) continue;
            const std::string key = m->name.GetString();
            const std::string text(m->value.GetString(), m->value.GetStringLength());
            const auto fixed = fixedFont.find(key);
            const char* font = fixed != fixedFont.end() ? fixed->second : lf.font;
            EXPECT_EQ(missing(font, text), "") << key << " = \"" << text << "\" in " << font;
            if (!text.empty()) {
                EXPECT_GT(renderedWidth(font, text), 0) << key;
            }
        }
    }
}

// Song titles and singers are drawn in the current language's common font, so each of the three
// must hold every character of the catalogue.
TEST_F(FontAssets, EveryCommonFontHoldsTheSongCatalogue) {
    const fs::path db = resources() / "db" / "db.db";
    if (!fs::exists(db)) GTEST_SKIP() << "no catalogue database yet";
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(db.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> con(raw, sqlite3_close);
    sqlite3_stmt* raw_stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(con.get(), "SELECT * FROM music", -1, &raw_stmt, nullptr), SQLITE_OK)
        << sqlite3_errmsg(con.get());
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt(raw_stmt, sqlite3_finalize);
    std::string all;
    while (sqlite3_step(stmt.get()) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(stmt.get()); ++c) {
            if (sqlite3_column_type(stmt.get(), c) != SQLITE_TEXT) continue;
            all += reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), c));
            all += ' ';
        }
    }
    ASSERT_FALSE(all.empty()) << "the catalogue has no text";
    for (const char* font : {kCommon, kJP, kKR}) EXPECT_EQ(missing(font, all), "") << font;
}

}  // namespace
