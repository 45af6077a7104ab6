#include "sdk/variant.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace sdk {

namespace {
// A double outside int64 (a server's 1e300, "9e99") saturates; NaN reads 0. The plain cast
// would be undefined.
int64_t saturatingInt64(double d) {
    if (!(d == d)) return 0;
    if (d >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
    if (d <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(d);
}
}  // namespace

int64_t Variant::asInt64() const {
    switch (kind_) {
        case Kind::Byte:
        case Kind::Integer:
        case Kind::Unsigned: return std::get<int64_t>(value_);
        case Kind::Float:
        case Kind::Double: return saturatingInt64(std::get<double>(value_));
        case Kind::Boolean: return std::get<bool>(value_) ? 1 : 0;
        case Kind::String: {
            const std::string& s = std::get<std::string>(value_);
            return saturatingInt64(std::strtod(s.c_str(), nullptr));
        }
        default: return 0;
    }
}

double Variant::asDouble() const {
    switch (kind_) {
        case Kind::Float:
        case Kind::Double: return std::get<double>(value_);
        case Kind::String: return std::strtod(std::get<std::string>(value_).c_str(), nullptr);
        default: return static_cast<double>(asInt64());
    }
}

bool Variant::asBool() const {
    switch (kind_) {
        case Kind::Boolean: return std::get<bool>(value_);
        case Kind::String: {
            const std::string& s = std::get<std::string>(value_);
            if (s == "true" || s == "TRUE" || s == "True") return true;
            return std::strtod(s.c_str(), nullptr) != 0.0;
        }
        case Kind::Float:
        case Kind::Double: return std::get<double>(value_) != 0.0;
        default: return asInt64() != 0;
    }
}

std::string Variant::asString() const {
    switch (kind_) {
        case Kind::String: return std::get<std::string>(value_);
        case Kind::Boolean: return std::get<bool>(value_) ? "true" : "false";
        case Kind::Float:
        case Kind::Double: {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.17g", std::get<double>(value_));
            // The shortest text that reads back the same.
            for (int p = 1; p <= 17; ++p) {
                char shortBuf[64];
                std::snprintf(shortBuf, sizeof shortBuf, "%.*g", p, std::get<double>(value_));
                if (std::strtod(shortBuf, nullptr) == std::get<double>(value_)) return shortBuf;
            }
            return buf;
        }
        case Kind::Null:
        case Kind::List: return {};
        default: return std::to_string(asInt64());
    }
}

}  // namespace sdk
