#include <cstdio>

// Until the application shell exists the program only says what it is.
int main() {
    std::printf("tesvik %s\n", TESVIK_VERSION);
    return 0;
}
