#include <cstdio>

int main() {
    std::puts("hoardwick");
    return 0;
}
