#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "services/file_replace.h"
#include "services/screen.h"
#include "services/text.h"

namespace seaward {

// Reads a 7-byte-header screen image (0xFD, segment, offset, length) into the page.
// Missing: "File not found"; malformed: a message naming the file.
void loadScreenImage(const std::filesystem::path& file, Screen& screen);

// Record n (from 1) of a file of 255-byte records, as 255 characters (blank-padded past the end).
std::string readRecord(const std::filesystem::path& file, int n);

// The first item of a text file, read as text. Errors: "File not found", "Input past end".
std::string readItem(const std::filesystem::path& file);
std::string readItemFromBytes(std::string_view bytes);

// A text file being written: CR LF line ends, number items, comma zones of 14.
class TextFile {
  public:
    void printText(std::string_view text, Separator separator = Separator::None);
    // An item that readItem gives back the same: in double quotes when it holds a comma or a
    // line end or has blanks at either end, which reading it bare would drop; else bare.
    void printItem(std::string_view item, Separator separator = Separator::None);
    void printNumber(float value, Separator separator = Separator::None);
    void newLine();
    // The file's bytes as closing leaves them: one 0x1A at the end.
    std::string closedBytes() const;

  private:
    std::string bytes_;
    std::size_t lineStart_ = 0;
};

// The program to start for name: the override when given, else name in dir, then name + ".EXE"
// when name has no extension. Missing: "FILE: File not found"; one there that cannot be
// started (a folder, not executable) says why.
std::filesystem::path resolveProgram(const std::filesystem::path& dir, std::string_view name,
                                     const std::optional<std::filesystem::path>& override);

}  // namespace seaward
