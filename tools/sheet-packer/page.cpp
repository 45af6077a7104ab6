/*
 * Turns a folder of PNG files into one page image. Loading converts each file to four-byte RGBA
 * and fills its transparent pixels with nearby colour; layout then asks choosePage for positions,
 * and writing copies the frames with their edges repeated outwards. The calls must come in that
 * order, since each uses what the previous one stored in the page. The page owns the pixel
 * surfaces until it is destroyed.
 */
#include "page.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <utility>
#include <vector>
#include <filesystem>

namespace sheet {

namespace fs = std::filesystem;

void bleedTransparentColours(SDL_Surface* rgba) {
  const int w = rgba->w;
  const int h = rgba->h;
  auto* px = static_cast<uint8_t*>(rgba->pixels);
  // Rows are addressed through pitch because a surface row can be longer than its visible pixels.
  // Byte 3 of each pixel is alpha.
  auto at = [&](int x, int y) { return px + static_cast<size_t>(y) * rgba->pitch + static_cast<size_t>(x) * 4; };
  // Breadth-first from every visible pixel, so each transparent one takes the colour of a
  // nearest visible pixel (in 8-neighbour steps).
  std::vector<uint8_t> done(static_cast<size_t>(w) * h, 0);
  std::deque<std::pair<int, int>> queue;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (at(x, y)[3] != 0) {
        done[static_cast<size_t>(y) * w + x] = 1;
        queue.emplace_back(x, y);
      }
    }
  }
  while (!queue.empty()) {
    const auto [x, y] = queue.front();
    queue.pop_front();
    const uint8_t* src = at(x, y);
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const int nx = x + dx;
        const int ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= w || ny >= h || done[static_cast<size_t>(ny) * w + nx]) {
          continue;
        }
        // Marking a pixel when it is queued, not when it is taken out, means it enters the queue
        // once and keeps the first colour to reach it.
        done[static_cast<size_t>(ny) * w + nx] = 1;
        uint8_t* dst = at(nx, ny);
        // Alpha is left out, so the pixel stays invisible. It now carries a colour that it passes
        // on to its own neighbours when its turn comes.
        dst[0] = src[0];
        dst[1] = src[1];
        dst[2] = src[2];
        queue.emplace_back(nx, ny);
      }
    }
  }
}

Page::~Page() {
  for (Frame& f : frames_) {
    SDL_FreeSurface(f.pixels);
  }
}

bool Page::loadFolder(const std::string& dir, bool keepExtension, std::string& error) {
  std::error_code ec;
  std::vector<fs::path> files;
  // With ec, a folder that can't be opened yields an empty range instead of an exception, so the
  // loop is skipped and the check below reports it. The extension match is case-sensitive: "a.PNG"
  // is ignored.
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    if (entry.is_regular_file() && entry.path().extension() == ".png") {
      files.push_back(entry.path());
    }
  }
  if (ec) {
    error = "cannot read folder " + dir + ": " + ec.message();
    return false;
  }
  if (files.empty()) {
    error = "no PNG frames in " + dir;
    return false;
  }
  // Directory order is unspecified. Sorting gives the packer the same input order each run, and
  // that order settles ties between equal sizes.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (loaded == nullptr) {
      error = "cannot read " + file.string() + ": " + IMG_GetError();
      return false;
    }
    // The later code assumes four bytes per pixel in R, G, B, A order, whatever the PNG held. The
    // conversion makes a new surface, so the loaded one can be freed at once.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
      error = "cannot convert " + file.string() + ": " + SDL_GetError();
      return false;
    }
    bleedTransparentColours(rgba);
    Frame frame;
    frame.name = keepExtension ? file.filename().string() : file.stem().string();
    frame.pixels = rgba;
    // From here the page owns the surface. If a later file fails, the frames loaded so far stay in
    // the page and its destructor frees them.
    frames_.push_back(frame);
  }
  return true;
}

bool Page::layout(int padding, int maxSide, std::string& error) {
  // Each frame gets a slot `padding` larger in each direction, with the frame at its
  // centre, so two neighbours are `padding` apart and the page keeps half of it at its edges.
  std::vector<Size> slots;
  slots.reserve(frames_.size());
  for (const Frame& f : frames_) {
    // A 30x20 frame with padding 2 asks for a 32x22 slot. If that slot lands at (32, 0), the frame
    // itself sits at (33, 1), one pixel in from the slot's corner.
    slots.push_back({f.pixels->w + padding, f.pixels->h + padding});
  }
  auto page = choosePage(slots, maxSide);
  if (!page) {
    error = "the frames do not fit on a " + std::to_string(maxSide) + " x " + std::to_string(maxSide) + " page";
    return false;
  }
  // The page size and padding are stored only once a layout exists. writePng reads them later, so
  // its border width matches the slots reserved here.
  width_ = page->width;
  height_ = page->height;
  padding_ = padding;
  const int lead = padding / 2;
  for (size_t i = 0; i < frames_.size(); ++i) {
    const Rect& slot = page->rects[i];
    frames_[i].rect = {slot.x + lead, slot.y + lead, frames_[i].pixels->w, frames_[i].pixels->h};
  }
  return true;
}

bool Page::writePng(const std::string& path, std::string& error) const {
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
  if (out == nullptr) {
    error = std::string("cannot create the page: ") + SDL_GetError();
    return false;
  }
  // Starts from fully transparent pixels, so whatever no frame or border covers stays empty.
  std::memset(out->pixels, 0, static_cast<size_t>(out->pitch) * height_);
  const int lead = padding_ / 2;
  auto* dst = static_cast<uint8_t*>(out->pixels);
  for (const Frame& f : frames_) {
    const auto* src = static_cast<const uint8_t*>(f.pixels->pixels);
    // Copy the frame and repeat its outermost pixels `lead` times around it.
    for (int y = -lead; y < f.rect.h + lead; ++y) {
      const int py = f.rect.y + y;
      // Skips border pixels that would land outside the page, keeping every write inside the
      // surface.
      if (py < 0 || py >= height_) {
        continue;
      }
      // Clamping the source position is what repeats the edge. For a frame 20 high with lead 1, y
      // runs from -1 to 20 and reads rows 0 and 19 at the ends; x works the same way, so corners
      // repeat the corner pixel.
      const int sy = std::clamp(y, 0, f.rect.h - 1);
      for (int x = -lead; x < f.rect.w + lead; ++x) {
        const int px = f.rect.x + x;
        if (px < 0 || px >= width_) {
          continue;
        }
        const int sx = std::clamp(x, 0, f.rect.w - 1);
        std::memcpy(dst + static_cast<size_t>(py) * out->pitch + px * 4,
                    src + static_cast<size_t>(sy) * f.pixels->pitch + sx * 4, 4);
      }
    }
  }
  // The result is kept so the page surface is freed whether or not saving worked.
  const bool ok = IMG_SavePNG(out, path.c_str()) == 0;
  if (!ok) {
    error = "cannot write " + path + ": " + IMG_GetError();
  }
  SDL_FreeSurface(out);
  return ok;
}

}  // namespace sheet
