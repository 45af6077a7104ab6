// What the window shows: the draw list last presented, kept to tell whether a new frame would
// draw the same picture (same geometry, colours, textures and clear colour). Textures are told
// apart by serial, so a texture made where a freed one lived (a label's new text) is a change.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/draw_list.h"
#include "engine/core/types.h"

namespace engine {

class FrameMemo {
public:
    // What a new frame changes in what was presented last:
    //   None   nothing: it need not be drawn
    //   Area   only what lies in `area` (window pixels): the triangles that moved, changed colour
    //          or texture, where they were and where they are, a pixel around; everything else
    //          is drawn from the same vertices with the same textures
    //   All    anything else (the first frame, a lost window picture, another clear colour,
    //          triangles added or taken away, changes over most of `bounds`)
    // The list is then remembered as presented.
    struct Change {
        enum Kind { None, Area, All } kind = All;
        ClipRect area;
        // For Area: the same area as a few rectangles apart (changes far from each other, such as
        // two pulsing pictures in different lanes), together covering less than `area`; each a
        // pixel around what changed in it. At most kMostAreas.
        std::vector<ClipRect> areas;
    };
    static constexpr std::size_t kMostAreas = 4;
    Change change(const DrawList& list, const Color4B& clear, int boundsWidth, int boundsHeight);
    // True when `list` draws what was presented last; otherwise remembers it as presented.
    bool unchanged(const DrawList& list, const Color4B& clear);
    // The window lost what it showed (exposed, resized): the next frame draws.
    void invalidate() { valid_ = false; }
    // Something has been presented since the last invalidate().
    bool valid() const { return valid_; }

private:
    struct Batch {
        uint64_t texture;
        uint32_t firstIndex;
        uint32_t indexCount;
        int clipIndex;
    };
    void remember(const DrawList& list, const Color4B& clear);
    bool valid_ = false;
    Color4B clear_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<ClipRect> clips_;
    std::vector<Batch> batches_;
};

}  // namespace engine
