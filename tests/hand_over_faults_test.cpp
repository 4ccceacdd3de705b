// The hand-over files when the disk misbehaves: a clear message, and the previous DATA.TXT
// either intact or wholly replaced, never partial.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "services/machine.h"

namespace seaward {
namespace {

namespace fs = std::filesystem;

const std::string kOldData = "\"PLAYER ONE\"\r\n 100  1  0 \r\n\x1a";

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TextFile handOverLines() {
    TextFile f;
    f.printText("PLAYER ONE");
    f.newLine();
    f.printNumber(123400, Separator::Comma);
    f.printNumber(2, Separator::Comma);
    f.printNumber(3);
    f.newLine();
    return f;
}

// A small filesystem of the test's own, mounted when the machine allows it (root in a
// sandbox that permits mounts); otherwise the test is skipped.
class ScratchMount {
  public:
    explicit ScratchMount(const std::string& options) {
        dir_ = fs::temp_directory_path() /
               ("seaward-mount-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        fs::create_directories(dir_);
        mounted_ = ::mount("tmpfs", dir_.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~ScratchMount() {
        if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    bool mounted() const { return mounted_; }
    const fs::path& dir() const { return dir_; }
    void remountReadOnly() {
        ::mount(nullptr, dir_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr);
    }

  private:
    static inline int counter_ = 0;
    fs::path dir_;
    bool mounted_ = false;
};

void expectFailsClearly(Machine& m, const std::string& name) {
    try {
        m.writeText(name, handOverLines());
        FAIL() << "the write was reported as done";
    } catch (const RunEnded& e) {
        EXPECT_EQ(e.outcome(), Outcome::Error);
        EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
    }
}

TEST(HandOverFaults, ReadOnlyDataFolderKeepsTheOldFile) {
    ScratchMount scratch("size=64k");
    if (!scratch.mounted()) GTEST_SKIP() << "mounting a scratch filesystem is not allowed here";
    std::ofstream(scratch.dir() / "DATA.TXT", std::ios::binary) << kOldData;
    scratch.remountReadOnly();
    MachineSettings settings;
    settings.dataDir = scratch.dir();
    Machine m(settings);
    EXPECT_EQ(m.readItem("DATA.TXT"), "PLAYER ONE");
    expectFailsClearly(m, "DATA.TXT");
    EXPECT_EQ(slurp(scratch.dir() / "DATA.TXT"), kOldData);
}

TEST(HandOverFaults, FullDiskKeepsTheOldFileAndLeavesNoTemporary) {
    ScratchMount scratch("size=16k");
    if (!scratch.mounted()) GTEST_SKIP() << "mounting a scratch filesystem is not allowed here";
    std::ofstream(scratch.dir() / "DATA.TXT", std::ios::binary) << kOldData;
    {
        // Fill the filesystem to the last byte.
        std::ofstream filler(scratch.dir() / "filler", std::ios::binary);
        const std::string block(512, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
        }
    }
    {
        std::ofstream top(scratch.dir() / "filler2", std::ios::binary);
        while (top.put('x')) top.flush();
    }
    MachineSettings settings;
    settings.dataDir = scratch.dir();
    Machine m(settings);
    expectFailsClearly(m, "DATA.TXT");
    EXPECT_EQ(slurp(scratch.dir() / "DATA.TXT"), kOldData);
    std::size_t entries = 0;
    for (const auto& e : fs::directory_iterator(scratch.dir())) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 3u) << "a temporary file was left behind";
}

TEST(HandOverFaults, DataFileThatIsAFolderGivesAMessage) {
    const fs::path dir = fs::temp_directory_path() / ("seaward-dir-" + std::to_string(::getpid()));
    fs::create_directories(dir / "DATA.TXT");
    MachineSettings settings;
    settings.dataDir = dir;
    Machine m(settings);
    try {
        m.readItem("DATA.TXT");
        FAIL() << "a folder was read as DATA.TXT";
    } catch (const RunEnded& e) {
        EXPECT_EQ(e.outcome(), Outcome::Error);
        EXPECT_FALSE(std::string(e.what()).empty());
    }
    expectFailsClearly(m, "DATA.TXT");
    EXPECT_TRUE(fs::is_directory(dir / "DATA.TXT"));
    fs::remove_all(dir);
}

TEST(HandOverFaults, AWriteThatSucceedsReplacesTheWholeFile) {
    const fs::path dir = fs::temp_directory_path() / ("seaward-ok-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "DATA.TXT", std::ios::binary) << kOldData << std::string(4000, 'z');
    MachineSettings settings;
    settings.dataDir = dir;
    Machine m(settings);
    m.writeText("DATA.TXT", handOverLines());
    EXPECT_EQ(slurp(dir / "DATA.TXT"), handOverLines().closedBytes());
    fs::remove_all(dir);
}

}  // namespace
}  // namespace seaward
