// The sprite-frame cache: frames by name, fed by sprite-sheet frame lists (".plist").
//
// A frame list is an XML property list: a dict whose "frames" dict maps frame names to frame
// dicts and whose "metadata" dict names the page picture ("textureFileName"). A frame's keys
// follow one of the list formats (told apart by the keys, whatever "format" says):
//   format 0   x, y, width, height, offsetX, offsetY, originalWidth, originalHeight (numbers)
//   format 1/2 "frame" "{{x,y},{w,h}}", "offset" "{x,y}", "sourceSize" "{w,h}", and in format 2
//              "rotated" (true/false) and "sourceColorRect" "{{x,y},{w,h}}"
//   format 3   "textureRect", "textureRotated", "spriteOffset", "spriteSourceSize" (same shapes),
//              and "aliases" (more names for the same frame)
// The page picture is looked up next to the frame list first, then through the search paths; a
// list without metadata uses its own name with ".png". Frames that cannot be read are skipped
// (and logged); a file that is not a frame list loads nothing. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/sprite_frame.h"

namespace engine {

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    // Loads every frame of the list (the page from the texture cache). Frames of an earlier list
    // with the same name are replaced. Returns false when the file is missing, is not a frame
    // list, or its page cannot be loaded; nothing is added then.
    bool addSpriteFramesWithFile(const std::string& plist);
    // The same with the page picture given explicitly.
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    // Parses a frame list from memory; `plistPath` only names it (and locates its page).
    bool addSpriteFramesWithData(const std::string& xml, const std::string& plistPath,
                                 const std::string& textureFile = "");
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    // Removes the frames that list added (frames since replaced by another list stay).
    void removeSpriteFramesFromFile(const std::string& plist);

    void addSpriteFrame(const SpriteFrame& frame, const std::string& name);
    // Null when no frame has that name. The pointer stays valid until the frame is removed or
    // replaced; sprites copy the frame, so removing it never affects them.
    const SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();

    std::vector<std::string> frameNamesOfFile(const std::string& plist) const;

private:
    SpriteFrameCache() = default;
    std::string fileKey(const std::string& plist) const;

    struct Entry {
        SpriteFrame frame;
        std::string file;  // the list that added it ("" for addSpriteFrame)
    };
    std::unordered_map<std::string, Entry> frames_;
    std::unordered_map<std::string, std::vector<std::string>> framesOfFile_;
};

}  // namespace engine
