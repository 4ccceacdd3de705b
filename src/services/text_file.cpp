#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "services/file_bytes.h"
#include "services/files.h"
#include "services/number_format.h"
#include "services/run_end.h"

namespace seaward {

namespace {

constexpr std::size_t kZoneWidth = 14;

[[noreturn]] void failWrite(const std::filesystem::path& file, const std::string& step, int error) {
    throw RunEnded::error(
        fileMessage(file, "cannot be written (" + step + ": " + std::strerror(error) + ")"));
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The mode a newly created file gets, or the replaced file's own.
mode_t targetMode(const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

void TextFile::printText(std::string_view text, Separator separator) {
    bytes_ += text;
    if (separator != Separator::Comma) return;
    const std::size_t column = bytes_.size() - lineStart_;
    bytes_.append((column / kZoneWidth + 1) * kZoneWidth - column, ' ');
}

void TextFile::printNumber(float value, Separator separator) {
    printText(formatNumber(value), separator);
}

void TextFile::newLine() {
    bytes_ += "\r\n";
    lineStart_ = bytes_.size();
}

std::string TextFile::closedBytes() const {
    return bytes_ + '\x1a';
}

void writeFileAtomically(const std::filesystem::path& file, std::string_view bytes) {
    const std::filesystem::path dir = file.has_parent_path() ? file.parent_path() : ".";
    std::string temp = (dir / ("." + file.filename().string() + ".XXXXXX")).string();
    const mode_t mode = targetMode(file);
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) failWrite(file, "creating a temporary file", errno);
    const auto abandon = [&](const std::string& step) {
        const int error = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        failWrite(file, step, error);
    };
    if (::fchmod(fd, mode) != 0) abandon("setting its mode");
    if (!writeAll(fd, bytes)) abandon("writing");
    if (::fsync(fd) != 0) abandon("flushing");
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        failWrite(file, "closing", error);
    }
    if (std::rename(temp.c_str(), file.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        failWrite(file, "replacing", error);
    }
    // The rename itself survives a crash only once the directory is on disk too.
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

}  // namespace seaward
