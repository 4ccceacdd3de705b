// Any file and any record number: the record reader gives 255 characters, the file's own
// bytes and then blanks, or ends the run cleanly for a number below 1.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "services/files.h"
#include "services/run_end.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A real file: the reader reaches names link by link, which a /proc/self/fd name is not.
    static const std::string path = (std::filesystem::temp_directory_path() /
                                     ("seaward-fuzz-records-" + std::to_string(::getpid())))
                                        .string();
    static const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    static const struct Cleanup {
        ~Cleanup() { ::unlink(path.c_str()); }
    } cleanup;
    if (fd < 0 || size < 4) return 0;
    std::uint32_t raw = 0;
    std::memcpy(&raw, data, 4);
    // Mostly numbers about the file's own records; now and then any number at all.
    const int n = (raw & 0x80000000u) ? static_cast<int>(raw ^ 0x80000000u) - 0x40000000
                                      : static_cast<int>(raw % 24) - 2;
    const std::string bytes(reinterpret_cast<const char*>(data) + 4, size - 4);
    if (::ftruncate(fd, 0) != 0 ||
        ::pwrite(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()))
        return 0;
    try {
        const std::string record = seaward::readRecord(path, n);
        if (n < 1 || record.size() != 255) __builtin_trap();
        const std::uint64_t start = static_cast<std::uint64_t>(n - 1) * 255;
        for (std::size_t i = 0; i < 255; ++i) {
            const std::uint64_t at = start + i;
            const char want = at < bytes.size() ? bytes[static_cast<std::size_t>(at)] : ' ';
            if (record[i] != want) __builtin_trap();
        }
    } catch (const seaward::RunEnded&) {
        if (n >= 1) __builtin_trap();
    }
    return 0;
}
