#include "engine/core/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace utf8 = engine::utf8;

TEST(Utf8, DecodesWellFormedSequencesAndReplacesEverythingElseByteByByte) {
    struct Case {
        const char* name;
        std::string text;
        char32_t codePoint;
        std::size_t length;
        bool valid;
    };
    const Case cases[] = {
        {"ascii", "A", U'A', 1, true},
        {"two bytes", "\xC3\xA9", 0xE9, 2, true},
        {"three bytes", "\xE3\x83\x94", 0x30D4, 3, true},
        {"four bytes", "\xF0\x9F\x8E\xB9", 0x1F3B9, 4, true},
        {"overlong two", "\xC0\xAF", utf8::kReplacement, 1, false},
        {"overlong three", "\xE0\x80\xAF", utf8::kReplacement, 1, false},
        {"surrogate", "\xED\xA0\x80", utf8::kReplacement, 1, false},
        {"past U+10FFFF", "\xF4\x90\x80\x80", utf8::kReplacement, 1, false},
        {"cut short", "\xE3\x83", utf8::kReplacement, 1, false},
        {"stray continuation", "\x80" "A", utf8::kReplacement, 1, false},
        {"lead then ascii", "\xC3" "A", utf8::kReplacement, 1, false},
    };
    for (const Case& c : cases) {
        const utf8::Decoded d = utf8::decode(c.text, 0);
        EXPECT_EQ(d.codePoint, c.codePoint) << c.name;
        EXPECT_EQ(d.length, c.length) << c.name;
        EXPECT_EQ(d.valid, c.valid) << c.name;
        EXPECT_EQ(utf8::isValid(c.text), c.valid && d.length == c.text.size()) << c.name;
    }
}

TEST(Utf8, AppendEncodesWhatDecodeReadsAndReplacesWhatHasNoEncoding) {
    std::string out;
    for (char32_t cp : {U'A', char32_t{0xE9}, char32_t{0x30D4}, char32_t{0x1F3B9}}) utf8::append(out, cp);
    EXPECT_EQ(out, "A\xC3\xA9\xE3\x83\x94\xF0\x9F\x8E\xB9");

    out.clear();
    utf8::append(out, 0xD800);
    utf8::append(out, 0x110000);
    EXPECT_EQ(out, "\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
