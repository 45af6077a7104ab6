// pellaro-sheet-packer: the sprite-sheet step of the asset pipeline (tools/art/build.sh).
//
//   pellaro-sheet-packer pack FRAMES_DIR PAGE.png LIST.plist [--strip-extension] [--padding N] [--max-size N]
//       Packs every PNG of FRAMES_DIR into PAGE.png and writes its frame list. Frames are
//       named after their files ("close.png"); --strip-extension names them without ".png".
//   pellaro-sheet-packer catalogue OUT.h OUT.cpp CLASS=LIST.plist...
//       Writes the catalogue code, one class per frame list, registering the list by its
//       file name.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "catalogue.h"
#include "frame_list.h"
#include "page.h"

namespace {

// Returns 2 for a malformed command line, while fail returns 1 for a step that went wrong, so a
// calling script can tell the two apart.
int usage() {
  std::fprintf(stderr,
               "usage: pellaro-sheet-packer pack FRAMES_DIR PAGE.png LIST.plist [--strip-extension] [--padding N] "
               "[--max-size N]\n"
               "       pellaro-sheet-packer catalogue OUT.h OUT.cpp CLASS=LIST.plist...\n");
  return 2;
}

int fail(const std::string& message) {
  std::fprintf(stderr, "pellaro-sheet-packer: %s\n", message.c_str());
  return 1;
}

// Accepts only a whole decimal number from 0 to 16384. "12px" fails because end stops at the p,
// and an empty string fails because end never moves. A number too large for long is clamped by
// strtol and then caught by the range check. out is written only on success, so a rejected value
// leaves the caller's default in place.
bool parseInt(const char* text, int& out) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || v < 0 || v > 16384) {
    return false;
  }
  out = static_cast<int>(v);
  return true;
}

// Runs the page steps first and writes the frame list last, from the rectangles the layout
// produced. A failed page step therefore returns before the list is touched.
int pack(int argc, char** argv) {
  if (argc < 5) {
    return usage();
  }
  const std::string dir = argv[2];
  const std::string pngPath = argv[3];
  const std::string listPath = argv[4];
  bool keepExtension = true;
  int padding = 2;
  int maxSide = 2048;
  for (int i = 5; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--strip-extension") {
      keepExtension = false;
    } else if (a == "--padding" && i + 1 < argc && parseInt(argv[i + 1], padding)) {
      ++i;
    } else if (a == "--max-size" && i + 1 < argc && parseInt(argv[i + 1], maxSide) && maxSide > 0) {
      ++i;
    } else {
      return usage();
    }
  }

  if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
    return fail(std::string("SDL_image has no PNG support: ") + IMG_GetError());
  }
  std::string error;
  sheet::Page page;
  // The order matters: layout needs the sizes of the loaded frames, and writePng needs the
  // positions and page size from layout. The || chain stops at the first failure, so error holds
  // that step's message.
  if (!page.loadFolder(dir, keepExtension, error) || !page.layout(padding, maxSide, error) ||
      !page.writePng(pngPath, error)) {
    IMG_Quit();
    return fail(error);
  }
  IMG_Quit();

  sheet::FrameList list;
  // Only the file name is stored, so "out/ui.png" becomes "ui.png" and the list doesn't depend on
  // the output folder.
  list.textureFileName = std::filesystem::path(pngPath).filename().string();
  list.width = page.width();
  list.height = page.height();
  for (const sheet::Frame& f : page.frames()) {
    list.frames.push_back({f.name, f.rect});
  }
  if (!sheet::writeFrameList(list, listPath, error)) {
    return fail(error);
  }
  std::printf("%s: %zu frames on a %d x %d page\n", listPath.c_str(), list.frames.size(), list.width, list.height);
  return 0;
}

bool writeText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

// Reads every list and generates all the code in memory before opening an output file, so a bad
// argument, an unreadable list or a generator error leaves existing output untouched.
int catalogue(int argc, char** argv) {
  if (argc < 5) {
    return usage();
  }
  std::vector<sheet::CatalogueSheet> sheets;
  for (int i = 4; i < argc; ++i) {
    const std::string arg = argv[i];
    const size_t eq = arg.find('=');
    // Both sides of the first '=' must be non-empty: "Ui=" and "=ui.plist" are refused. Later '='
    // characters belong to the path.
    if (eq == std::string::npos || eq == 0 || eq + 1 == arg.size()) {
      return usage();
    }
    const std::string listPath = arg.substr(eq + 1);
    sheet::FrameList list;
    std::string error;
    if (!sheet::readFrameList(listPath, list, error)) {
      return fail(error);
    }
    sheet::CatalogueSheet s;
    s.className = arg.substr(0, eq);
    s.listFile = std::filesystem::path(listPath).filename().string();
    for (const sheet::FrameEntry& f : list.frames) {
      s.frameNames.push_back(f.name);
    }
    sheets.push_back(std::move(s));
  }
  sheet::CatalogueCode code;
  std::string error;
  if (!sheet::generateCatalogue(sheets, code, error)) {
    return fail(error);
  }
  if (!writeText(argv[2], code.header) || !writeText(argv[3], code.source)) {
    return fail("cannot write the catalogue files");
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    return usage();
  }
  const std::string command = argv[1];
  if (command == "pack") {
    return pack(argc, argv);
  }
  if (command == "catalogue") {
    return catalogue(argc, argv);
  }
  return usage();
}
