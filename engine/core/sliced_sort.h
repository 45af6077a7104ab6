// A stable sort done a slice at a time: a long list is put in order over several frames, each
// doing about `budget` elements' worth of work, and ends in exactly the order std::stable_sort
// gives. Bottom-up merge sort: runs of kRun elements are sorted first, then merged pairwise
// (the earlier run first among equals) until one run is left.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

namespace engine {

template <class T, class Less>
class SlicedSort {
public:
    static constexpr std::size_t kRun = 1024;

    SlicedSort(std::vector<T> items, Less less) : items_(std::move(items)), less_(less) {}

    // Does about `budget` elements' work (at least one run or one merge); true once sorted.
    bool step(std::size_t budget) {
        std::size_t work = 0;
        const std::size_t n = items_.size();
        while (!done() && work < budget) {
            if (width_ == 0) {
                // Sorting the runs.
                const std::size_t end = std::min(n, pos_ + kRun);
                std::stable_sort(items_.begin() + diff(pos_), items_.begin() + diff(end), less_);
                work += end - pos_;
                pos_ = end;
                if (pos_ >= n) next(kRun);
                continue;
            }
            // Merging pairs of runs of `width_` into `merged_`.
            const std::size_t mid = std::min(n, pos_ + width_);
            const std::size_t end = std::min(n, pos_ + 2 * width_);
            std::merge(items_.begin() + diff(pos_), items_.begin() + diff(mid), items_.begin() + diff(mid),
                       items_.begin() + diff(end), std::back_inserter(merged_), less_);
            work += end - pos_;
            pos_ = end;
            if (pos_ >= n) {
                items_.swap(merged_);
                merged_.clear();
                next(width_ * 2);
            }
        }
        return done();
    }

    bool done() const { return width_ >= items_.size() && (width_ > 0 || items_.size() <= 1); }
    // The sorted list, once done.
    std::vector<T>& items() { return items_; }

private:
    static std::ptrdiff_t diff(std::size_t i) { return static_cast<std::ptrdiff_t>(i); }
    void next(std::size_t width) {
        width_ = width;
        pos_ = 0;
        if (!done()) merged_.reserve(items_.size());
    }

    std::vector<T> items_;
    std::vector<T> merged_;
    Less less_;
    std::size_t width_ = 0;  // 0 while the runs are sorted; then the width of the runs merged
    std::size_t pos_ = 0;
};

}  // namespace engine
