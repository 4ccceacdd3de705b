#pragma once

#include <stdexcept>
#include <string>

namespace seaward {

// How a run of the game ended.
enum class Outcome { HandedOver, Stopped, Error };

// The one exception of the program: a failing service, the hand-over to the main
// program, or a scripted run reaching its limit unwind to runGame with it.
class RunEnded : public std::runtime_error {
public:
    RunEnded(Outcome outcome, const std::string& message)
        : std::runtime_error(message), outcome_(outcome) {}
    Outcome outcome() const { return outcome_; }

    static RunEnded error(const std::string& message) { return {Outcome::Error, message}; }

private:
    Outcome outcome_;
};

inline constexpr const char* kIllegalFunctionCall = "Illegal function call";
inline constexpr const char* kFileNotFound = "File not found";
inline constexpr const char* kInputPastEnd = "Input past end";

}  // namespace seaward
