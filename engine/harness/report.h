// The run report: a JSON file written when a run ends (--report FILE).
//
//   "exit"          why the run ended: "script", "script-failed", "quit-after", "closed", "quit"
//   "failedLine"    with "script-failed": the failing line and why
//   "frames"        frames stepped
//   "engineSeconds" engine time at the end
//   "frameCpuMs"    {"p50", "p99", "max"}: CPU time of each frame's work, in milliseconds
//   "frameWallMs"   {"p50", "p99", "max"}: wall time of each frame's work (input to the end of its
//                   drawing, not the sleep to the next frame): it sees waits on disk and stalls
//   "startUpMs"     wall time from the run's start to its first frame: the platform, the
//                   application's launch and the work queued for the start (a direct start's
//                   loading), which no frame waits on
//   "tapToSoundMs"  {"p50", "p99", "max", "count"}: from an input event to the first mixed
//                   block holding the note it started
//   "scenes"        the names of the scenes run (Scene::sceneName), in order
//   "screenshots"   files written by the script
// Other modules add members of their own through addSection; a section is called at write time
// and returns a JSON value as text. What a module keeps for its member between events (counters,
// the last run) is held here too, as the module's state<T>(): one reset clears all of it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// Frame times in a fixed-size histogram, so a run of any length (a window left open all day)
// keeps the same memory: 1 us steps below 10 ms, 0.1 ms steps below 1 s, 10 ms steps below
// 100 s, one bucket above. Percentiles are a bucket's lower edge (at most 1% low); the maximum is
// exact. Times that are not finite, or not above 0, count as 0.
class FrameHistogram {
public:
    void add(double ms);
    double percentile(double p) const;  // nearest rank, 0..100; 0 for no values
    double max() const { return count_ ? max_ : 0.0; }
    int64_t count() const { return count_; }

    static constexpr int kBuckets = 10000 + 9900 + 9900 + 1;

private:
    static int bucketOf(double ms);
    static double lowerEdgeMs(int bucket);
    std::array<uint32_t, kBuckets> counts_{};
    int64_t count_ = 0;
    double max_ = 0.0;
};

class RunReport {
public:
    static RunReport& instance();

    void reset();
    void setExit(const std::string& reason, const std::string& failedLine = "");
    void addFrame(double cpuMs, double wallMs = 0.0);
    void setTapToSound(double p50, double p99, double max, int count);
    void setEngineSeconds(double s) { engineSeconds_ = s; }
    void setStartUpMs(double ms) { startUpMs_ = ms; }
    void noteScene(const std::string& name);   // appends when it differs from the last one
    void addScreenshot(const std::string& file) { screenshots_.push_back(file); }
    void addSection(const std::string& name, std::function<std::string()> json);
    // The report's one T (a default-constructed one until the next reset); T is a type of the
    // module that keeps it.
    template <class T>
    T& state();

    int frames() const { return static_cast<int>(frameMs_.count()); }
    const std::string& exitReason() const { return exit_; }
    const std::vector<std::string>& scenes() const { return scenes_; }
    // Percentile (0..100) of frame CPU times, nearest-rank.
    double percentile(double p) const;
    double wallPercentile(double p) const;

    std::string toJson() const;
    bool write(const std::string& path) const;

private:
    std::string exit_ = "closed";
    std::string failedLine_;
    FrameHistogram frameMs_;
    FrameHistogram wallMs_;
    struct {
        double p50 = 0, p99 = 0, max = 0;
        int count = 0;
    } taps_;
    double engineSeconds_ = 0;
    double startUpMs_ = 0;
    std::vector<std::string> scenes_;
    std::vector<std::string> screenshots_;
    std::vector<std::pair<std::string, std::function<std::string()>>> sections_;
    std::vector<std::pair<const void*, std::shared_ptr<void>>> states_;

    template <class T>
    static inline const char stateTag_ = 0;  // its address tells the types apart
};

template <class T>
T& RunReport::state() {
    for (auto& [tag, value] : states_)
        if (tag == &stateTag_<T>) return *static_cast<T*>(value.get());
    auto value = std::make_shared<T>();
    states_.emplace_back(&stateTag_<T>, value);
    return *value;
}

}  // namespace engine
