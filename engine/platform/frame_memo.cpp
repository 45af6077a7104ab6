#include "engine/platform/frame_memo.h"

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
    valid_ = true;
    clear_ = clear;
    vertices_ = list.vertices;
    indices_ = list.indices;
    clips_ = list.clips;
    batches_.clear();
    for (const DrawBatch& b : list.batches) batches_.push_back({serialOf(b.texture), b.firstIndex, b.indexCount, b.clipIndex});
    return false;
}

}  // namespace engine
