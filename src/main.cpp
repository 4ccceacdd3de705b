#include <iostream>

int main() {
    std::cerr << "seaward: not playable yet\n";
    return 1;
}
