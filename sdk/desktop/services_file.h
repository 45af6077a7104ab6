// The services file (--services FILE; format in host/desktop/README.md): one JSON object whose
// sections belong to the desktop's stand-ins, the host's (consent, ads.videoNetwork) and the SDK's
// (ads.admob, remoteConfig). Both read it through these functions, so the file is read and
// judged by one set of rules and a member of the wrong kind is named the same way everywhere.
#pragma once

#include <string>

#include <rapidjson/document.h>

namespace services_file {

using Value = rapidjson::Value;

// The file's text; false with `error` ("cannot open PATH", "cannot read PATH").
bool read(const std::string& path, std::string& text, std::string& error);

// Parses `text` into `doc` with the iterative parser (the file is outside input: deep nesting stays
// off the stack); false with `error` ("not JSON: ... at byte N", "the file must hold one JSON
// object").
bool parse(const std::string& text, rapidjson::Document& doc, std::string& error);

// Members of `obj`, called `where` in messages ("" for the top level). An absent member leaves
// `out` as it is; one of the wrong kind is false with "<where>.<name> must be ...".
bool readBool(const Value& obj, const std::string& where, const char* name, bool& out, std::string& error);
// A number of seconds from 0 to 3600.
bool readSeconds(const Value& obj, const std::string& where, const char* name, double& out, std::string& error);
// An object; `out` is nullptr when it is absent.
bool object(const Value& obj, const std::string& where, const char* name, const Value*& out, std::string& error);

}  // namespace services_file
