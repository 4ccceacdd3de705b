#pragma once

#include <filesystem>
#include <string>

namespace seaward {

// A small tmpfs of the test's own. Root mounts it directly; anyone else first enters a user
// and mount namespace of their own (as `unshare -Urm` does), so the test runs for a player
// with no rights too; the namespace lasts for the rest of the process, which CTest gives each
// test alone. When neither works, mounted() is false and why() says what is missing.
class ScratchMount {
  public:
    explicit ScratchMount(const std::string& options);
    ~ScratchMount();
    ScratchMount(const ScratchMount&) = delete;
    ScratchMount& operator=(const ScratchMount&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }
    const std::filesystem::path& dir() const { return dir_; }
    void remountReadOnly();
    // Fills the filesystem to the last byte, then frees `spare` blocks of 4 KiB.
    void fill(int spare);

  private:
    std::filesystem::path dir_;
    bool mounted_ = false;
    std::string why_;
};

}  // namespace seaward
