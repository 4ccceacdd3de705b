#include <cstdint>
#include <cstring>
#include <string>

#include "services/file_bytes.h"
#include "services/files.h"
#include "services/run_end.h"

namespace seaward {

namespace {

constexpr std::size_t kHeaderBytes = 7;
constexpr std::uint8_t kImageMark = 0xFD;

unsigned word(const std::string& bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

}  // namespace

void loadScreenImage(const std::filesystem::path& file, Screen& screen) {
    // The length is a 16-bit word, so nothing beyond it can matter.
    const std::string bytes = readFileBytes(file, 0, kHeaderBytes + 0xFFFF);
    if (bytes.size() < kHeaderBytes)
        throw RunEnded::error(fileMessage(file, "too short for a screen image"));
    if (static_cast<unsigned char>(bytes[0]) != kImageMark)
        throw RunEnded::error(fileMessage(file, "not a screen image (first byte is not 0xFD)"));
    // The segment is the adapter's own; the offset and length place the bytes in the page.
    const unsigned offset = word(bytes, 3);
    const unsigned length = word(bytes, 5);
    if (offset + length > static_cast<unsigned>(kPageBytes))
        throw RunEnded::error(fileMessage(file, "screen image runs past the 16 KB video page"));
    if (bytes.size() < kHeaderBytes + length)
        throw RunEnded::error(fileMessage(file, "screen image is shorter than its header says"));
    std::memcpy(screen.page().data() + offset, bytes.data() + kHeaderBytes, length);
}

}  // namespace seaward
