#include "services/files.h"

#include <string>

#include "services/file_bytes.h"
#include "services/run_end.h"

namespace seaward {

namespace {

constexpr std::size_t kRecordBytes = 255;
constexpr std::size_t kMaxItem = 255;
constexpr char kEndOfFile = '\x1a';

bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}

}  // namespace

std::string readRecord(const std::filesystem::path& file, int n) {
    if (n < 1) throw RunEnded::error(fileMessage(file, "bad record number " + std::to_string(n)));
    const std::uintmax_t start = static_cast<std::uintmax_t>(n - 1) * kRecordBytes;
    // A record the file ends inside, or before, reads as blanks from the end on: a short
    // picture script then draws what it holds instead of stray bytes.
    std::string record = readFileBytes(file, start, kRecordBytes);
    record.resize(kRecordBytes, ' ');
    return record;
}

std::string readItemFromBytes(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find(kEndOfFile));
    std::size_t at = bytes.find_first_not_of(' ');
    if (at == std::string_view::npos) throw RunEnded::error(kInputPastEnd);
    std::string item;
    if (bytes[at] == '"') {
        for (++at; at < bytes.size() && bytes[at] != '"' && item.size() < kMaxItem; ++at)
            item += bytes[at];
        return item;
    }
    for (; at < bytes.size() && bytes[at] != ',' && !isLineEnd(bytes[at]) && item.size() < kMaxItem;
         ++at)
        item += bytes[at];
    item.erase(item.find_last_not_of(' ') + 1);
    return item;
}

std::string readItem(const std::filesystem::path& file) {
    // Leading blanks are skipped without limit, so the whole file may be needed.
    constexpr std::size_t kMaxTextFile = 16 * 1024 * 1024;
    const std::string bytes = readFileBytes(file, 0, kMaxTextFile);
    try {
        return readItemFromBytes(bytes);
    } catch (const RunEnded& e) {
        throw RunEnded::fileError(file, e.text());
    }
}

}  // namespace seaward
