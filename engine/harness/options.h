// Command-line options of the desktop executable. Each module registers the options it owns, so
// `--help` lists every option in one place and an unknown option is a clear error.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class OptionParser {
public:
    // A flag takes no value; a valued option takes the next argument (its placeholder names it in
    // the help text, e.g. "SECONDS").
    void addFlag(const std::string& name, const std::string& help, std::function<void()> onSet);
    void addValue(const std::string& name, const std::string& placeholder, const std::string& help,
                  std::function<bool(const std::string&)> onValue);
    // A valued option that takes every following argument up to the next option ("FILE...");
    // onValue runs once per value.
    void addValues(const std::string& name, const std::string& placeholder, const std::string& help,
                   std::function<bool(const std::string&)> onValue);

    // Parses argv[1..]. Returns false and sets error() on an unknown option, a missing value or a
    // value its handler rejects. "--help" / "-h" sets helpRequested().
    bool parse(int argc, const char* const* argv);
    const std::string& error() const { return error_; }
    bool helpRequested() const { return help_; }
    std::string helpText(const std::string& program) const;

private:
    struct Option {
        std::string name, placeholder, help;
        std::function<void()> onFlag;
        std::function<bool(const std::string&)> onValue;
        bool many = false;
    };
    std::vector<Option> options_;
    std::string error_;
    bool help_ = false;
};

// Parsing helpers for option values and script arguments.
std::optional<double> parseNumber(const std::string& s);
std::optional<long long> parseInteger(const std::string& s);
// "540x960" -> {540, 960}
std::optional<std::pair<int, int>> parseSize(const std::string& s);

}  // namespace engine
