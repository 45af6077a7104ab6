// A typed value of the SDK: analytics parameters and remote-configuration defaults.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace sdk {

class Variant {
public:
    enum class Kind { Null, Byte, Integer, Unsigned, Float, Double, Boolean, String, List };

    Variant() = default;
    static Variant byte(uint8_t v) { return Variant(Kind::Byte, static_cast<int64_t>(v)); }
    static Variant integer(int64_t v) { return Variant(Kind::Integer, v); }
    static Variant unsignedInteger(uint64_t v) { return Variant(Kind::Unsigned, static_cast<int64_t>(v)); }
    static Variant floating(float v) { return Variant(Kind::Float, static_cast<double>(v)); }
    static Variant real(double v) { return Variant(Kind::Double, v); }
    static Variant boolean(bool v) { return Variant(Kind::Boolean, v); }
    static Variant string(std::string v) { return Variant(Kind::String, std::move(v)); }
    static Variant list(std::vector<Variant> v) {
        Variant r;
        r.kind_ = Kind::List;
        r.list_ = std::move(v);
        return r;
    }

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }

    // Conversions between the scalar kinds; text reads as a number where it parses, "true" and
    // non-zero numbers read as true.
    int64_t asInt64() const;
    double asDouble() const;
    bool asBool() const;
    std::string asString() const;
    const std::vector<Variant>& asList() const { return list_; }

    bool operator==(const Variant& o) const {
        return kind_ == o.kind_ && value_ == o.value_ && list_ == o.list_;
    }

private:
    template <class V>
    Variant(Kind kind, V value) : kind_(kind), value_(std::move(value)) {}

    Kind kind_ = Kind::Null;
    std::variant<std::monostate, int64_t, double, bool, std::string> value_;
    std::vector<Variant> list_;
};

}  // namespace sdk
