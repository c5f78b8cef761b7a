#include <cstdio>

int main() {
    std::puts("zuno: the game is being assembled; run `make test` for now.");
    return 0;
}
