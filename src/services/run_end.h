#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

#include "services/file_bytes.h"

namespace seaward {

// How a run of the game ended.
enum class Outcome { HandedOver, Stopped, Error };

// The one exception of the program: a failing service, the hand-over to the main
// program, or a scripted run reaching its limit unwind to runGame with it.
class RunEnded : public std::runtime_error {
  public:
    RunEnded(Outcome outcome, const std::string& message)
        : std::runtime_error(message), outcome_(outcome), text_(message) {}
    Outcome outcome() const { return outcome_; }
    // The interpreter's own words ("File not found"), without the file they are about.
    const std::string& text() const { return text_; }

    static RunEnded error(const std::string& message) { return {Outcome::Error, message}; }
    // "FILE: text", the file named with the folder it was looked for in.
    static RunEnded fileError(const std::filesystem::path& file, const std::string& text) {
        RunEnded e(Outcome::Error, fileMessage(file, text));
        e.text_ = text;
        return e;
    }
    // "FILE record N: text", for what went wrong inside one record of a file.
    static RunEnded recordError(const std::filesystem::path& file, int record,
                                const std::string& text) {
        RunEnded e(Outcome::Error,
                   wholePath(file) + " record " + std::to_string(record) + ": " + text);
        e.text_ = text;
        return e;
    }

  private:
    Outcome outcome_;
    std::string text_;
};

inline constexpr const char* kIllegalFunctionCall = "Illegal function call";
inline constexpr const char* kFileNotFound = "File not found";
inline constexpr const char* kInputPastEnd = "Input past end";

}  // namespace seaward
