#pragma once

#include <cstdint>

namespace seaward::costs {

// What each service costs on the virtual clock, in microseconds. They stand for the time
// each statement of the game takes and are tuned so the default pace feels like the PC's:
// about 20 sea passes a second with only the ship about (50 ms each, the enemy dots shown
// for about two thirds of it, so they flicker), and the nine blue and red flashes of a
// lost ship in about a second (a silent tone and a random number: about 1.1 ms).
inline constexpr std::uint64_t kCall = 640;         // any service call: the statement itself
inline constexpr std::uint64_t kPixelNanos = 2650;  // per pixel drawn, read or painted
inline constexpr std::uint64_t kStick = 4250;       // a stick X reading polls the game port
inline constexpr std::uint64_t kRandom = 440;
inline constexpr std::uint64_t kTextChar = 250;  // per character printed
inline constexpr std::uint64_t kFile = 5000;     // opening a file

}  // namespace seaward::costs
