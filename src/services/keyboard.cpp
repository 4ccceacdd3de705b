/*
 * Queues typed keys, oldest out first.
 */
#include "services/keyboard.h"

namespace seaward {

bool Keyboard::type(const std::string& key) {
    // An empty key is refused because read returns an empty string for no key.
    if (heldOff_ || buffer_.size() >= kCapacity || key.empty()) return false;
    buffer_.push_back(key);
    return true;
}

std::string Keyboard::read() {
    if (buffer_.empty()) return {};
    std::string key = buffer_.front();
    buffer_.pop_front();
    return key;
}

}  // namespace seaward
