/*
 * Keeps a list of options, each with a flag handler or a value handler, and walks argv once,
 * calling the matching handler as soon as its value is read. Handlers therefore run in
 * command-line order, and those before a failing argument have already taken effect when parse()
 * returns false. Options must be registered before parse() and helpText(), which read the same
 * list. The helpers at the end accept a string only as a whole.
 */
#include "engine/harness/options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace engine {

void OptionParser::addFlag(const std::string& name, const std::string& help, std::function<void()> onSet) {
    // parse() tells a flag from a valued option by whether onFlag is set, so onSet must not be
    // empty.
    options_.push_back({name, "", help, std::move(onSet), nullptr});
}

void OptionParser::addValue(const std::string& name, const std::string& placeholder, const std::string& help,
                            std::function<bool(const std::string&)> onValue) {
    options_.push_back({name, placeholder, help, nullptr, std::move(onValue)});
}

void OptionParser::addValues(const std::string& name, const std::string& placeholder, const std::string& help,
                             std::function<bool(const std::string&)> onValue) {
    options_.push_back({name, placeholder, help, nullptr, std::move(onValue), true});
}

bool OptionParser::parse(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            help_ = true;
            continue;
        }
        std::string value;
        bool inlineValue = false;
        // Only arguments starting with "--" are split, at the first '=': "--script=a=b" gives
        // "--script" and "a=b".
        if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        const Option* opt = nullptr;
        for (const auto& o : options_) {
            // Without a break, the last option registered under a name wins.
            if (o.name == arg) opt = &o;
        }
        if (!opt) {
            error_ = "unknown option '" + arg + "' (see --help)";
            return false;
        }
        if (opt->onFlag) {
            if (inlineValue) {
                error_ = "option " + arg + " takes no value";
                return false;
            }
            opt->onFlag();
            continue;
        }
        if (!inlineValue) {
            if (i + 1 >= argc) {
                error_ = "option " + arg + " needs a value " + opt->placeholder;
                return false;
            }
            // Taken even if it starts with '-', so a handler can be given a negative number.
            value = argv[++i];
        }
        if (!opt->onValue(value)) {
            error_ = "bad value '" + value + "' for " + arg + " " + opt->placeholder;
            return false;
        }
        // Further values, by contrast, stop at a leading '-', and the "=" form takes just one.
        while (opt->many && !inlineValue && i + 1 < argc && argv[i + 1][0] != '-') {
            value = argv[++i];
            if (!opt->onValue(value)) {
                error_ = "bad value '" + value + "' for " + arg + " " + opt->placeholder;
                return false;
            }
        }
    }
    return true;
}

std::string OptionParser::helpText(const std::string& program) const {
    std::ostringstream out;
    out << "usage: " << program << " [options]\n\noptions:\n";
    size_t width = 0;
    // The 1 is the space before a placeholder; width is thus at least head.size(), and the
    // unsigned subtraction below cannot wrap.
    for (const auto& o : options_) width = std::max(width, o.name.size() + 1 + o.placeholder.size());
    for (const auto& o : options_) {
        std::string head = o.name + (o.placeholder.empty() ? "" : " " + o.placeholder);
        out << "  " << head << std::string(width - head.size() + 2, ' ') << o.help << "\n";
    }
    out << "  --help" << std::string(width > 6 ? width - 6 + 2 : 2, ' ') << "show this help\n";
    return out.str();
}

std::optional<double> parseNumber(const std::string& s) {
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // strtod stops at the first character it cannot use: "1.5s" leaves end at the 's' and is
    // rejected.
    if (end != s.c_str() + s.size()) return std::nullopt;
    // NaN compares false with every bound, so a wait or timeout of NaN would never end.
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<long long> parseInteger(const std::string& s) {
    long long v = 0;
    // Overflow and empty input show in ec, trailing text in p.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<std::pair<int, int>> parseSize(const std::string& s) {
    auto x = s.find_first_of("xX");
    if (x == std::string::npos) return std::nullopt;
    auto w = parseInteger(s.substr(0, x));
    auto h = parseInteger(s.substr(x + 1));
    // The range is checked before the casts to int, so they lose nothing.
    if (!w || !h || *w <= 0 || *h <= 0 || *w > 16384 || *h > 16384) return std::nullopt;
    return std::make_pair(static_cast<int>(*w), static_cast<int>(*h));
}

}  // namespace engine
