// Runs the game executable headless for end-to-end tests and reads its run report.
#pragma once

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "support/stage.h"

namespace testsupport {

struct GameRun {
    int exitCode = -1;
    std::string output;  // stdout and stderr
    rapidjson::Document report;
    bool hasReport = false;
};

// A fresh folder in the stage's scratch folder, removed when the object goes (and with the
// scratch folder when the process exits).
struct TempDir {
    std::filesystem::path path;
    explicit TempDir(const std::string& tag) {
        path = std::filesystem::path(test_support::stage::processScratch()) / tag;
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string file(const std::string& name) const { return (path / name).string(); }
    std::string write(const std::string& name, const std::string& text) const {
        std::ofstream(path / name, std::ios::binary) << text;
        return file(name);
    }
};

inline std::string shellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        if (c == '\'') q += "'\\''";
        else q += c;
    }
    q += '\'';
    return q;
}

// Runs the game with --headless, a report and the given arguments; the data directory defaults
// to a fresh one inside `dir` unless the arguments name one.
inline GameRun runGame(const TempDir& dir, const std::vector<std::string>& args) {
    GameRun run;
    std::string reportPath = dir.file("report.json");
    std::filesystem::remove(reportPath);
    // Built up piecewise: GCC 12 warns falsely (-Wrestrict) on literal + temporary string chains.
    std::string cmd = shellQuote(PELLARO_GAME_BINARY);
    cmd += " --headless --report ";
    cmd += shellQuote(reportPath);
    bool hasDataDir = false;
    for (const auto& a : args) hasDataDir |= a == "--data-dir";
    if (!hasDataDir) {
        cmd += " --data-dir ";
        cmd += shellQuote(dir.file("data"));
    }
    for (const auto& a : args) {
        cmd += ' ';
        cmd += shellQuote(a);
    }
    cmd += " 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return run;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) run.output.append(buf, n);
    int status = ::pclose(p);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::ifstream in(reportPath, std::ios::binary);
    if (in) {
        std::stringstream ss;
        ss << in.rdbuf();
        std::string text = ss.str();
        run.report.Parse(text.c_str(), text.size());
        run.hasReport = !run.report.HasParseError() && run.report.IsObject();
    }
    return run;
}

// A script of these lines, one command a line.
inline std::string script(std::initializer_list<std::string> lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

// The script line a run failed at, or "" (for failure messages).
inline const char* failedLine(const rapidjson::Value& report) {
    return report.IsObject() && report.HasMember("failedLine") ? report["failedLine"].GetString() : "";
}

// A JSON value as text, for failure messages.
inline std::string toJson(const rapidjson::Value& v) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    v.Accept(w);
    return buffer.GetString();
}

}  // namespace testsupport

// The run exited cleanly, wrote its report and got to the end of its script; otherwise the test
// stops with the failed script line and the run's output.
#define ASSERT_RUN_OK(r)                                                                          \
    ASSERT_EQ((r).exitCode, 0) << (r).output;                                                     \
    ASSERT_TRUE((r).hasReport) << (r).output;                                                     \
    ASSERT_STREQ((r).report["exit"].GetString(), "script") << testsupport::failedLine((r).report) << (r).output
