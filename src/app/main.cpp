// Entry point of the game executable. The host (options, engine start-up, frame loop) is built out
// with the engine; this file only hands over to it.
#include <cstdio>

int main(int, char**) {
    std::puts("tibbo");
    return 0;
}
