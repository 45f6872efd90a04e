/*
 * Prints one start line and exits with status zero.
 */
#include <cstdio>

int main() {
    std::puts("tracker: starting");
    return 0;
}
