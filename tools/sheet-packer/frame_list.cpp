#include "frame_list.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace sheet {

namespace {

std::string rectText(const Rect& r) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "{{%d,%d},{%d,%d}}", r.x, r.y, r.w, r.h);
  return buf;
}

std::string sizeText(int w, int h) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "{%d,%d}", w, h);
  return buf;
}

void addKeyString(pugi::xml_node dict, const char* key, const std::string& value) {
  dict.append_child("key").text().set(key);
  dict.append_child("string").text().set(value.c_str());
}

// The value element that follows <key>name</key> in a dict, or an empty node.
pugi::xml_node valueOf(pugi::xml_node dict, const char* name) {
  for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
    if (std::string(key.text().get()) == name) {
      return key.next_sibling();
    }
  }
  return {};
}

bool parseRect(const char* text, Rect& r) {
  return std::sscanf(text, " { { %d , %d } , { %d , %d } }", &r.x, &r.y, &r.w, &r.h) == 4;
}

bool parseSize(const char* text, int& w, int& h) { return std::sscanf(text, " { %d , %d }", &w, &h) == 2; }

}  // namespace

bool writeFrameList(const FrameList& list, const std::string& path, std::string& error) {
  std::vector<FrameEntry> frames = list.frames;
  std::sort(frames.begin(), frames.end(), [](const FrameEntry& a, const FrameEntry& b) { return a.name < b.name; });

  pugi::xml_document doc;
  auto decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "UTF-8";
  doc.append_child(pugi::node_doctype)
      .set_value("plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"");
  pugi::xml_node plist = doc.append_child("plist");
  plist.append_attribute("version") = "1.0";
  pugi::xml_node root = plist.append_child("dict");

  root.append_child("key").text().set("frames");
  pugi::xml_node framesDict = root.append_child("dict");
  for (const FrameEntry& f : frames) {
    framesDict.append_child("key").text().set(f.name.c_str());
    pugi::xml_node d = framesDict.append_child("dict");
    addKeyString(d, "frame", rectText(f.rect));
    addKeyString(d, "offset", "{0,0}");
    d.append_child("key").text().set("rotated");
    d.append_child("false");
    addKeyString(d, "sourceColorRect", rectText({0, 0, f.rect.w, f.rect.h}));
    addKeyString(d, "sourceSize", sizeText(f.rect.w, f.rect.h));
  }

  root.append_child("key").text().set("metadata");
  pugi::xml_node meta = root.append_child("dict");
  meta.append_child("key").text().set("format");
  meta.append_child("integer").text().set(2);
  addKeyString(meta, "realTextureFileName", list.textureFileName);
  addKeyString(meta, "size", sizeText(list.width, list.height));
  addKeyString(meta, "textureFileName", list.textureFileName);

  // pugixml writes empty elements as "<false />"; the frame-list format spells them "<false/>".
  std::ostringstream xml;
  doc.save(xml, "  ", pugi::format_default, pugi::encoding_utf8);
  std::string text = xml.str();
  for (size_t at = text.find("<false />"); at != std::string::npos; at = text.find("<false />", at)) {
    text.replace(at, 9, "<false/>");
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

bool readFrameList(const std::string& path, FrameList& list, std::string& error) {
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_file(path.c_str());
  if (!parsed) {
    error = path + ": " + parsed.description();
    return false;
  }
  pugi::xml_node root = doc.child("plist").child("dict");
  pugi::xml_node frames = valueOf(root, "frames");
  pugi::xml_node meta = valueOf(root, "metadata");
  if (std::string(frames.name()) != "dict" || std::string(meta.name()) != "dict") {
    error = path + ": no frames or metadata dictionary";
    return false;
  }
  list = {};
  list.textureFileName = valueOf(meta, "textureFileName").text().get();
  if (!parseSize(valueOf(meta, "size").text().get(), list.width, list.height)) {
    error = path + ": unreadable page size";
    return false;
  }
  for (pugi::xml_node key = frames.child("key"); key; key = key.next_sibling("key")) {
    FrameEntry entry;
    entry.name = key.text().get();
    pugi::xml_node d = key.next_sibling();
    if (std::string(d.name()) != "dict" || !parseRect(valueOf(d, "frame").text().get(), entry.rect)) {
      error = path + ": unreadable frame " + entry.name;
      return false;
    }
    list.frames.push_back(entry);
  }
  std::sort(list.frames.begin(), list.frames.end(),
            [](const FrameEntry& a, const FrameEntry& b) { return a.name < b.name; });
  return true;
}

}  // namespace sheet
