// The clock-driven rules: energy refill, the daily reward and the music box.
#include "profile/MusicBoxController.h"
#include "profile_fixture.h"

namespace profile_test {
namespace {

using TimersTest = ProfileTest;

TEST_F(TimersTest, EnergyRefillsOneUnitPerFrameUpToTheCap) {
    const struct {
        const char* name;
        int spend;       // energy spent from the cap at the start
        double elapsed;  // seconds since the spend
        std::vector<int> energyPerFrame;
        double clockAdvance;  // of the refill clock after all frames
    } cases[] = {
        {"one due", 1, 900, {15, 15}, 900},
        {"not yet due", 1, 899.9, {14, 14}, 0},
        {"long absence", 5, 3 * 3600, {11, 12, 13, 14, 15, 15}, 5 * 900},
        {"part way", 5, 2 * 900 + 10, {11, 12, 12}, 2 * 900},
        {"at the cap", 0, 3 * 3600, {15, 15}, 0},
    };
    for (const auto& c : cases) {
        now = kStart;
        UserProfile* p = start();
        now = kStart + 100;
        p->addEnergy(-c.spend);
        const double clock = p->getLastAutoFillEnergyTime();
        EXPECT_EQ(clock, kStart + 100) << c.name;
        now += c.elapsed;
        for (size_t f = 0; f < c.energyPerFrame.size(); ++f) {
            tick(p, 1.f / 60);
            EXPECT_EQ(p->getEnergy(), c.energyPerFrame[f]) << c.name << " frame " << f;
        }
        EXPECT_EQ(p->getLastAutoFillEnergyTime(), clock + c.clockAdvance) << c.name;
        UserProfile::destroyInstance();
        std::filesystem::remove(profilePath());
    }
}

TEST_F(TimersTest, SpendingFromTheCapRestartsTheRefillClock) {
    UserProfile* p = start();
    now = kStart + 5000;  // long at the cap: that time is not banked
    EXPECT_EQ(p->addEnergy(-1), 14);
    EXPECT_EQ(p->getLastAutoFillEnergyTime(), now);
    EXPECT_EQ(p->getAutoFillEnergyCountDownStr(), "15:00");
    now += 1.5;
    EXPECT_EQ(p->getAutoFillEnergyCountDownStr(), "14:58");

    const double clock = p->getLastAutoFillEnergyTime();
    now += 100;
    EXPECT_EQ(p->addEnergy(-1), 13) << "below the cap the clock keeps running";
    EXPECT_EQ(p->getLastAutoFillEnergyTime(), clock);
    EXPECT_EQ(p->addEnergy(5), 18) << "rewards go past the cap";
    EXPECT_EQ(p->getLastAutoFillEnergyTime(), clock);
    EXPECT_EQ(p->getAutoFillEnergyCountDownStr(), "");
    tick(p, 0.f);
    EXPECT_EQ(p->getEnergy(), 18);
    now += 7;
    EXPECT_EQ(p->addEnergy(-1), 17);
    EXPECT_EQ(p->getLastAutoFillEnergyTime(), now);
}

TEST_F(TimersTest, RefillCountDownText) {
    const struct {
        double secondsLeft;
        const char* text;
    } cases[] = {
        {900, "15:00"}, {899.99, "14:59"}, {61.5, "01:01"}, {59.5, "00:59"}, {0.4, "00:00"},
        {-30, "00:00"},  // overdue until the next frame's refill: not a negative time
    };
    UserProfile* p = start();
    p->addEnergy(-12);  // energy 3, the clock at now
    for (const auto& c : cases) {
        now = p->getLastAutoFillEnergyTime() + 900 - c.secondsLeft;
        EXPECT_EQ(p->getAutoFillEnergyCountDownStr(), c.text) << c.secondsLeft;
    }
}

TEST_F(TimersTest, DailyRewardOncePerLocalDay) {
    const struct {
        const char* name;
        std::tm claimed;
        std::tm later;
        bool available;
    } cases[] = {
        {"same day", localTm(2026, 10, 0, 0, 1), localTm(2026, 10, 23, 59, 59), false},
        {"claimed 23:59, after midnight", localTm(2026, 10, 23, 59), localTm(2026, 11, 0, 0, 0), true},
        {"new year", localTm(2026, 364, 23, 0), localTm(2027, 0, 1, 0), true},
        {"clock moved back a day", localTm(2026, 10), localTm(2026, 9), false},
        {"clock moved back a year", localTm(2026, 10), localTm(2025, 200), false},
    };
    for (const auto& c : cases) {
        UserProfile* p = start();
        EXPECT_TRUE(p->isDailyRewardAvailable()) << "a new player may draw at once";
        local = c.claimed;
        p->updateDailyRewardTime();
        EXPECT_FALSE(p->isDailyRewardAvailable()) << c.name;
        local = c.later;
        EXPECT_EQ(p->isDailyRewardAvailable(), c.available) << c.name;
        UserProfile::destroyInstance();
        std::filesystem::remove(profilePath());
    }
}

TEST_F(TimersTest, TimeToNextDailyReward) {
    const struct {
        int h, m, s;
        float seconds;
        const char* text;
    } cases[] = {
        {22, 30, 15, 5385.f, "01:29:45"},
        {0, 0, 0, 86400.f, "24:00:00"},
        {23, 59, 59, 1.f, "00:00:01"},
        {12, 0, 0, 43200.f, "12:00:00"},
    };
    UserProfile* p = start();
    for (const auto& c : cases) {
        local = localTm(2026, 50, c.h, c.m, c.s);
        EXPECT_EQ(p->getSecToNextDailyReward(), c.seconds);
        EXPECT_EQ(p->getSecToNextDailyRewardStr(), c.text);
    }
}

TEST_F(TimersTest, MusicBoxDrawsFromLockedSongs) {
    const struct {
        const char* name;
        std::vector<int> unlocked;
        std::deque<int> picks;
        std::vector<int> box;
        std::vector<std::pair<int, int>> draws;
    } cases[] = {
        {"three of seven", {3, 5}, {0, 0, 0, 0}, {7, 8, 9}, {{0, 6}, {0, 5}, {0, 4}, {0, 3}}},
        {"last index each time", {3, 5}, {6, 5, 4, 3}, {1, 2, 4}, {{0, 6}, {0, 5}, {0, 4}, {0, 3}}},
        {"nine of ten unlocked", {1, 2, 3, 4, 5, 6, 7, 9}, {}, {8}, {}},
        {"all unlocked", {1, 2, 3, 4, 5, 6, 7, 8, 9}, {}, {}, {}},
        {"unlocked ids outside the catalogue", {3, 5, 40}, {0, 0, 0, 0}, {7, 8, 9}, {{0, 6}, {0, 5}, {0, 4}, {0, 3}}},
    };
    for (const auto& c : cases) {
        UserProfile* p = start();
        for (int id : c.unlocked) p->unlock(id);
        p->getSongProfileById(8);  // a locked record stays a candidate
        randomPicks = c.picks;
        randomCalls.clear();
        MusicBoxInfo info;
        info.ids = {-1};
        MusicBoxController::update(info, 10);
        std::vector<int> expected = {-1};
        expected.insert(expected.end(), c.box.begin(), c.box.end());
        EXPECT_EQ(info.ids, expected) << c.name;
        EXPECT_EQ(p->getMusicBoxIds(), c.box) << c.name;
        EXPECT_EQ(randomCalls, c.draws) << c.name;
        UserProfile::destroyInstance();
        std::filesystem::remove(profilePath());
    }
}

TEST_F(TimersTest, MusicBoxIsRedrawnOncePerDay) {
    const struct {
        const char* name;
        std::tm next;
        bool redrawn;
    } cases[] = {
        {"same day", localTm(2026, 100, 23, 59), false},
        {"next day", localTm(2026, 101, 0, 1), true},
        {"next year", localTm(2027, 3), true},
        {"an earlier year, a later day", localTm(2025, 200), true},
        {"an earlier day", localTm(2026, 99), false},
    };
    for (const auto& c : cases) {
        UserProfile* p = start();
        local = localTm(2026, 100, 8);
        MusicBoxInfo first;
        MusicBoxController::update(first, 20);
        EXPECT_EQ(p->getMusicBoxYear(), 126);
        EXPECT_EQ(p->getMusicBoxYDay(), 100);
        const size_t drawsBefore = randomCalls.size();
        EXPECT_GT(drawsBefore, 0u);

        local = c.next;
        for (int last = 18; last >= 3; --last) randomPicks.push_back(last);  // a different draw
        MusicBoxInfo again;
        MusicBoxController::update(again, 20);
        EXPECT_EQ(randomCalls.size() > drawsBefore, c.redrawn) << c.name;
        EXPECT_EQ(again.ids != first.ids, c.redrawn) << c.name;
        EXPECT_EQ(p->getMusicBoxYDay(), c.redrawn ? c.next.tm_yday : 100) << c.name;
        UserProfile::destroyInstance();
        std::filesystem::remove(profilePath());
        randomCalls.clear();
        randomPicks.clear();
    }
}

}  // namespace
}  // namespace profile_test
