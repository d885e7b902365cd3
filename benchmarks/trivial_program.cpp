// SPDX-License-Identifier: MIT
// The yardstick for textpal's start-up: a C++ program that prints one line and ends, compiled
// and linked as textpal is.
#include <iostream>

int main() {
    std::cout << "trivial\n";
    return 0;
}
