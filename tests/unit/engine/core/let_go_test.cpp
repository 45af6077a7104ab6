// Letting go off the frame: what is handed over is destroyed on another thread, in the order
// handed over, and waitIdle returns only once it is all gone.
#include "engine/core/let_go.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

struct Record {
    std::mutex mutex;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
};

TEST(LetGo, DestroysOnAnotherThreadInOrderAndWaitIdleWaitsForIt) {
    Record record;
    for (int i = 0; i < 50; ++i) {
        std::shared_ptr<int> held(new int(i), [&record](int* p) {
            std::lock_guard<std::mutex> lock(record.mutex);
            record.order.push_back(*p);
            record.threads.push_back(std::this_thread::get_id());
            delete p;
        });
        engine::let_go::later(std::move(held));
        EXPECT_EQ(held, nullptr);
    }
    engine::let_go::later(std::shared_ptr<int>());  // nothing to hand over
    engine::let_go::waitIdle();
    std::lock_guard<std::mutex> lock(record.mutex);
    ASSERT_EQ(record.order.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(record.order[static_cast<std::size_t>(i)], i);
    for (const std::thread::id& id : record.threads) EXPECT_NE(id, std::this_thread::get_id());
}

TEST(LetGo, AReferenceStillHeldKeepsItsObjectAlive) {
    auto held = std::make_shared<std::vector<int>>(1000, 7);
    std::weak_ptr<std::vector<int>> watch = held;
    std::shared_ptr<std::vector<int>> other = held;
    engine::let_go::later(std::move(held));
    engine::let_go::waitIdle();
    ASSERT_FALSE(watch.expired());
    EXPECT_EQ(other->at(999), 7);
}

TEST(LetGo, AContainersStorageGoesAndTheContainerIsLeftEmpty) {
    std::vector<int> list(100000, 1);
    engine::let_go::storageOf(list);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.capacity(), 0u);
    list.push_back(2);  // still usable
    EXPECT_EQ(list.front(), 2);
    engine::let_go::waitIdle();
}

}  // namespace
