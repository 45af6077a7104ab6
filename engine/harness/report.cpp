/*
 * Gathers the facts of a run in one shared object and turns them into JSON text on request. Each
 * frame adds one sample to a CPU and a wall histogram, and percentiles are worked out from the
 * bucket counts when asked for. Section callbacks run on every toJson() call, so whatever they
 * read must still be alive then.
 */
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

// Also drops the sections and the state<T>() objects: references from state() die here, and
// sections must be added again.
void RunReport::reset() { *this = RunReport(); }

void RunReport::setExit(const std::string& reason, const std::string& failedLine) {
    exit_ = reason;
    failedLine_ = failedLine;
}

int FrameHistogram::bucketOf(double ms) {
    if (!(ms > 0.0)) return 0;
    if (!(ms < 1e5)) return kBuckets - 1;
    const auto us = static_cast<int64_t>(ms * 1000.0);
    if (us < 10000) return static_cast<int>(us);
    if (us < 1000000) return 10000 + static_cast<int>((us - 10000) / 100);
    // Just under 1e5 ms the product can round up to 100000000 us, which would land in the overflow
    // bucket; the min prevents that.
    return std::min(19900 + static_cast<int>((us - 1000000) / 10000), kBuckets - 2);
}

double FrameHistogram::lowerEdgeMs(int bucket) {
    int64_t us;
    if (bucket < 10000) us = bucket;
    else if (bucket < 19900) us = 10000 + int64_t{bucket - 10000} * 100;
    else us = 1000000 + int64_t{bucket - 19900} * 10000;
    return static_cast<double>(us) / 1000.0;
}

void FrameHistogram::add(double ms) {
    if (!(ms > 0.0) || !std::isfinite(ms)) ms = 0.0;  // the report's JSON has no infinity
    ++counts_[static_cast<size_t>(bucketOf(ms))];
    if (count_ == 0 || ms > max_) max_ = ms;
    ++count_;
}

double FrameHistogram::percentile(double p) const {
    if (count_ == 0) return 0;
    // With 3 values, p = 50 gives ceil(1.5) = rank 2; the clamp lifts p = 0 to rank 1.
    int64_t rank = static_cast<int64_t>(std::ceil(p / 100.0 * static_cast<double>(count_)));
    rank = std::clamp<int64_t>(rank, 1, count_);
    int64_t seen = 0;
    for (int b = 0; b < kBuckets; ++b) {
        seen += counts_[static_cast<size_t>(b)];
        // The overflow bucket has no upper bound, so it answers with the exact maximum. Elsewhere
        // the min keeps an edge reached by rounding from exceeding it.
        if (seen >= rank) return b == kBuckets - 1 ? max_ : std::min(lowerEdgeMs(b), max_);
    }
    return max_;
}

void RunReport::addFrame(double cpuMs, double wallMs) {
    frameMs_.add(cpuMs);
    wallMs_.add(wallMs);
}

void RunReport::setTapToSound(double p50, double p99, double max, int count) {
    taps_.p50 = p50;
    taps_.p99 = p99;
    taps_.max = max;
    taps_.count = count;
}

void RunReport::noteScene(const std::string& name) {
    if (name.empty()) return;
    // Only repeats in a row are dropped: menu, menu, game, menu is kept as menu, game, menu.
    if (scenes_.empty() || scenes_.back() != name) scenes_.push_back(name);
}

void RunReport::addSection(const std::string& name, std::function<std::string()> json) {
    for (auto& s : sections_) {
        if (s.first == name) {
            // Replacing in place keeps the JSON keys unique and their order stable.
            s.second = std::move(json);
            return;
        }
    }
    sections_.emplace_back(name, std::move(json));
}

double RunReport::percentile(double p) const { return frameMs_.percentile(p); }

double RunReport::wallPercentile(double p) const { return wallMs_.percentile(p); }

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
    // The writer refuses NaN and infinity by default, so values given to the setters must be
    // finite.
    w.Double(std::round(engineSeconds_ * 1e6) / 1e6);
    w.Key("frameCpuMs");
    w.StartObject();
    auto ms = [](double v) { return std::round(v * 1e4) / 1e4; };  // 0.1 microsecond is plenty
    w.Key("p50");
    w.Double(ms(percentile(50)));
    w.Key("p99");
    w.Double(ms(percentile(99)));
    w.Key("max");
    w.Double(ms(frameMs_.max()));
    w.EndObject();
    w.Key("frameWallMs");
    w.StartObject();
    w.Key("p50");
    w.Double(ms(wallPercentile(50)));
    w.Key("p99");
    w.Double(ms(wallPercentile(99)));
    w.Key("max");
    w.Double(ms(wallMs_.max()));
    w.EndObject();
    w.Key("startUpMs");
    w.Double(ms(startUpMs_));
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
        // Evaluated before the key is written, so an empty result leaves out the whole member.
        // RawValue does not check the text: it must be one complete JSON value.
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
    // fclose flushes buffered data, so a full disk may show only here; it stands first so the file
    // is closed even after a short write.
    ok = (std::fclose(f) == 0) && ok;
    return ok;
}

}  // namespace engine
