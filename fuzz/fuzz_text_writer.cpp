// Random items written to the two hand-over files, with a fault at a random step and the
// files in random shapes (links, read-only, a folder in the way): every comma item ends on a
// zone of 14, and afterwards each file is wholly old or wholly new, with no temporary left.
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "services/files.h"
#include "services/run_end.h"

namespace {

namespace fs = std::filesystem;
using seaward::Separator;

const std::string kOldData = "OLD\r\n 1             1            -1 \r\n\x1a";
const std::string kOldCheck = " 0 \r\n\x1a";

struct Input {
    const std::uint8_t* data;
    std::size_t size;
    std::uint8_t byte() {
        if (size == 0) return 0;
        --size;
        return *data++;
    }
};

std::string slurp(const fs::path& p) {
    if (!fs::exists(p)) return "(missing)";
    if (fs::is_directory(p)) return "(folder)";
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool anyTemporary(const fs::path& dir) {
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.path().filename().string().find("seaward-tmp") != std::string::npos) return true;
    return false;
}

void check(bool ok) {
    if (!ok) __builtin_trap();
}

// Items of the fuzzer's choice; each comma item must end on a zone boundary.
seaward::TextFile writeItems(Input& in) {
    seaward::TextFile file;
    std::size_t lineStart = 0, length = 0;
    for (int items = in.byte() % 12; items > 0; --items) {
        const std::uint8_t op = in.byte();
        const Separator sep = (op & 0x80) ? Separator::Comma : Separator::None;
        const std::size_t before = file.closedBytes().size() - 1;
        if ((op & 3) == 0) {
            std::string text;
            for (int n = in.byte() % 40; n > 0; --n) text += static_cast<char>(in.byte());
            file.printText(text, sep);
        } else if ((op & 3) == 1) {
            std::uint32_t raw = 0;
            for (int i = 0; i < 4; ++i) raw = raw << 8 | in.byte();
            float value = 0;
            std::memcpy(&value, &raw, 4);
            if (!std::isfinite(value)) value = static_cast<float>(raw % 100000) - 50000;
            file.printNumber(value, sep);
        } else {
            file.newLine();
            lineStart = before + 2;
        }
        length = file.closedBytes().size() - 1;
        if ((op & 3) < 2 && sep == Separator::Comma) {
            check((length - lineStart) % 14 == 0);
            check(file.closedBytes()[length - 1] == ' ');
        }
        check(length >= before);
    }
    const std::string closed = file.closedBytes();
    check(closed.size() == length + 1 && closed.back() == '\x1a');
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Memory-backed where there is such a folder: flushing to a disk would slow each run.
    static const fs::path base =
        (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
        ("seaward-fuzz-writer-" + std::to_string(::getpid()));
    static const struct Cleanup {
        ~Cleanup() {
            std::error_code ec;
            fs::permissions(base / "d", fs::perms::owner_all, fs::perm_options::add, ec);
            fs::remove_all(base, ec);
        }
    } cleanup;
    Input in{data, size};
    // Four steps a file, two renames each with a flush of the folder that may fail
    // harmlessly; 12 and above: no fault.
    const int failAt = in.byte() % 14;
    static const int kErrors[] = {EIO, ENOSPC, EACCES, EROFS};
    const int error = kErrors[in.byte() % 4];
    const std::uint8_t shape = in.byte();
    const std::string dataBytes = writeItems(in).closedBytes();
    const std::string checkBytes = writeItems(in).closedBytes();

    std::error_code ec;
    fs::permissions(base / "d", fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(base, ec);
    fs::create_directories(base / "d" / "elsewhere");
    const fs::path dir = base / "d", dataFile = dir / "DATA.TXT", checkFile = dir / "CHK.GME";
    // Where the bytes really land, through a link when there is one.
    fs::path dataReal = dataFile, checkReal = checkFile;
    if (shape & 1) {
        dataReal = dir / "elsewhere" / "data";
        fs::create_symlink("elsewhere/data", dataFile);
    }
    std::ofstream(dataReal, std::ios::binary) << kOldData;
    if (shape & 2) {
        checkReal = dir / "elsewhere" / "check";
        fs::create_symlink(checkReal, checkFile);  // dangling until written
    } else if (shape & 4) {
        std::ofstream(checkReal, std::ios::binary) << kOldCheck;
    }
    const bool dataReadOnly = shape & 8, checkFolder = (shape & 0x12) == 0x10;
    if (dataReadOnly) fs::permissions(dataReal, fs::perms::owner_read);
    if (checkFolder) {
        fs::remove(checkReal, ec);
        fs::create_directory(checkReal);
    }
    const std::string oldCheck = slurp(checkReal);

    int step = 0;
    seaward::setReplaceStepHook(
        [&](seaward::ReplaceStep, const fs::path&) { return step++ == failAt ? error : 0; });
    bool failed = false;
    try {
        seaward::replaceFiles({{dataFile, dataBytes}, {checkFile, checkBytes}});
    } catch (const seaward::RunEnded& e) {
        failed = true;
        check(std::string(e.what()).find(": cannot be written (") != std::string::npos);
    }
    seaward::setReplaceStepHook(nullptr);

    const std::string d = slurp(dataReal), c = slurp(checkReal);
    const bool refused = dataReadOnly || checkFolder;
    if (refused || (failed && failAt < 9)) {
        check(failed);
        check(d == kOldData && c == oldCheck);
    } else if (failed) {
        // Only CHK.GME's rename failed (step 10, after DATA.TXT's rename and its folder's
        // flush): DATA.TXT is ahead of it, never behind.
        check(failAt == 10 && d == dataBytes && c == oldCheck);
    } else {
        check(d == dataBytes && c == checkBytes);
    }
    check(!anyTemporary(base));
    check(!(shape & 1) || fs::is_symlink(dataFile));
    check(!(shape & 2) || fs::is_symlink(checkFile));
    return 0;
}
