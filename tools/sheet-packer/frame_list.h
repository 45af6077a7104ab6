#pragma once
// Frame lists in the XML property-list format that the engine's sprite-frame cache reads
// (format 2: untrimmed, unrotated frames).
#include <string>
#include <vector>

#include "max_rects.h"

namespace sheet {

struct FrameEntry {
  std::string name;
  Rect rect;
};

struct FrameList {
  std::string textureFileName;
  int width = 0;
  int height = 0;
  std::vector<FrameEntry> frames;  // sorted by name
};

// Writes the list; frames are written in name order so the file is reproducible.
bool writeFrameList(const FrameList& list, const std::string& path, std::string& error);

// Reads a list written by writeFrameList (or any format-2 list with untrimmed frames).
bool readFrameList(const std::string& path, FrameList& list, std::string& error);

}  // namespace sheet
