// Desktop entry of the game (placeholder until the frame loop lands).
#include <cstdio>

int main() {
    std::puts("pellaro piano");
    return 0;
}
