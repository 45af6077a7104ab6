// The user-interface texts of the current language, by dotted key ("top.playnow"), and the font
// that renders them.
//
// A language's texts come from one flat JSON object of string members in
// "localization/<file>.json", resolved through the engine's search paths. The files are data from
// outside the code, so they are parsed defensively: with their explicit length (an embedded NUL
// does not cut them short), with RapidJSON's iterative parser (deep nesting cannot exhaust the
// stack), members that are not strings skipped. A key missing from the table shows as "[key]".
//
// Formatting. getStringFmt uses the text as a printf format, but a translation cannot be trusted
// to match the arguments the code passes: each conversion is checked against the argument in its
// place (integers for d i u o x X c, numbers for f e g a, strings for s). A text whose conversions
// do not match its arguments, or that holds %n, %p or a '*' width, is returned unformatted.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

// The font files the texts are drawn with: one for the Latin scripts, one each for Japanese and
// Korean.
struct FontFiles {
    static constexpr const char* common = "NotoSans-Regular.ttf";
    static constexpr const char* japanese = "NotoSansCJKjp-Regular.otf";
    static constexpr const char* korean = "NotoSansCJKkr-Regular.otf";
};

struct LocalizeItem {
    uint32_t keyHash = 0;
    std::string text;
};

class Localization {
public:
    // The engine's language numbers of the languages that have files.
    enum Language : int {
        ENGLISH = 0,
        FRENCH = 2,
        ITALIAN = 3,
        GERMAN = 4,
        SPANISH = 5,
        KOREAN = 8,
        JAPANESE = 9,
        VIETNAMESE = 20,
    };

    static Localization* getInstance();
    static void destroyInstance();

    // Clears the table and fills it from the language's file; an unreadable or malformed file
    // leaves it empty. Any language without a file loads English.
    void load(int language);
    void clear();

    std::string getStringForKey(const std::string& key) const;
    int getLanguage() const { return _language; }
    std::size_t size() const { return _items.size(); }

    // The file a language loads ("en.json" for every language without its own).
    static const char* fileNameFor(int language);

    static std::string getString(const std::string& key);
    static const std::string& getFontCommon();
    static const char* getFontJP();
    static const char* getFontKR();

    // One argument of getStringFmt.
    struct FmtArg {
        enum class Kind { Signed, Unsigned, Floating, Text } kind = Kind::Signed;
        long long i = 0;
        unsigned long long u = 0;
        double f = 0.0;
        std::string s;

        template <class T>
        FmtArg(const T& v) {  // NOLINT: implicit on purpose, built from the call's arguments
            using U = std::decay_t<T>;
            if constexpr (std::is_same_v<U, bool>) {
                kind = Kind::Signed;
                i = v ? 1 : 0;
            } else if constexpr (std::is_integral_v<U> && std::is_signed_v<U>) {
                kind = Kind::Signed;
                i = v;
            } else if constexpr (std::is_integral_v<U> || std::is_enum_v<U>) {
                kind = Kind::Unsigned;
                u = static_cast<unsigned long long>(v);
            } else if constexpr (std::is_floating_point_v<U>) {
                kind = Kind::Floating;
                f = v;
            } else if constexpr (std::is_same_v<U, std::string>) {
                kind = Kind::Text;
                s = v;
            } else {
                static_assert(std::is_convertible_v<U, const char*>, "getStringFmt takes numbers and strings");
                kind = Kind::Text;
                const char* p = v;
                s = p ? p : "";
            }
        }
    };

    template <class... Args>
    static std::string getStringFmt(const std::string& key, const Args&... args) {
        return format(getString(key), std::vector<FmtArg>{FmtArg(args)...});
    }
    // The text with its conversions replaced by the arguments, or the text itself when they
    // do not match.
    static std::string format(const std::string& text, const std::vector<FmtArg>& args);

private:
    Localization() = default;
    ~Localization();

    int _language = ENGLISH;
    std::string _fontCommon;
    std::map<std::string, std::unique_ptr<LocalizeItem>> _items;
};
