// TrueType fonts by (file, pixel size), opened once through SDL2_ttf and kept until the cache is
// emptied. File names go through FileUtils' search paths; collections (.ttc) open their first face.
// A font file is read into memory once and every size opens from those bytes: a font opened from
// its file reads it on demand, a seek and a read for each glyph it loads, in the frame that draws
// the text.
#pragma once

#include <map>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class FontCache {
public:
    static FontCache* getInstance();
    // Closes every font and shuts SDL2_ttf down.
    static void destroyInstance();

    // Null when the file is missing or not a font (logged once per file and size).
    TTF_Font* getFont(const std::string& file, int pixelSize);
    void removeAllFonts();
    std::size_t size() const { return fonts_.size(); }

private:
    FontCache() = default;
    ~FontCache();

    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;  // null entries remember failures
    std::map<std::string, std::string> files_;  // by full path: what the fonts read (a node never moves)
    bool ttfStarted_ = false;
};

}  // namespace engine
