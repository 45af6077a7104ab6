#include "engine/harness/report.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

RunReport& RunReport::instance() {
    static RunReport r;
    return r;
}

void RunReport::reset() { *this = RunReport(); }

void RunReport::setExit(const std::string& reason, const std::string& failedLine) {
    exit_ = reason;
    failedLine_ = failedLine;
}

void RunReport::addFrame(double cpuMs, double wallMs) {
    frameMs_.push_back(cpuMs);
    wallMs_.push_back(wallMs);
}

void RunReport::setTapToSound(double p50, double p99, double max, int count) {
    taps_.p50 = p50;
    taps_.p99 = p99;
    taps_.max = max;
    taps_.count = count;
}

void RunReport::noteScene(const std::string& name) {
    if (name.empty()) return;
    if (scenes_.empty() || scenes_.back() != name) scenes_.push_back(name);
}

void RunReport::addSection(const std::string& name, std::function<std::string()> json) {
    for (auto& s : sections_) {
        if (s.first == name) {
            s.second = std::move(json);
            return;
        }
    }
    sections_.emplace_back(name, std::move(json));
}

namespace {

// Nearest-rank percentile (0..100); 0 for no values.
double nearestRank(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t rank = static_cast<size_t>(std::ceil(p / 100.0 * static_cast<double>(v.size())));
    rank = std::clamp<size_t>(rank, 1, v.size());
    return v[rank - 1];
}

}  // namespace

double RunReport::percentile(double p) const { return nearestRank(frameMs_, p); }

double RunReport::wallPercentile(double p) const { return nearestRank(wallMs_, p); }

std::string RunReport::toJson() const {
    rapidjson::StringBuffer buf;
    rapidjson::Writer<rapidjson::StringBuffer> w(buf);
    w.StartObject();
    w.Key("exit");
    w.String(exit_.c_str());
    if (!failedLine_.empty()) {
        w.Key("failedLine");
        w.String(failedLine_.c_str());
    }
    w.Key("frames");
    w.Int(frames());
    w.Key("engineSeconds");
    w.Double(std::round(engineSeconds_ * 1e6) / 1e6);
    w.Key("frameCpuMs");
    w.StartObject();
    auto ms = [](double v) { return std::round(v * 1e4) / 1e4; };  // 0.1 microsecond is plenty
    w.Key("p50");
    w.Double(ms(percentile(50)));
    w.Key("p99");
    w.Double(ms(percentile(99)));
    w.Key("max");
    w.Double(ms(frameMs_.empty() ? 0.0 : *std::max_element(frameMs_.begin(), frameMs_.end())));
    w.EndObject();
    w.Key("frameWallMs");
    w.StartObject();
    w.Key("p50");
    w.Double(ms(wallPercentile(50)));
    w.Key("p99");
    w.Double(ms(wallPercentile(99)));
    w.Key("max");
    w.Double(ms(wallMs_.empty() ? 0.0 : *std::max_element(wallMs_.begin(), wallMs_.end())));
    w.EndObject();
    w.Key("tapToSoundMs");
    w.StartObject();
    w.Key("p50");
    w.Double(ms(taps_.p50));
    w.Key("p99");
    w.Double(ms(taps_.p99));
    w.Key("max");
    w.Double(ms(taps_.max));
    w.Key("count");
    w.Int(taps_.count);
    w.EndObject();
    w.Key("scenes");
    w.StartArray();
    for (const auto& s : scenes_) w.String(s.c_str());
    w.EndArray();
    w.Key("screenshots");
    w.StartArray();
    for (const auto& s : screenshots_) w.String(s.c_str());
    w.EndArray();
    for (const auto& [name, fn] : sections_) {
        std::string value = fn ? fn() : "";
        if (value.empty()) continue;
        w.Key(name.c_str());
        w.RawValue(value.c_str(), value.size(), rapidjson::kObjectType);
    }
    w.EndObject();
    return std::string(buf.GetString(), buf.GetSize());
}

bool RunReport::write(const std::string& path) const {
    std::string json = toJson();
    json.push_back('\n');
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(json.data(), 1, json.size(), f) == json.size();
    ok = (std::fclose(f) == 0) && ok;
    return ok;
}

}  // namespace engine
