#include "engine/platform/frame_memo.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/texture.h"

namespace engine {

namespace {

template <typename T>
bool sameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

uint64_t serialOf(const Texture* texture) { return texture && Texture::isLive(texture) ? texture->serial() : 0; }

}  // namespace

namespace {

// A share of the window above which a partial redraw is not worth its bookkeeping.
constexpr double kMostOfTheWindow = 0.6;

struct Box {
    float x0 = 0.f, y0 = 0.f, x1 = -1.f, y1 = -1.f;
    bool empty() const { return x1 < x0; }
    void add(Vec2 p) {
        if (empty()) {
            x0 = x1 = p.x;
            y0 = y1 = p.y;
            return;
        }
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
};

bool sameVertex(const Vertex& a, const Vertex& b) { return std::memcmp(&a, &b, sizeof(Vertex)) == 0; }

// Boxes this close (window pixels) are drawn as one: a rectangle of its own costs a pass over the
// draw list.
constexpr float kNear = 16.f;

bool near(const Box& a, const Box& b) {
    return a.x0 <= b.x1 + kNear && b.x0 <= a.x1 + kNear && a.y0 <= b.y1 + kNear && b.y0 <= a.y1 + kNear;
}

void merge(Box& into, const Box& b) {
    into.add({b.x0, b.y0});
    into.add({b.x1, b.y1});
}

// Adds a changed triangle's box to the separate boxes, merging what comes near; past `most`
// boxes, everything becomes one.
void addApart(std::vector<Box>& boxes, Box b, std::size_t most) {
    for (std::size_t i = 0; i < boxes.size();) {
        if (near(boxes[i], b)) {
            merge(b, boxes[i]);
            boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(i));
            i = 0;  // the grown box may now come near one passed already
        } else {
            ++i;
        }
    }
    boxes.push_back(b);
    if (boxes.size() > most) {
        Box all = boxes.front();
        for (const Box& other : boxes) merge(all, other);
        boxes.assign(1, all);
    }
}

// A box in whole pixels, a pixel around (corners are rounded to whole pixels when drawn, and
// edges filtered), within the bounds.
ClipRect pixelsAround(const Box& box, int boundsWidth, int boundsHeight) {
    const int x0 = std::max(0, static_cast<int>(std::floor(box.x0)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(box.y0)) - 1);
    const int x1 = std::min(boundsWidth, static_cast<int>(std::ceil(box.x1)) + 1);
    const int y1 = std::min(boundsHeight, static_cast<int>(std::ceil(box.y1)) + 1);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

FrameMemo::Change FrameMemo::change(const DrawList& list, const Color4B& clear, int boundsWidth, int boundsHeight) {
    Change out;
    const bool sameShape = valid_ && clear_.r == clear.r && clear_.g == clear.g && clear_.b == clear.b &&
                           clear_.a == clear.a && vertices_.size() == list.vertices.size() &&
                           sameBytes(indices_, list.indices) && sameBytes(clips_, list.clips) &&
                           batches_.size() == list.batches.size();
    bool sameBatches = sameShape;
    for (std::size_t i = 0; sameBatches && i < list.batches.size(); ++i) {
        const DrawBatch& b = list.batches[i];
        const Batch& q = batches_[i];
        sameBatches = q.firstIndex == b.firstIndex && q.indexCount == b.indexCount && q.clipIndex == b.clipIndex;
    }
    if (sameBatches) {
        Box box;
        std::vector<Box> apart;
        const std::size_t nv = list.vertices.size();
        for (std::size_t i = 0; i < list.batches.size(); ++i) {
            const DrawBatch& b = list.batches[i];
            const bool textureChanged = batches_[i].texture != serialOf(b.texture);
            const std::size_t end = std::min<std::size_t>(std::size_t(b.firstIndex) + b.indexCount, list.indices.size());
            for (std::size_t k = b.firstIndex; k + 3 <= end; k += 3) {
                const int* t = &list.indices[k];
                bool changed = textureChanged;
                bool inRange = true;
                for (int j = 0; j < 3; ++j) inRange = inRange && t[j] >= 0 && std::size_t(t[j]) < nv;
                if (!inRange) continue;  // the renderer skips such a batch either way
                for (int j = 0; j < 3 && !changed; ++j) changed = !sameVertex(vertices_[t[j]], list.vertices[t[j]]);
                if (!changed) continue;
                Box triangle;
                for (int j = 0; j < 3; ++j) {
                    triangle.add(vertices_[t[j]].position);
                    triangle.add(list.vertices[t[j]].position);
                }
                if (box.empty()) box = triangle;
                else merge(box, triangle);
                addApart(apart, triangle, kMostAreas);
            }
        }
        if (box.empty()) {
            out.kind = Change::None;
        } else {
            out.area = pixelsAround(box, boundsWidth, boundsHeight);
            const double share = double(out.area.w) * out.area.h / std::max(1.0, double(boundsWidth) * boundsHeight);
            if (out.area.w == 0 || out.area.h == 0) out.kind = Change::None;  // all of it outside the window
            else out.kind = share > kMostOfTheWindow ? Change::All : Change::Area;
            if (out.kind == Change::Area) {
                for (const Box& b : apart) {
                    const ClipRect r = pixelsAround(b, boundsWidth, boundsHeight);
                    if (r.w > 0 && r.h > 0) out.areas.push_back(r);
                }
            }
        }
    }
    if (out.kind != Change::None) remember(list, clear);
    return out;
}

void FrameMemo::remember(const DrawList& list, const Color4B& clear) {
    valid_ = true;
    clear_ = clear;
    vertices_ = list.vertices;
    indices_ = list.indices;
    clips_ = list.clips;
    batches_.clear();
    for (const DrawBatch& b : list.batches) batches_.push_back({serialOf(b.texture), b.firstIndex, b.indexCount, b.clipIndex});
}

bool FrameMemo::unchanged(const DrawList& list, const Color4B& clear) {
    bool same = valid_ && clear_.r == clear.r && clear_.g == clear.g && clear_.b == clear.b && clear_.a == clear.a &&
                sameBytes(vertices_, list.vertices) && sameBytes(indices_, list.indices) &&
                sameBytes(clips_, list.clips) && batches_.size() == list.batches.size();
    for (std::size_t i = 0; same && i < list.batches.size(); ++i) {
        const DrawBatch& b = list.batches[i];
        const Batch& q = batches_[i];
        same = q.firstIndex == b.firstIndex && q.indexCount == b.indexCount && q.clipIndex == b.clipIndex &&
               q.texture == serialOf(b.texture);
    }
    if (same) return true;
    remember(list, clear);
    return false;
}

}  // namespace engine
