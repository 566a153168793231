#include <cstdio>

int main() {
    std::puts("popit: the game loop is not wired yet");
    return 0;
}
