#include "engine/core/main_thread.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

namespace mt = engine::main_thread;

class MainThreadTest : public ::testing::Test {
protected:
    void SetUp() override { mt::drain(); }
};

TEST_F(MainThreadTest, PostsFromOtherThreadsRunOnlyAtDrainInPostingOrder) {
    constexpr int kThreads = 4, kPerThread = 2000;
    std::vector<std::vector<int>> seen(kThreads);  // touched only by the tasks, on this thread
    const auto self = std::this_thread::get_id();
    bool offThread = false;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i)
                mt::post([&, t, i] {
                    seen[t].push_back(i);
                    if (std::this_thread::get_id() != self) offThread = true;
                });
        });
    }
    for (auto& th : threads) th.join();
    for (const auto& s : seen) EXPECT_TRUE(s.empty());
    EXPECT_EQ(mt::pending(), kThreads * kPerThread);

    EXPECT_EQ(mt::drain(), kThreads * kPerThread);
    EXPECT_FALSE(offThread);
    for (const auto& s : seen) {
        ASSERT_EQ(s.size(), size_t(kPerThread));
        for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(s[i], i);
    }
    EXPECT_EQ(mt::pending(), 0);
}

TEST_F(MainThreadTest, TasksPostedByATaskWaitForTheNextDrain) {
    std::vector<std::string> log;
    mt::post([&] {
        log.push_back("a");
        mt::post([&] { log.push_back("c"); });
    });
    mt::post([&] { log.push_back("b"); });
    EXPECT_EQ(mt::drain(), 2);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(mt::pending(), 1);
    EXPECT_EQ(mt::drain(), 1);
    EXPECT_EQ(log.back(), "c");
    EXPECT_EQ(mt::drain(), 0);
}

TEST_F(MainThreadTest, AThrowingTaskKeepsTheRestOfItsBatchFirst) {
    std::vector<int> log;
    mt::post([&] { log.push_back(1); });
    mt::post([] { throw std::runtime_error("boom"); });
    mt::post([&] { log.push_back(3); });
    EXPECT_THROW(mt::drain(), std::runtime_error);
    mt::post([&] { log.push_back(4); });
    mt::drain();
    EXPECT_EQ(log, (std::vector<int>{1, 3, 4}));
}

}  // namespace
