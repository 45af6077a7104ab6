#include "host/desktop/ServicesConfig.h"

#include <fstream>
#include <iterator>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

namespace desktop {
namespace {

using rapidjson::Value;

// Each reader returns false with an error naming the member; members of other tools' sections
// ("ads.admob", "remoteConfig", ...) are left to them.
bool readBool(const Value& obj, const char* section, const char* name, bool& out, std::string& error) {
    auto it = obj.FindMember(name);
    if (it == obj.MemberEnd()) return true;
    if (!it->value.IsBool()) {
        error = std::string(section) + "." + name + " must be true or false";
        return false;
    }
    out = it->value.GetBool();
    return true;
}

bool readSeconds(const Value& obj, const char* section, const char* name, double& out, std::string& error) {
    auto it = obj.FindMember(name);
    if (it == obj.MemberEnd()) return true;
    if (!it->value.IsNumber() || it->value.GetDouble() < 0 || it->value.GetDouble() > 3600) {
        error = std::string(section) + "." + name + " must be a number of seconds from 0 to 3600";
        return false;
    }
    out = it->value.GetDouble();
    return true;
}

bool section(const Value& root, const char* name, const Value*& out, std::string& error) {
    out = nullptr;
    auto it = root.FindMember(name);
    if (it == root.MemberEnd()) return true;
    if (!it->value.IsObject()) {
        error = std::string(name) + " must be an object";
        return false;
    }
    out = &it->value;
    return true;
}

bool readConsent(const Value& c, ConsentConfig& out, std::string& error) {
    if (!readBool(c, "consent", "reachable", out.reachable, error)) return false;
    if (!readBool(c, "consent", "eeaUser", out.eeaUser, error)) return false;
    if (!readSeconds(c, "consent", "formSeconds", out.formSeconds, error)) return false;
    auto it = c.FindMember("formAnswer");
    if (it == c.MemberEnd()) return true;
    const std::string answer = it->value.IsString() ? it->value.GetString() : "";
    struct Name {
        const char* text;
        ConsentConfig::FormAnswer value;
    } names[] = {{"player", ConsentConfig::FormAnswer::Player},
                 {"personalized", ConsentConfig::FormAnswer::Personalized},
                 {"nonPersonalized", ConsentConfig::FormAnswer::NonPersonalized},
                 {"error", ConsentConfig::FormAnswer::Error}};
    for (const Name& n : names) {
        if (answer == n.text) {
            out.formAnswer = n.value;
            return true;
        }
    }
    error = "consent.formAnswer must be \"player\", \"personalized\", \"nonPersonalized\" or \"error\"";
    return false;
}

}  // namespace

const char* formAnswerName(ConsentConfig::FormAnswer answer) {
    switch (answer) {
        case ConsentConfig::FormAnswer::Personalized: return "personalized";
        case ConsentConfig::FormAnswer::NonPersonalized: return "nonPersonalized";
        case ConsentConfig::FormAnswer::Error: return "error";
        case ConsentConfig::FormAnswer::Player: break;
    }
    return "player";
}

bool parseServicesConfig(const std::string& text, ServicesConfig& out, std::string& error) {
    out = ServicesConfig{};
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (doc.HasParseError()) {
        error = std::string("not JSON: ") + rapidjson::GetParseError_En(doc.GetParseError()) + " at byte " +
                std::to_string(doc.GetErrorOffset());
        return false;
    }
    if (!doc.IsObject()) {
        error = "the file must hold one JSON object";
        return false;
    }
    ServicesConfig read;
    const Value* consent = nullptr;
    const Value* ads = nullptr;
    const Value* video = nullptr;
    if (!section(doc, "consent", consent, error) || !section(doc, "ads", ads, error)) return false;
    if (ads && !section(*ads, "videoNetwork", video, error)) {
        error = "ads." + error;
        return false;
    }
    if (consent && !readConsent(*consent, read.consent, error)) return false;
    if (video) {
        if (!readBool(*video, "ads.videoNetwork", "fill", read.videoNetwork.fill, error) ||
            !readSeconds(*video, "ads.videoNetwork", "readySeconds", read.videoNetwork.readySeconds, error) ||
            !readSeconds(*video, "ads.videoNetwork", "showSeconds", read.videoNetwork.showSeconds, error)) {
            return false;
        }
    }
    out = read;
    return true;
}

bool loadServicesConfig(const std::string& path, ServicesConfig& out, std::string& error) {
    out = ServicesConfig{};
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = "cannot read " + path;
        return false;
    }
    if (!parseServicesConfig(text, out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

}  // namespace desktop
