// Program entry.
#include <cstdio>

int main() {
    std::puts("kartolin");
    return 0;
}
