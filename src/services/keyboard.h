#pragma once

#include <deque>
#include <string>

namespace seaward {

// The type-ahead buffer. A key is a one-character string, or a two-byte code (a leading NUL)
// for keys without a character, which match no one-character string.
class Keyboard {
  public:
    static constexpr std::size_t kCapacity = 15;

    // Keys typed while the keyboard is held off, or into a full buffer, are lost.
    bool type(const std::string& key);
    std::string read();
    void flush() { buffer_.clear(); }
    void holdOff(bool held) { heldOff_ = held; }
    bool heldOff() const { return heldOff_; }
    std::size_t size() const { return buffer_.size(); }

  private:
    std::deque<std::string> buffer_;
    bool heldOff_ = false;
};

}  // namespace seaward
