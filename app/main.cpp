// quibbet: the game in a window, or headless for tests, bots and benchmarks.
#include <cstdio>

int main() {
    std::printf("{\"frames\":0,\"game_seconds\":0,\"wall_seconds\":0}\n");
    return 0;
}
