/*
 * Reads a slice of a file and words the errors that name one. readFileBytes lets locateFile follow
 * links first, then opens the final name without following and checks the opened descriptor again,
 * so that type and size come from the very file being read.
 */
#include "services/file_bytes.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "services/folder_access.h"
#include "services/run_end.h"

namespace seaward {

// The path is used as given when it cannot be made absolute. Dots are resolved by text alone:
// "/a/../b" becomes "/b" without a look at the disk.
std::string wholePath(const std::filesystem::path& file) {
    std::error_code ec;
    const std::filesystem::path whole = std::filesystem::absolute(file, ec);
    return (ec ? file : whole.lexically_normal()).string();
}

std::string fileMessage(const std::filesystem::path& file, const std::string& what) {
    return wholePath(file) + ": " + what;
}

std::string readFileBytes(const std::filesystem::path& file, std::uintmax_t offset,
                          std::size_t maxBytes) {
    LocatedFile located;
    if (const auto why = locateFile(file, located)) {
        if (located.folderMissing) throw RunEnded::fileError(file, kFileNotFound);
        throw RunEnded::error(fileMessage(file, *why));
    }
    if (!located.exists) throw RunEnded::fileError(file, kFileNotFound);
    if (!S_ISREG(located.st.st_mode))
        throw RunEnded::error(fileMessage(file, "not a regular file"));
    // Not blocking on open, in case a fifo took the file's place since it was looked at.
    const UniqueFd fd(::openat(located.folder.get(), located.name.c_str(),
                               O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid()) throw RunEnded::error(fileMessage(file, "cannot be opened"));
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        throw RunEnded::error(fileMessage(file, "not a regular file"));
    const auto size = static_cast<std::uintmax_t>(st.st_size);
    // Must precede the subtraction below, which would wrap for an offset past the end. A 300-byte
    // file read from 255 with maxBytes 255 gives 45 bytes.
    if (offset >= size) return {};
    std::string bytes(static_cast<std::size_t>(std::min<std::uintmax_t>(maxBytes, size - offset)),
                      '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pread(fd.get(), bytes.data() + done, bytes.size() - done,
                                  static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw RunEnded::error(fileMessage(file, "cannot be read"));
        // The file shrank after its size was taken; the resize below drops the zeros that were
        // never filled.
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    return bytes;
}

}  // namespace seaward
