// The queue of work posted to the main thread: the order tasks run in, a task that throws, and
// threads that post while the process exits.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/core/main_thread.h"

using namespace engine;

namespace {

class MainThreadQueue : public ::testing::Test {
protected:
    void SetUp() override { main_thread::drain(); }
    void TearDown() override { main_thread::drain(); }
};

TEST_F(MainThreadQueue, ThrowingTaskKeepsTheRestAheadOfNewWork) {
    std::string ran;
    main_thread::post([&] { ran += 'a'; });
    main_thread::post([&] {
        main_thread::post([&] { ran += 'z'; });  // posted during the drain: after the batch
        throw std::runtime_error("task failed");
    });
    main_thread::post([&] { ran += 'b'; });
    main_thread::post([&] { ran += 'c'; });
    EXPECT_THROW(main_thread::drain(), std::runtime_error);
    EXPECT_EQ(ran, "a");
    EXPECT_EQ(main_thread::drain(), 3);
    EXPECT_EQ(ran, "abcz");
}

// Built before the engine's own statics (this file links ahead of the engine library), so torn
// down after them: once armed, it keeps the process in its exit handlers for a while after the
// engine's statics are gone.
struct LingerAtExit {
    std::atomic<bool> armed{false};
    ~LingerAtExit() {
        if (armed) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
} g_linger;

// A worker still finishing a job (a sound decoding for a preload nobody waited for) posts its
// report while the process runs its exit handlers; the queue must still be there to take it.
TEST(MainThreadExit, PostingWhileTheProcessExits) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            static std::atomic<bool> posting{false};
            std::thread([] {
                for (;;) {
                    main_thread::post([] {});
                    posting = true;
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            }).detach();
            while (!posting) std::this_thread::yield();
            g_linger.armed = true;
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace

namespace {

std::atomic<int> g_wakes{0};
void countWake() { ++g_wakes; }

// A sleeping frame loop is woken for every task posted, from whichever thread posts it, and only
// after the task is in the queue (the woken loop must find it).
TEST(MainThreadWake, EveryPostWakesTheLoopAfterQueueingIt) {
    main_thread::drain();
    g_wakes = 0;
    static std::atomic<int> queuedAtWake{-1};
    main_thread::setWake([] {
        queuedAtWake = main_thread::pending();
        countWake();
    });
    std::thread([] { main_thread::post([] {}); }).join();
    EXPECT_EQ(g_wakes, 1);
    EXPECT_EQ(queuedAtWake, 1) << "woken before the task was there to run";
    main_thread::post([] {});
    EXPECT_EQ(g_wakes, 2);
    main_thread::setWake(nullptr);
    main_thread::post([] {});
    EXPECT_EQ(g_wakes, 2);
    EXPECT_EQ(main_thread::drain(), 3);
}

}  // namespace
