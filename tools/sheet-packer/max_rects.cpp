/*
 * Packs rectangles by keeping a list of free rectangles that may overlap one another, each as
 * large as the space allows. An insertion picks the tightest free rectangle, cuts the used area
 * out of every free rectangle it touches, then drops those lying inside another. packAll feeds one
 * bin from the largest size to the smallest, and choosePage repeats that over candidate page sizes
 * to find a small page. Each trial starts with a fresh bin, so no state carries over between page
 * sizes.
 */
#include "max_rects.h"

#include <algorithm>
#include <climits>
#include <numeric>

namespace sheet {

namespace {

bool contains(const Rect& outer, const Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

// The comparisons are strict, so rectangles that only share an edge don't overlap. Split relies on
// this to leave free space beside a placed rectangle uncut.
bool overlaps(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

MaxRects::MaxRects(int width, int height) : width_(width), height_(height) {
  free_.push_back({0, 0, width, height});
}

std::optional<Rect> MaxRects::insert(Size size) {
  if (size.w <= 0 || size.h <= 0 || size.w > width_ || size.h > height_) {
    return std::nullopt;
  }
  int bestShort = INT_MAX;
  int bestLong = INT_MAX;
  std::optional<Rect> best;
  for (const Rect& f : free_) {
    if (f.w < size.w || f.h < size.h) {
      continue;
    }
    // The smaller leftover decides and the larger breaks ties. For a 30x30 size, a free 100x40
    // leaves 70 and 10, so it scores 10 and beats a free 64x64, which scores 34. On a full tie the
    // earlier free rectangle stays.
    const int dw = f.w - size.w;
    const int dh = f.h - size.h;
    const int shortSide = std::min(dw, dh);
    const int longSide = std::max(dw, dh);
    if (shortSide < bestShort || (shortSide == bestShort && longSide < bestLong)) {
      bestShort = shortSide;
      bestLong = longSide;
      best = Rect{f.x, f.y, size.w, size.h};
    }
  }
  if (best) {
    split(*best);
    prune();
  }
  return best;
}

// Because free rectangles overlap, one placement can cut several of them, so all are tested.
// Placing 20x10 at the corner of a free 64x64 leaves a right piece of 44x64 and a lower piece of
// 64x54, which share the far corner. Keeping both whole lets a later tall or wide rectangle use
// either.
void MaxRects::split(const Rect& used) {
  std::vector<Rect> next;
  next.reserve(free_.size() + 4);
  for (const Rect& f : free_) {
    if (!overlaps(f, used)) {
      next.push_back(f);
      continue;
    }
    // Up to four maximal pieces of f remain around the used rectangle.
    if (used.x > f.x) {
      next.push_back({f.x, f.y, used.x - f.x, f.h});
    }
    if (used.x + used.w < f.x + f.w) {
      next.push_back({used.x + used.w, f.y, f.x + f.w - (used.x + used.w), f.h});
    }
    if (used.y > f.y) {
      next.push_back({f.x, f.y, f.w, used.y - f.y});
    }
    if (used.y + used.h < f.y + f.h) {
      next.push_back({f.x, used.y + used.h, f.w, f.y + f.h - (used.y + used.h)});
    }
  }
  free_ = std::move(next);
}

void MaxRects::prune() {
  std::vector<bool> dead(free_.size(), false);
  for (size_t i = 0; i < free_.size(); ++i) {
    for (size_t j = 0; j < free_.size() && !dead[i]; ++j) {
      // A rectangle already marked dead can't eliminate others, so two equal ones never remove
      // each other.
      if (i == j || dead[j]) {
        continue;
      }
      // Of two equal rectangles keep the first.
      if (contains(free_[j], free_[i]) &&
          !(contains(free_[i], free_[j]) && i < j)) {
        dead[i] = true;
      }
    }
  }
  std::vector<Rect> kept;
  for (size_t i = 0; i < free_.size(); ++i) {
    if (!dead[i]) {
      kept.push_back(free_[i]);
    }
  }
  free_ = std::move(kept);
}

std::optional<std::vector<Rect>> packAll(const std::vector<Size>& sizes, int width, int height) {
  // Sorts indices rather than sizes, so each result can go back to its input position. The stable
  // sort keeps equal sizes in input order, which makes the layout repeatable.
  std::vector<size_t> order(sizes.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const int la = std::max(sizes[a].w, sizes[a].h);
    const int lb = std::max(sizes[b].w, sizes[b].h);
    if (la != lb) {
      return la > lb;
    }
    return sizes[a].w * sizes[a].h > sizes[b].w * sizes[b].h;
  });
  MaxRects bin(width, height);
  std::vector<Rect> out(sizes.size());
  for (size_t i : order) {
    auto r = bin.insert(sizes[i]);
    if (!r) {
      return std::nullopt;
    }
    out[i] = *r;
  }
  return out;
}

std::optional<PageLayout> choosePage(const std::vector<Size>& sizes, int maxSide) {
  std::optional<PageLayout> best;
  for (int w = 32; w <= maxSide; w *= 2) {
    // Success is monotonic enough in the height for a search over multiples of 32.
    auto rects = packAll(sizes, w, maxSide);
    if (!rects) {
      continue;
    }
    int lo = 1;
    // Heights are counted in steps of 32, rounded up. With maxSide 100 this gives 4, and the
    // resulting 128 is capped to 100 below.
    int hi = (maxSide + 31) / 32;
    std::vector<Rect> found = std::move(*rects);
    // For one 40x40 size at width 64 and maxSide 128, hi starts at 4. Height 64 fits, so hi
    // becomes 2; height 32 fails, so lo becomes 2 and the search ends at 64.
    while (lo < hi) {
      const int mid = (lo + hi) / 2;
      if (auto r = packAll(sizes, w, mid * 32)) {
        hi = mid;
        found = std::move(*r);
      } else {
        lo = mid + 1;
      }
    }
    // found always belongs to the current hi.
    const int h = std::min(hi * 32, maxSide);
    const long long area = static_cast<long long>(w) * h;
    // The strict comparison keeps the earlier, narrower page when two areas are equal.
    if (!best || area < static_cast<long long>(best->width) * best->height) {
      best = PageLayout{w, h, std::move(found)};
    }
  }
  return best;
}

}  // namespace sheet
