#include "services/file_bytes.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "services/run_end.h"

namespace seaward {

std::string fileMessage(const std::filesystem::path& file, const std::string& what) {
    // The whole path, so that a player sees which folder was looked in.
    std::error_code ec;
    const std::filesystem::path whole = std::filesystem::absolute(file, ec);
    return (ec ? file : whole.lexically_normal()).string() + ": " + what;
}

std::string readFileBytes(const std::filesystem::path& file, std::uintmax_t offset,
                          std::size_t maxBytes) {
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (!std::filesystem::exists(status)) throw RunEnded::fileError(file, kFileNotFound);
    if (!std::filesystem::is_regular_file(status))
        throw RunEnded::error(fileMessage(file, "not a regular file"));
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) throw RunEnded::error(fileMessage(file, "cannot be read"));
    std::ifstream in(file, std::ios::binary);
    if (!in) throw RunEnded::error(fileMessage(file, "cannot be opened"));
    if (offset >= size) return {};
    std::string bytes(static_cast<std::size_t>(std::min<std::uintmax_t>(maxBytes, size - offset)),
                      '\0');
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (in.bad()) throw RunEnded::error(fileMessage(file, "cannot be read"));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

}  // namespace seaward
