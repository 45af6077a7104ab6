// A sort done a slice at a time must end in exactly std::stable_sort's order (ties kept in the
// order given) whatever the slice, and must spread a long list over several slices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "engine/core/sliced_sort.h"

namespace {

using Item = std::pair<int, int>;  // key, position given
struct ByKey {
    bool operator()(const Item& a, const Item& b) const { return a.first < b.first; }
};

std::vector<Item> items(std::size_t n, int pattern) {
    std::mt19937 random(7);
    std::vector<Item> v;
    for (std::size_t i = 0; i < n; ++i) {
        const int k = static_cast<int>(i);
        const int key = pattern == 0 ? static_cast<int>(random() % 50)  // many ties
                        : pattern == 1 ? k                                  // already in order
                                       : -k;                                // backwards
        v.emplace_back(key, k);
    }
    return v;
}

TEST(SlicedSort, EndsInTheStableSortsOrderWhateverTheSlice) {
    const std::size_t run = engine::SlicedSort<Item, ByKey>::kRun;
    for (std::size_t n : {std::size_t(0), std::size_t(1), std::size_t(7), run, run + 1, 3 * run + 5, std::size_t(20000)}) {
        for (int pattern : {0, 1, 2}) {
            for (std::size_t budget : {std::size_t(1), std::size_t(700), std::size_t(4096), std::numeric_limits<std::size_t>::max()}) {
                SCOPED_TRACE(testing::Message() << n << " items, pattern " << pattern << ", budget " << budget);
                std::vector<Item> expected = items(n, pattern);
                std::stable_sort(expected.begin(), expected.end(), ByKey{});
                engine::SlicedSort<Item, ByKey> sort(items(n, pattern), ByKey{});
                int steps = 1;
                while (!sort.step(budget)) ++steps;
                EXPECT_TRUE(sort.items() == expected);
                if (budget != std::numeric_limits<std::size_t>::max() && n > 2 * std::max(budget, run)) {
                    EXPECT_GT(steps, 2);
                }
                if (budget == std::numeric_limits<std::size_t>::max()) {
                    EXPECT_EQ(steps, 1);
                }
            }
        }
    }
}

}  // namespace
