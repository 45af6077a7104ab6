// Reference-image comparison for rendering tests.
//
// References live in tests/unit/engine/render/golden/<name>.png. A missing or differing reference
// fails the test and leaves <name>.actual.png and <name>.diff.png (differing pixels red over a dim
// copy of the actual image) in <build>/golden-out/. PELLARO_UPDATE_GOLDEN=1 writes the actual image
// as the new reference instead.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/image.h"

namespace golden {

inline std::string referencePath(const std::string& name) {
    return std::string(PELLARO_SOURCE_DIR) + "/tests/unit/engine/render/golden/" + name + ".png";
}

inline std::string outputDir() {
    std::string dir = std::string(PELLARO_BINARY_DIR) + "/golden-out";
    std::filesystem::create_directories(dir);
    return dir;
}

// Largest per-channel difference allowed: rounding in the software rasteriser's blending.
inline constexpr int kTolerance = 3;

inline ::testing::AssertionResult matches(const engine::Image& actual, const std::string& name,
                                          int tolerance = kTolerance) {
    if (actual.empty()) return ::testing::AssertionFailure() << "nothing was rendered for " << name;
    const std::string ref = referencePath(name);
    const char* update = std::getenv("PELLARO_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        if (!actual.savePNG(ref)) return ::testing::AssertionFailure() << "cannot write " << ref;
        return ::testing::AssertionSuccess() << "updated " << ref;
    }
    const std::string actualPath = outputDir() + "/" + name + ".actual.png";
    auto expected = engine::Image::loadPNG(ref);
    if (!expected) {
        actual.savePNG(actualPath);
        return ::testing::AssertionFailure() << "no reference " << ref << "; actual image: " << actualPath
                                             << " (PELLARO_UPDATE_GOLDEN=1 records it)";
    }
    if (expected->width != actual.width || expected->height != actual.height) {
        actual.savePNG(actualPath);
        return ::testing::AssertionFailure() << name << ": size " << actual.width << "x" << actual.height
                                             << ", reference " << expected->width << "x" << expected->height
                                             << "; actual image: " << actualPath;
    }
    engine::Image diff(actual.width, actual.height);
    int bad = 0, worst = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < actual.height; ++y) {
        for (int x = 0; x < actual.width; ++x) {
            engine::Color4B a = actual.pixel(x, y), e = expected->pixel(x, y);
            int d = std::max({std::abs(a.r - e.r), std::abs(a.g - e.g), std::abs(a.b - e.b), std::abs(a.a - e.a)});
            worst = std::max(worst, d);
            if (d > tolerance) {
                if (bad++ == 0) {
                    firstX = x;
                    firstY = y;
                }
                diff.setPixel(x, y, {255, 0, 0, 255});
            } else {
                diff.setPixel(x, y, {static_cast<uint8_t>(a.r / 4), static_cast<uint8_t>(a.g / 4),
                                     static_cast<uint8_t>(a.b / 4), 255});
            }
        }
    }
    if (bad == 0) return ::testing::AssertionSuccess();
    const std::string diffPath = outputDir() + "/" + name + ".diff.png";
    actual.savePNG(actualPath);
    diff.savePNG(diffPath);
    return ::testing::AssertionFailure() << name << ": " << bad << " pixels differ by more than " << tolerance
                                         << " (worst " << worst << ", first at " << firstX << "," << firstY
                                         << "); actual: " << actualPath << " diff: " << diffPath;
}

}  // namespace golden
