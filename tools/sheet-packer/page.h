#pragma once
// A sheet page: frames read from PNG files, placed by the packer and written as one PNG.
#include <string>
#include <vector>

#include "max_rects.h"

struct SDL_Surface;

namespace sheet {

struct Frame {
  std::string name;  // the frame's name in the frame list
  SDL_Surface* pixels = nullptr;  // RGBA32, owned by the page
  Rect rect;         // place on the page, set by layout
};

// Gives every fully transparent pixel of an RGBA32 surface the colour of its nearest visible
// pixel (alpha stays 0). Straight-alpha blending with linear filtering mixes the colour of
// transparent neighbours into a shape's edge; without this their black shows as a dark fringe
// whenever a frame is drawn scaled. A surface without any visible pixel is left as it is.
void bleedTransparentColours(SDL_Surface* rgba);

class Page {
 public:
  Page() = default;
  ~Page();
  Page(const Page&) = delete;
  Page& operator=(const Page&) = delete;

  // Reads every "*.png" of dir, sorted by file name, and bleeds each frame's colours into its
  // transparent pixels. A frame is named after its file, without ".png" when keepExtension
  // is false. Returns false with a message on failure.
  bool loadFolder(const std::string& dir, bool keepExtension, std::string& error);

  // Places the frames with `padding` transparent-free pixels between them: each frame's
  // edge pixels are repeated into the padding so filtered sampling at a frame's border
  // (nine-slice edges, stretched plain fills) never picks up a neighbour.
  bool layout(int padding, int maxSide, std::string& error);

  bool writePng(const std::string& path, std::string& error) const;

  const std::vector<Frame>& frames() const { return frames_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  std::vector<Frame> frames_;
  int width_ = 0;
  int height_ = 0;
  int padding_ = 0;
};

}  // namespace sheet
