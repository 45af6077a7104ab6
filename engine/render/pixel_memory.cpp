#include "engine/render/pixel_memory.h"

#include <SDL.h>

#ifndef __EMSCRIPTEN__
#include <malloc.h>
#endif

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>

#include "engine/core/let_go.h"

namespace engine::pixel_memory {

namespace {

// SDL asks a little more than the pixels for its alignment; a warmed block is that much
// larger, and fits any request up to that much smaller.
constexpr std::size_t kSlack = 256;
constexpr std::size_t kFit = 64 * 1024;
// Smaller requests are never pixel buffers worth warming: they skip the lock.
constexpr std::size_t kLarge = 1 << 20;

struct Block {
    void* p;
    std::size_t size;
};

// Never destroyed: a decoding thread may still warm a block while the process exits.
std::mutex& lock() {
    static auto* m = new std::mutex;
    return *m;
}

std::deque<Block>& blocks() {
    static auto* b = new std::deque<Block>;
    return *b;
}

std::atomic<bool> g_installed{false};
std::atomic<int> g_waiting{0};

void* take(std::size_t n) {
    if (n < kLarge || g_waiting.load(std::memory_order_relaxed) == 0) return nullptr;
    std::lock_guard<std::mutex> guard(lock());
    std::deque<Block>& b = blocks();
    for (auto it = b.begin(); it != b.end(); ++it) {
        if (it->size >= n && it->size - n <= kFit) {
            void* p = it->p;
            b.erase(it);
            g_waiting.fetch_sub(1, std::memory_order_relaxed);
            return p;
        }
    }
    return nullptr;
}

void* sdlMalloc(std::size_t n) {
    if (void* p = take(n)) return p;
    return std::malloc(n);
}

void* sdlCalloc(std::size_t count, std::size_t size) {
    if (size != 0 && count > SIZE_MAX / size) return nullptr;
    const std::size_t n = count * size;
    if (void* p = take(n)) return std::memset(p, 0, n);  // resident: a plain clear
    return std::calloc(count, size);
}

void* sdlRealloc(void* p, std::size_t n) { return std::realloc(p, n); }

// Large blocks are given back on the let-go thread: returning 8 MB to the system (the pages
// unmapped and freed) is a millisecond or two the frame that drops a picture need not wait.
void sdlFree(void* p) {
#ifndef __EMSCRIPTEN__
    if (p && malloc_usable_size(p) >= kLarge) {
        let_go::post([p] { std::free(p); });
        return;
    }
#endif
    std::free(p);
}

}  // namespace

void install() {
    bool expected = false;
    if (!g_installed.compare_exchange_strong(expected, true)) return;
    SDL_SetMemoryFunctions(sdlMalloc, sdlCalloc, sdlRealloc, sdlFree);
}

bool installed() { return g_installed.load(); }

void warm(std::size_t bytes) {
    if (!installed() || bytes < kLarge) return;
    const std::size_t size = bytes + kSlack;
    void* p = std::malloc(size);
    if (!p) return;
    // A write to every page: the faults happen here, on the caller's thread. (A plain clear
    // after malloc may be turned into calloc, which touches nothing.)
    volatile unsigned char* page = static_cast<unsigned char*>(p);
    for (std::size_t i = 0; i < size; i += 4096) page[i] = 1;
    page[size - 1] = 1;
    std::lock_guard<std::mutex> guard(lock());
    std::deque<Block>& b = blocks();
    b.push_back({p, size});
    g_waiting.fetch_add(1, std::memory_order_relaxed);
    while (b.size() > static_cast<std::size_t>(kMaxWarm)) {
        std::free(b.front().p);
        b.pop_front();
        g_waiting.fetch_sub(1, std::memory_order_relaxed);
    }
}

int waiting() { return g_waiting.load(); }

void release() {
    std::lock_guard<std::mutex> guard(lock());
    for (const Block& b : blocks()) std::free(b.p);
    blocks().clear();
    g_waiting.store(0);
}

}  // namespace engine::pixel_memory
