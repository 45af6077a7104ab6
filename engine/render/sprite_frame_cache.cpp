/*
 * Reads sprite-sheet property lists into a table of frames by name and remembers which list
 * supplied each one. Loading goes from file to XML to page texture, and only then touches the
 * tables, so a list that fails as a whole leaves the earlier frames alone. Two maps work together:
 * one holds each frame with its owner's key, the other holds the names each list added. Since a
 * later list may take over a name, the owner stored with the frame decides whether a list may
 * still remove or report it.
 */
#include "engine/render/sprite_frame_cache.h"

#include <SDL.h>
#include <pugixml.hpp>

#include <array>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <optional>

#include "engine/core/files.h"
#include "engine/render/texture_cache.h"

namespace engine {

namespace {

SpriteFrameCache* g_frames = nullptr;

// The value element following <key>name</key> in a plist dict, or an empty node.
pugi::xml_node dictValue(pugi::xml_node dict, const char* name) {
    // Keys and values are siblings in a plist dict, so only this dict's own keys are searched, not
    // those of nested dicts. The first matching key wins.
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key")) {
        if (std::strcmp(k.child_value(), name) == 0) {
            pugi::xml_node v = k.next_sibling();
            while (v && v.type() != pugi::node_element) v = v.next_sibling();
            return v;
        }
    }
    return {};
}

// Tries the names in order and returns the first one present, even if its text is empty.
pugi::xml_node firstValue(pugi::xml_node dict, std::initializer_list<const char*> names) {
    for (const char* n : names) {
        if (pugi::xml_node v = dictValue(dict, n)) return v;
    }
    return {};
}

// Every number in a text such as "{{12,0},{64,32}}", in order; nullopt unless there are `count`.
template <size_t N>
std::optional<std::array<float, N>> parseNumbers(const char* text) {
    std::array<float, N> out{};
    size_t n = 0;
    const char* p = text;
    while (*p) {
        // strtof takes the whole number, exponent included, and `end` moves the scan past it.
        // Braces, commas and blanks are only skipped, so their nesting is not checked.
        if (*p == '-' || *p == '+' || *p == '.' || (*p >= '0' && *p <= '9')) {
            char* end = nullptr;
            float v = std::strtof(p, &end);
            if (end == p) return std::nullopt;
            // A surplus number fails the text instead of being dropped, which also keeps the write
            // below inside the array.
            if (n == N) return std::nullopt;
            out[n++] = v;
            p = end;
        } else if (*p == '{' || *p == '}' || *p == ',' || *p == ' ' || *p == '\t') {
            ++p;
        } else {
            return std::nullopt;
        }
    }
    if (n != N) return std::nullopt;
    return out;
}

std::optional<float> numberValue(pugi::xml_node v) {
    if (!v) return std::nullopt;
    std::string_view tag = v.name();
    if (tag != "integer" && tag != "real" && tag != "string") return std::nullopt;
    auto n = parseNumbers<1>(v.child_value());
    if (!n) return std::nullopt;
    return (*n)[0];
}

// A missing value counts as false, and text must match one of the three spellings exactly, case
// included.
bool boolValue(pugi::xml_node v) {
    if (!v) return false;
    std::string_view tag = v.name();
    if (tag == "true") return true;
    if (tag == "integer" || tag == "string") {
        std::string_view s = v.child_value();
        return s == "1" || s == "true" || s == "YES";
    }
    return false;
}

std::optional<Rect> rectValue(pugi::xml_node v) {
    if (!v || std::strcmp(v.name(), "string") != 0) return std::nullopt;
    auto n = parseNumbers<4>(v.child_value());
    if (!n) return std::nullopt;
    return Rect((*n)[0], (*n)[1], (*n)[2], (*n)[3]);
}

std::optional<Vec2> pairValue(pugi::xml_node v) {
    if (!v || std::strcmp(v.name(), "string") != 0) return std::nullopt;
    auto n = parseNumbers<2>(v.child_value());
    if (!n) return std::nullopt;
    return Vec2((*n)[0], (*n)[1]);
}

struct ParsedFrame {
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size original;
};

// The keys tell the layout apart; the metadata's format number is not needed (lists without
// metadata exist).
std::optional<ParsedFrame> parseFrame(pugi::xml_node d) {
    // Formats 1 to 3 hold the same four values under different keys.
    struct Keys {
        const char *rect, *rotated, *offset, *original;
    };
    static constexpr Keys kFormat3{"textureRect", "textureRotated", "spriteOffset", "spriteSourceSize"};
    static constexpr Keys kFormats1And2{"frame", "rotated", "offset", "sourceSize"};
    ParsedFrame f;
    const Keys* keys = nullptr;
    // The rectangle's key alone picks the layout. With neither key present, the frame is read as
    // format 0.
    if (dictValue(d, kFormat3.rect)) {
        keys = &kFormat3;
    } else if (dictValue(d, kFormats1And2.rect)) {
        keys = &kFormats1And2;
    }
    if (keys) {
        auto r = rectValue(dictValue(d, keys->rect));
        if (!r) return std::nullopt;
        f.rect = *r;
        f.rotated = boolValue(dictValue(d, keys->rotated));
        // Only the rectangle is required. A missing or malformed offset becomes zero, and a
        // missing or malformed original size becomes zero and is replaced by the rectangle's size
        // further down.
        f.offset = pairValue(dictValue(d, keys->offset)).value_or(Vec2());
        Vec2 s = pairValue(dictValue(d, keys->original)).value_or(Vec2());
        f.original = {s.x, s.y};
    } else {  // format 0
        auto x = numberValue(dictValue(d, "x")), y = numberValue(dictValue(d, "y"));
        auto w = numberValue(dictValue(d, "width")), h = numberValue(dictValue(d, "height"));
        if (!x || !y || !w || !h) return std::nullopt;
        f.rect = Rect(*x, *y, *w, *h);
        f.offset = {numberValue(dictValue(d, "offsetX")).value_or(0.f), numberValue(dictValue(d, "offsetY")).value_or(0.f)};
        f.original = {numberValue(dictValue(d, "originalWidth")).value_or(0.f),
                      numberValue(dictValue(d, "originalHeight")).value_or(0.f)};
    }
    if (f.rect.size.width <= 0.f || f.rect.size.height <= 0.f || f.rect.origin.x < 0.f || f.rect.origin.y < 0.f) {
        return std::nullopt;
    }
    // An infinite, NaN or absurd size or offset reaches the renderer's arithmetic (vertex
    // positions, clipping) and breaks it; no page or sprite is anywhere near this big.
    constexpr float kMaxExtent = 65536.f;
    for (float v : {f.rect.origin.x, f.rect.origin.y, f.rect.size.width, f.rect.size.height, f.offset.x, f.offset.y,
                    f.original.width, f.original.height}) {
        // Written as a negated <= because every comparison with NaN is false; a plain > test would
        // let NaN through. Text such as "-inf" can get this far, since strtof accepts it after the
        // sign.
        if (!(std::fabs(v) <= kMaxExtent)) return std::nullopt;
    }
    // If either side is missing, both are replaced, so the original size is never half from the
    // list and half from the rectangle.
    if (f.original.width <= 0.f || f.original.height <= 0.f) f.original = f.rect.size;
    return f;
}

// True for an empty name, an absolute path or any path with a ".." component. Whole components are
// compared, so "a/../b.png" is refused while "a..b.png" passes.
bool climbsOut(const std::string& name) {
    if (name.empty() || name.front() == '/') return true;
    size_t start = 0;
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        std::string_view part(name.data() + start, (slash == std::string::npos ? name.size() : slash) - start);
        if (part == "..") return true;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return false;
}

// Keeps the trailing slash, so a file name can be appended directly; a path without a slash gives
// an empty string.
std::string directoryOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string replaceExtension(const std::string& path, const char* ext) {
    auto dot = path.find_last_of('.');
    auto slash = path.find_last_of('/');
    // A dot before the last slash belongs to a directory: "ui.v2/list" becomes "ui.v2/list.png",
    // not "ui.png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ext;
    return path.substr(0, dot) + ext;
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    // Created on first use, so a call after destroyInstance() starts again with an empty cache.
    if (!g_frames) g_frames = new SpriteFrameCache();
    return g_frames;
}

void SpriteFrameCache::destroyInstance() {
    delete g_frames;
    g_frames = nullptr;
}

// The key is the resolved path, so different spellings that resolve to one file share one entry. A
// list that resolves to nothing, such as one given from memory, is keyed by its name as passed.
std::string SpriteFrameCache::fileKey(const std::string& plist) const {
    std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    return full.empty() ? plist : full;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) { return addSpriteFramesWithFile(plist, ""); }

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    auto data = FileUtils::getInstance()->getDataFromFile(plist);
    if (!data) {
        SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "SpriteFrameCache: cannot read '%s'", plist.c_str());
        return false;
    }
    return addSpriteFramesWithData(*data, plist, textureFile);
}

// Works in three stages: check the XML, find and load the page, then register the frames. Every
// `return false` comes before the first change to the tables; once registration starts, a bad
// frame is skipped and the call still succeeds.
bool SpriteFrameCache::addSpriteFramesWithData(const std::string& xml, const std::string& plistPath,
                                               const std::string& textureFile) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    pugi::xml_node root = doc.child("plist").child("dict");
    pugi::xml_node frames = dictValue(root, "frames");
    if (!parsed || !frames || std::strcmp(frames.name(), "dict") != 0) {
        SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "SpriteFrameCache: '%s' is not a frame list", plistPath.c_str());
        return false;
    }
    pugi::xml_node meta = dictValue(root, "metadata");

    // The page: explicit, else the metadata's name next to the list, else the list's own name.
    std::string page = textureFile;
    FileUtils* files = FileUtils::getInstance();
    std::string key = fileKey(plistPath);
    if (page.empty()) {
        pugi::xml_node name = firstValue(meta, {"realTextureFileName", "textureFileName"});
        std::string named = name ? name.child_value() : "";
        // With no slash, find_last_of gives npos and adding 1 wraps to 0, so the whole path is
        // used as the file name.
        if (named.empty()) named = replaceExtension(plistPath.substr(plistPath.find_last_of('/') + 1), ".png");
        // A page lives beside its list (or below it); a list naming a page elsewhere is refused.
        if (climbsOut(named)) {
            SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "SpriteFrameCache: '%s' names an unsafe page '%s'",
                        plistPath.c_str(), named.c_str());
            return false;
        }
        // For a list "ui/menu.plist" resolved to "/data/ui/menu.plist" with page "menu.png", this
        // tries "/data/ui/menu.png" first and otherwise passes "ui/menu.png" on to the texture
        // cache.
        std::string beside = directoryOf(key) + named;
        page = files->isFileExist(beside) ? beside : directoryOf(plistPath) + named;
    }
    std::shared_ptr<Texture> texture = TextureCache::getInstance()->addImage(page);
    if (!texture) {
        SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "SpriteFrameCache: page '%s' of '%s' cannot be loaded", page.c_str(),
                    plistPath.c_str());
        return false;
    }

    // Reloading a list first drops the frames it still owns, so names gone from the new version do
    // not linger. This must precede taking the reference below, because the removal erases that
    // very map entry.
    if (framesOfFile_.count(key)) removeSpriteFramesFromFile(plistPath);
    std::vector<std::string>& names = framesOfFile_[key];
    const float tw = static_cast<float>(texture->getPixelsWide()), th = static_cast<float>(texture->getPixelsHigh());
    for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) {
        std::string name = k.child_value();
        pugi::xml_node d = k.next_sibling();
        while (d && d.type() != pugi::node_element) d = d.next_sibling();
        if (name.empty() || !d || std::strcmp(d.name(), "dict") != 0) continue;
        auto f = parseFrame(d);
        // A rotated frame covers its height across the page. At x = 96 in a page 128 wide, a 64 x
        // 32 frame fits when rotated (96 + 32 = 128) but not when upright (96 + 64 = 160). A frame
        // that failed to parse gets zeros and is caught by the test on `f` below.
        float pageW = f ? (f->rotated ? f->rect.size.height : f->rect.size.width) : 0.f;
        float pageH = f ? (f->rotated ? f->rect.size.width : f->rect.size.height) : 0.f;
        if (!f || f->rect.origin.x + pageW > tw || f->rect.origin.y + pageH > th) {
            SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "SpriteFrameCache: skipping bad frame '%s' in '%s'", name.c_str(),
                        plistPath.c_str());
            continue;
        }
        SpriteFrame frame(texture, f->rect, f->rotated, f->offset, f->original);
        std::vector<std::string> aliases{name};
        {
            pugi::xml_node a = dictValue(d, "aliases");
            // Without an "aliases" entry the node is empty and the loop does not run, leaving just
            // the frame's own name.
            for (pugi::xml_node s = a.child("string"); s; s = s.next_sibling("string")) {
                if (*s.child_value()) aliases.emplace_back(s.child_value());
            }
        }
        for (const std::string& n : aliases) {
            // Overwrites any frame of that name and takes over its ownership. The earlier list
            // still has the name in its index, but its key no longer matches the entry.
            frames_[n] = Entry{frame, key};
            names.push_back(n);
        }
    }
    return true;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    // Tells whether the list was loaded and not removed since; it stays true even if its frames
    // were all skipped, replaced or removed by name.
    return framesOfFile_.count(fileKey(plist)) > 0;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = framesOfFile_.find(fileKey(plist));
    if (it == framesOfFile_.end()) return;
    for (const std::string& name : it->second) {
        auto f = frames_.find(name);
        // The name may have been removed singly or taken over by another list since loading, so
        // both its presence and its owner are checked before erasing.
        if (f != frames_.end() && f->second.file == it->first) frames_.erase(f);
    }
    // Erased last, because the loop above reads both the names and the key from this entry.
    framesOfFile_.erase(it);
}

void SpriteFrameCache::addSpriteFrame(const SpriteFrame& frame, const std::string& name) {
    // The empty owner keeps the frame out of every list's index. If the name belonged to a list,
    // removing that list later leaves this frame in place.
    frames_[name] = Entry{frame, ""};
}

const SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : &it->second.frame;
}

// The owning list's index keeps the name; the lookups that walk that index tolerate a name with no
// frame.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { frames_.erase(name); }

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    framesOfFile_.clear();
}

std::vector<std::string> SpriteFrameCache::frameNamesOfFile(const std::string& plist) const {
    std::vector<std::string> out;
    auto it = framesOfFile_.find(fileKey(plist));
    if (it == framesOfFile_.end()) return out;
    for (const std::string& name : it->second) {
        // Uses the same ownership test as removal, so the result holds only names whose frames
        // still come from this list, in the order they were read.
        auto f = frames_.find(name);
        if (f != frames_.end() && f->second.file == it->first) out.push_back(name);
    }
    return out;
}

}  // namespace engine
