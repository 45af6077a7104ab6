// The seam between the scene graph and the renderer backend: nodes append textured triangles in
// draw order; the backend turns each batch into one SDL_RenderGeometry call. The core never
// touches SDL; a texture is an opaque pointer owned by the render module.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/types.h"

namespace engine {

class Texture;  // engine/render/texture.h

struct Vertex {
    Vec2 position;   // window pixels, y down (already mapped by the node's world transform + view)
    Color4B color;   // modulation, premultiplied by nothing (straight alpha)
    Vec2 uv;         // normalised texture coordinates; ignored for untextured geometry
};

// A run of triangles sharing one texture and one clip rectangle.
struct DrawBatch {
    const Texture* texture = nullptr;  // nullptr: solid colour geometry
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    int clipIndex = -1;                // index into DrawList::clips, -1 for none
};

struct ClipRect {
    int x = 0, y = 0, w = 0, h = 0;    // window pixels, y down
};

class DrawList {
public:
    void clear() {
        vertices.clear(); indices.clear(); batches.clear(); clips.clear(); clipStack_.clear();
    }

    // The window's size in pixels: a quad wholly outside it is left out (nothing of it shows,
    // and a turning picture scrolled out of sight then no longer changes the frame). 0 x 0 (the
    // default) keeps every quad.
    void setBounds(float width, float height) { boundsW_ = width; boundsH_ = height; }

    // Appends a quad (corners in order: top-left, top-right, bottom-right, bottom-left) and merges
    // it into the last batch when texture and clip match.
    void addQuad(const Texture* texture, const Vertex (&corners)[4]) {
        if (boundsW_ > 0.f && outside(corners)) return;
        auto base = static_cast<int>(vertices.size());
        for (const auto& v : corners) vertices.push_back(v);
        const int quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
        beginBatch(texture);
        indices.insert(indices.end(), quad, quad + 6);
        batches.back().indexCount += 6;
    }

    // Clipping: a rectangle intersected with the enclosing one; popClip restores it.
    void pushClip(ClipRect r) {
        if (!clipStack_.empty()) {
            const ClipRect& o = clips[clipStack_.back()];
            int x0 = r.x > o.x ? r.x : o.x, y0 = r.y > o.y ? r.y : o.y;
            int x1 = (r.x + r.w) < (o.x + o.w) ? (r.x + r.w) : (o.x + o.w);
            int y1 = (r.y + r.h) < (o.y + o.h) ? (r.y + r.h) : (o.y + o.h);
            r = {x0, y0, x1 > x0 ? x1 - x0 : 0, y1 > y0 ? y1 - y0 : 0};
        }
        clips.push_back(r);
        clipStack_.push_back(static_cast<int>(clips.size()) - 1);
    }
    void popClip() { if (!clipStack_.empty()) clipStack_.pop_back(); }
    int currentClip() const { return clipStack_.empty() ? -1 : clipStack_.back(); }

    std::vector<Vertex> vertices;
    std::vector<int> indices;
    std::vector<DrawBatch> batches;
    std::vector<ClipRect> clips;

private:
    bool outside(const Vertex (&c)[4]) const {
        float x0 = c[0].position.x, x1 = x0, y0 = c[0].position.y, y1 = y0;
        for (const auto& v : c) {
            x0 = v.position.x < x0 ? v.position.x : x0;
            x1 = v.position.x > x1 ? v.position.x : x1;
            y0 = v.position.y < y0 ? v.position.y : y0;
            y1 = v.position.y > y1 ? v.position.y : y1;
        }
        return x1 < 0.f || y1 < 0.f || x0 > boundsW_ || y0 > boundsH_;
    }

    void beginBatch(const Texture* texture) {
        int clip = currentClip();
        if (batches.empty() || batches.back().texture != texture || batches.back().clipIndex != clip) {
            batches.push_back({texture, static_cast<uint32_t>(indices.size()), 0, clip});
        }
    }
    std::vector<int> clipStack_;
    float boundsW_ = 0.f;
    float boundsH_ = 0.f;
};

}  // namespace engine
