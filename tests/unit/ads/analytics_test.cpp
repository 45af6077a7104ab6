// The analytics queue: any thread adds, the main thread logs one event per frame.
#include <gtest/gtest.h>

#include <thread>

#include "services_fixture.h"

namespace services_test {
namespace {

TEST_F(ServicesTest, OneQueuedEventIsLoggedPerFrameInOrder) {
    firebase::Analytics* analytics = firebase::Firebase::analytics();
    EXPECT_EQ(fake_->minimumSessionMs(), 1000);
    EXPECT_EQ(fake_->sessionTimeoutMs(), 1800000);
    analytics->addEventAppOpen();
    analytics->addEventLogin();
    analytics->addEvent("level_start", "song", sdk::Variant::integer(4));
    step();
    ASSERT_EQ(fake_->events().size(), 1u);
    EXPECT_EQ(fake_->events()[0].name, "app_open");
    EXPECT_TRUE(fake_->events()[0].parameters.empty());
    step();
    step();
    step();
    ASSERT_EQ(fake_->events().size(), 3u);
    EXPECT_EQ(fake_->events()[1].name, "login");
    EXPECT_EQ(fake_->events()[2].name, "level_start");
    EXPECT_EQ(analytics->pendingEvents(), 0);
    // The queue starts again from empty.
    analytics->addEventLogin();
    step();
    EXPECT_EQ(fake_->events().size(), 4u);
}

TEST_F(ServicesTest, ParametersKeepTheirKindAndKindsWithoutACounterpartAreDropped) {
    auto* event = new firebase::AnalyticsEvent("score");
    event->addParameter("byte", sdk::Variant::byte(7));
    event->addParameter("unsigned", sdk::Variant::unsignedInteger(9));
    event->addParameter("float", sdk::Variant::floating(0.5f));
    event->addParameter("flag", sdk::Variant::boolean(true));
    event->addParameter("text", sdk::Variant::string("hi"));
    event->addParameter("list", sdk::Variant::list({sdk::Variant::integer(1)}));
    event->addParameter("null", sdk::Variant());
    firebase::Firebase::analytics()->addEvent(event);
    step();
    ASSERT_EQ(fake_->events().size(), 1u);
    std::map<std::string, sdk::Variant> got;
    for (const auto& p : fake_->events()[0].parameters) got[p.name] = p.value;
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got["byte"], sdk::Variant::integer(7));
    EXPECT_EQ(got["unsigned"], sdk::Variant::integer(9));
    EXPECT_EQ(got["float"], sdk::Variant::real(0.5));
    EXPECT_EQ(got["flag"], sdk::Variant::boolean(true));
    EXPECT_EQ(got["text"], sdk::Variant::string("hi"));
}

TEST_F(ServicesTest, EventsQueuedFromManyThreadsAreAllLogged) {
    firebase::Analytics* analytics = firebase::Firebase::analytics();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([analytics, t] {
            for (int i = 0; i < 50; ++i) analytics->addEvent("e", "n", sdk::Variant::integer(t * 100 + i));
        });
    }
    for (int i = 0; i < 100; ++i) step();  // logging while the queue fills
    for (auto& th : threads) th.join();
    while (analytics->pendingEvents() > 0) step();
    EXPECT_EQ(fake_->events().size(), 200u);
}

}  // namespace
}  // namespace services_test
