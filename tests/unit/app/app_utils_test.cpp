// Clamps, rotation windows, version comparison and the store links.
#include <gtest/gtest.h>

#include <string>

#include "app/AppUtils.h"
#include "app/HostBridge.h"

namespace {

TEST(AppUtils, ClampTakesBoundsInEitherOrder) {
    struct Case {
        int value, a, b, want;
    } cases[] = {
        {5, 10, 0, 5}, {15, 10, 0, 10}, {-3, 0, 10, 0}, {-3, 10, 0, 0}, {10, 0, 10, 10}, {7, 7, 7, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AppUtils::clamp(c.value, c.a, c.b), c.want) << c.value << " in " << c.a << ".." << c.b;
        EXPECT_EQ(AppUtils::clampf(float(c.value), float(c.a), float(c.b)), float(c.want));
    }
    EXPECT_FLOAT_EQ(AppUtils::clampf(0.25f, 1.f, 0.f), 0.25f);
}

TEST(AppUtils, ClampRotationAddsThenSubtractsOnce) {
    struct Case {
        float angle, low, high, want;
    } cases[] = {
        {370, 0, 360, 10},
        {-90, 0, 360, 270},
        {725, 0, 360, 5},
        {-700, 0, 360, 20},
        {10, 20, 25, 10},  // narrower than a turn: the second loop undoes the first
        {180, 0, 360, 180},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(AppUtils::clampRotation(c.angle, c.low, c.high), c.want) << c.angle;
    }
}

int sign(int v) { return (v > 0) - (v < 0); }

TEST(AppUtils, CompareVersionPartByPartAsNumbers) {
    struct Case {
        const char *a, *b;
        int want;  // sign
    } cases[] = {
        {"1.1.5", "1.1.5", 0},    {"1.1.4", "1.1.5", -1},   {"1.2", "1.1.9", 1},
        {"1.1.10", "1.1.9", 1},   {"1.10", "1.2", 1},       {"2.0", "10.0", -1},
        {"1.1", "1.1.0", 0},      {"1.1.4", "1.1.5.0", -1}, {"1.1.0.1", "1.1", 1},
        {"1.01", "1.1", 0},       {"", "", 0},              {"", "1", -1},
        {"1..2", "1.0.2", 0},     {"1.", "1", 0},
        {"99999999999999999999.1", "99999999999999999998.9", 1},  // beyond any integer type
        {"1.2-beta", "1.2", 1},   {"1.2a", "1.2b", -1},     {"1.10a", "1.9b", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sign(AppUtils::compareVersion(c.a, c.b)), c.want) << '"' << c.a << "\" vs \"" << c.b << '"';
        EXPECT_EQ(sign(AppUtils::compareVersion(c.b, c.a)), -c.want) << '"' << c.b << "\" vs \"" << c.a << '"';
    }
}

TEST(AppUtils, PlatformAnswers) {
    EXPECT_FALSE(AppUtils::hasSafeArea());
    EXPECT_EQ(AppUtils::safeAreaHeight(), 0.f);
    EXPECT_FALSE(AppUtils::hasNativeReviewController());
    EXPECT_TRUE(AppUtils::isTestVersion());
    EXPECT_EQ(AppUtils::getDeviceUUID(), AppUtils::getDeviceUUID());
    EXPECT_FALSE(AppUtils::getDeviceUUID().empty());
}

class RecordingBridge : public HostBridge {
public:
    std::string package = "com.example.game";
    std::vector<std::string> opened;
    int shares = 0;
    std::string packageName() const override { return package; }
    bool openUrl(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    void share() override { ++shares; }
};

TEST(AppUtils, StoreLinksGoThroughTheHost) {
    auto owned = std::make_unique<RecordingBridge>();
    RecordingBridge* bridge = owned.get();
    HostBridge::install(std::move(owned));

    EXPECT_EQ(AppUtils::getBundleIdentifier(), "com.example.game");
    EXPECT_EQ(AppUtils::getStoreUrl(), "https://play.google.com/store/apps/details?id=com.example.game");
    AppUtils::reviewApp();
    AppUtils::openDeveloperPage();
    AppUtils::shareApp();
    ASSERT_EQ(bridge->opened.size(), 2u);
    EXPECT_EQ(bridge->opened[0], AppUtils::getStoreUrl());
    // The developer name has a space: it must arrive encoded, not cut the query short.
    EXPECT_EQ(bridge->opened[1], "https://play.google.com/store/apps/developer?id=Pellaro%20Studio");
    EXPECT_EQ(bridge->shares, 1);

    bridge->package = "a b&c=d";
    EXPECT_EQ(AppUtils::getStoreUrl(), "https://play.google.com/store/apps/details?id=a%20b%26c%3Dd");

    // Without a host: nothing opens, no ad is ever ready, the package is the configured one
    // (com.pellaro.piano unless the build sets PELLARO_JAVA_PACKAGE).
    HostBridge::install(nullptr);
    EXPECT_FALSE(AppUtils::openUrl("https://example.com"));
    EXPECT_FALSE(HostBridge::current()->isAdReady("rewardedVideo"));
    EXPECT_EQ(AppUtils::getBundleIdentifier(), host_config::dottedJavaPackage());
}

}  // namespace
