#include "app/AppUtils.h"

#include <chrono>
#include <cstdio>
#include <utility>
#include <vector>

#include "app/HostBridge.h"
#include "engine/core/files.h"
#include "engine/render/screenshot.h"

bool AppUtils::_isTestVersion = true;

namespace {
// Split at every '.', keeping empty components: "" gives one empty component, "1..2" three.
std::vector<std::string> splitVersion(const std::string& s) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (;;) {
        std::string::size_type dot = s.find('.', start);
        if (dot == std::string::npos) {
            parts.push_back(s.substr(start));
            return parts;
        }
        parts.push_back(s.substr(start, dot - start));
        start = dot + 1;
    }
}

// Query values may hold spaces and other reserved characters (the developer name does).
std::string encodeQueryValue(const std::string& value) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : value) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '_' || c == '.' || c == '~';
        if (unreserved) {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xf];
        }
    }
    return out;
}

// Into the range between a and b, in either order.
template <class T>
T clampBetween(T value, T a, T b) {
    const T low = a < b ? a : b;
    const T high = a < b ? b : a;
    if (value < low) return low;
    if (value > high) return high;
    return value;
}
}  // namespace

int AppUtils::clamp(int value, int a, int b) { return clampBetween(value, a, b); }

float AppUtils::clampf(float value, float a, float b) { return clampBetween(value, a, b); }

float AppUtils::clampRotation(float angle, float low, float high) {
    while (angle < low) angle += 360.f;
    while (angle > high) angle -= 360.f;
    return angle;
}

int AppUtils::compareVersion(std::string a, std::string b) {
    const std::vector<std::string> pa = splitVersion(a);
    const std::vector<std::string> pb = splitVersion(b);
    // A part is a number (an empty or missing part is 0, leading zeros do not count), compared
    // by its digits so no length of number overflows; whatever follows the digits ("1-beta")
    // breaks a tie as text.
    auto split = [](const std::string& part) {
        std::size_t digits = 0;
        while (digits < part.size() && part[digits] >= '0' && part[digits] <= '9') ++digits;
        std::size_t first = 0;
        while (first < digits && part[first] == '0') ++first;
        return std::pair<std::string, std::string>(part.substr(first, digits - first), part.substr(digits));
    };
    static const std::string kNone;
    for (std::size_t i = 0; i < pa.size() || i < pb.size(); ++i) {
        const auto [na, ra] = split(i < pa.size() ? pa[i] : kNone);
        const auto [nb, rb] = split(i < pb.size() ? pb[i] : kNone);
        if (na.size() != nb.size()) return na.size() < nb.size() ? -1 : 1;
        if (int c = na.compare(nb)) return c < 0 ? -1 : 1;
        if (int c = ra.compare(rb)) return c < 0 ? -1 : 1;
    }
    return 0;
}

engine::Rect AppUtils::safeArea() {
    engine::Director* director = engine::Director::getInstance();
    return {director->getVisibleOrigin(), director->getVisibleSize()};
}

void AppUtils::captureScreen() {
    long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
    std::string dir = engine::FileUtils::getInstance()->getWritablePath();
    std::vector<char> path(dir.size() + 64);
    std::snprintf(path.data(), path.size(), "%s/screenshot_%lld.png", dir.c_str(), ms);
    engine::captureScreen([](bool, const std::string&) {}, std::string(path.data()));
}

std::string AppUtils::getBundleIdentifier() { return HostBridge::current()->packageName(); }

std::string AppUtils::getStoreUrl() {
    return std::string(kStoreHost) + "/store/apps/details?id=" + encodeQueryValue(getBundleIdentifier());
}

std::string AppUtils::getDeveloperUrl() {
    return std::string(kStoreHost) + "/store/apps/developer?id=" + encodeQueryValue(kDeveloperName);
}

void AppUtils::reviewApp() { openUrl(getStoreUrl()); }

void AppUtils::openDeveloperPage() { openUrl(getDeveloperUrl()); }

bool AppUtils::openUrl(const std::string& url) { return HostBridge::current()->openUrl(url); }

void AppUtils::shareApp() { HostBridge::current()->share(); }

bool AppUtils::shareCopiesText() { return HostBridge::current()->shareCopiesText(); }

std::string AppUtils::getDeviceUUID() { return kDevicePlaceholderId; }
