#pragma once

// What tests share for files of their own: one way to read a whole file, one folder to
// write in.
//
//   TempFolder dir("seaward-rules");        // /tmp/seaward-rules-XXXXXX, made by mkdtemp
//   std::ofstream(dir / "DATA.TXT") << ...;
//   EXPECT_EQ(readWholeFile(dir / "DATA.TXT"), ...);

#include <filesystem>
#include <string>

namespace seaward::test {

// The bytes of a whole file, "" when it cannot be read.
std::string readWholeFile(const std::filesystem::path& file);

// A fresh folder under the temporary folder that no one else can have made or planted
// (mkdtemp), so a test run as root writes only there. Removed with everything in it, whatever
// modes the test left on the folders inside; links inside are removed, never followed.
class TempFolder {
  public:
    explicit TempFolder(const std::string& prefix = "seaward-test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const {
        return path_ / name;
    }

  private:
    std::filesystem::path path_;
};

}  // namespace seaward::test
