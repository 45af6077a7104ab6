#pragma once
// Rectangle packing for sprite-sheet pages: the maximal-rectangles method with the
// best-short-side-fit rule, no rotation. Callers add their own padding to the sizes.
#include <optional>
#include <vector>

namespace sheet {

struct Size {
  int w = 0;
  int h = 0;
};

struct Rect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};

class MaxRects {
 public:
  MaxRects(int width, int height);

  // Places one rectangle; nullopt when no free space can hold it.
  std::optional<Rect> insert(Size size);

 private:
  void split(const Rect& used);
  void prune();

  int width_;
  int height_;
  std::vector<Rect> free_;
};

// Packs every size into a width x height page, keeping the input order in the result.
// Larger rectangles are placed first because they have the fewest places to go.
// Returns nullopt when they do not all fit.
std::optional<std::vector<Rect>> packAll(const std::vector<Size>& sizes, int width, int height);

struct PageLayout {
  int width = 0;
  int height = 0;
  std::vector<Rect> rects;  // in the order of the input sizes
};

// The smallest page by area that holds every size: a width that is a power of two from 32
// to maxSide and a height that is a multiple of 32 up to maxSide. Nullopt when even
// maxSide x maxSide is too small.
std::optional<PageLayout> choosePage(const std::vector<Size>& sizes, int maxSide);

}  // namespace sheet
