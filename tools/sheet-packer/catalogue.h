#pragma once
// The sprite-sheet catalogue: one class per sheet with a named constant and a factory per
// frame, generated from the frame lists so the game never spells a frame name by hand.
#include <string>
#include <vector>

namespace sheet {

struct CatalogueSheet {
  std::string className;   // "Sprite_ui"
  std::string listFile;    // the name the game registers, "sprite_ui_0.plist"
  std::vector<std::string> frameNames;
};

// Member name of a frame: the name without ".png", camel-cased at each '-', first letter
// lower case ("ok-mark.png" gives okMark, "GDPR.png" gives gDPR). Empty if the result
// is not an identifier.
std::string memberName(const std::string& frameName);

// "create" + member with its first letter upper case + "Sprite".
std::string factoryName(const std::string& member);

struct CatalogueCode {
  std::string header;
  std::string source;
};

// Fails (with a message) when a frame has no usable member name or two frames of a sheet
// map to the same member.
bool generateCatalogue(const std::vector<CatalogueSheet>& sheets, CatalogueCode& code, std::string& error);

}  // namespace sheet
