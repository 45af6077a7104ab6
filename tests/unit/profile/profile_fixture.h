// A profile in a scratch writable directory with a clock, calendar and random source the test
// sets, and a file writer that counts and can be told to fail.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <ctime>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/store.h"
#include "profile/UserProfile.h"

namespace profile_test {

// A local calendar time; year is the full year (2026), yday counts from 0.
inline std::tm localTm(int year, int yday, int hour = 12, int min = 0, int sec = 0) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_yday = yday;
    t.tm_hour = hour;
    t.tm_min = min;
    t.tm_sec = sec;
    return t;
}

class ProfileTest : public ::testing::Test {
public:
    static constexpr double kStart = 1767225600.25;  // 2026-01-01, a quarter second past

    void SetUp() override {
        char tmpl[] = "/tmp/pellaro-profile-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        engine::FileUtils::getInstance()->setWritablePath(dir);
        engine::KeyValueStore::getInstance()->openFile(dir + "/store.json");

        now = kStart;
        local = localTm(2026, 0);
        ProfileClock clock;
        clock.wallSeconds = [this] { return now; };
        clock.localTime = [this] { return local; };
        clock.uniformInt = [this](int lo, int hi) {
            randomCalls.push_back({lo, hi});
            if (randomPicks.empty()) return lo;
            int v = randomPicks.front();
            randomPicks.pop_front();
            return v;
        };
        UserProfile::setClock(clock);
        UserProfile::setFileWriter([this](const std::string& path, std::string_view data) {
            writes.push_back(path);
            if (failWrite && failWrite(path)) return false;
            return engine::FileUtils::getInstance()->writeFileAtomic(path, data);
        });
    }

    void TearDown() override {
        UserProfile::destroyInstance();
        UserProfile::setClock({});
        UserProfile::setFileWriter({});
        UserProfile::setDeviceIdProvider({});
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // A started game: the profile created and loaded, as the splash scene does.
    UserProfile* start() {
        UserProfile::destroyInstance();
        UserProfile* p = UserProfile::getInstance();
        loaded = p->load();
        return p;
    }

    // Quits (saving what is pending) and starts again from what is on disk.
    UserProfile* restart() {
        UserProfile::destroyInstance();
        engine::KeyValueStore::getInstance()->openFile(dir + "/store.json");
        return start();
    }

    // One frame of the profile: its update, then the save that update started on the writer
    // thread finished and taken, so what the frame saved is on disk when the test looks.
    static void tick(UserProfile* p, float dt) {
        p->update(dt);
        p->waitForSave();
    }

    std::string profilePath() const { return dir + "/UserProfile.json"; }
    std::string readProfileFile() const {
        return engine::FileUtils::getInstance()->getDataFromFile(profilePath()).value_or("");
    }
    void writeProfileFile(const std::string& text) const {
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeFileAtomic(profilePath(), text));
    }
    // Stores text as the profile file with the digest a save would have given it.
    void storeSignedFile(const std::string& text, int64_t timestamp) const {
        writeProfileFile(text);
        engine::KeyValueStore::getInstance()->setStringForKey("UserProfileHash",
                                                              UserProfile::stringToHash(text, timestamp));
    }
    int writesTo(const std::string& path) const {
        int n = 0;
        for (const auto& w : writes) n += w == path;
        return n;
    }

    std::string dir;
    double now = kStart;
    std::tm local{};
    std::deque<int> randomPicks;
    std::vector<std::pair<int, int>> randomCalls;
    std::vector<std::string> writes;
    std::function<bool(const std::string&)> failWrite;
    bool loaded = false;
};

}  // namespace profile_test
