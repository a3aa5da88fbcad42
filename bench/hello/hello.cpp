// The yardstick of the start-up benchmark: the smallest C++ program that starts, prints and ends.
#include <cstdio>

int main() {
    std::puts("hello, world");
    return 0;
}
