#include "host/desktop/ServicesConfig.h"

#include "sdk/desktop/services_file.h"

namespace desktop {
namespace {

using services_file::Value;
using services_file::readBool;
using services_file::readSeconds;

// A section of the file's top level; members of other tools' sections ("ads.admob",
// "remoteConfig", ...) are left to them.
bool section(const Value& root, const char* name, const Value*& out, std::string& error) {
    return services_file::object(root, "", name, out, error);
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
    if (!services_file::parse(text, doc, error)) return false;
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
    std::string text;
    if (!services_file::read(path, text, error)) return false;
    if (!parseServicesConfig(text, out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

}  // namespace desktop
