#pragma once

#include <cstdint>

namespace seaward {

// The game's random sequence, never reseeded.
class Rnd {
  public:
    float next() {
        state_ = (214013u * state_ + 2531011u) & 0xFFFFFFu;
        return static_cast<float>(state_) / 16777216.0f;
    }
    std::uint32_t state() const { return state_; }
    std::uint64_t draws = 0;

  private:
    std::uint32_t state_ = 5228370u;
};

}  // namespace seaward
