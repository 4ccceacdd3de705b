#pragma once

// Files in a folder that another user may own. Every name is reached through the folder's
// descriptor; a link in the folder is followed only when the folder is the running
// user's own and no one else may write in it, or when the link is the running user's or
// root's (the rule the kernel keeps in shared sticky folders), so a folder's owner, or
// another user who may write there, cannot aim another user's game, root's included, at a
// file of their choosing.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace seaward {

// A descriptor closed when it goes out of scope.
class UniqueFd {
  public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd();
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

  private:
    int fd_ = -1;
};

// Which file a read found: the same identity means the same file, unchanged.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNanos = 0;
    bool operator==(const FileIdentity&) const = default;
};

enum class FileStatus { Read, Missing, NotRegular, TooLarge, LinkRefused, Unreadable };

// What reading a file of a folder gave: its bytes, or why not, in a message naming it.
struct FolderFile {
    FileStatus status = FileStatus::Missing;
    std::string bytes;
    std::string message;
    FileIdentity identity;
};

// Reads name in folder whole: a regular file only (a fifo or device is never opened for
// reading), at most maxBytes (a larger one is TooLarge, unread), through links only as the
// rule above allows.
FolderFile readFolderFile(const std::filesystem::path& folder, std::string_view name,
                          std::size_t maxBytes);

// Removes name from folder (a link itself, never what it points to); a missing one is no
// failure. The message names the file when it could not be removed.
std::optional<std::string> removeFolderFile(const std::filesystem::path& folder,
                                            std::string_view name);

// Removes what an earlier run killed half way left behind in the folder: the prepared
// copies of replaced files and of the first lay-out. Call it holding the folder's lock.
void removeLeftoverTemporaries(int folderFd);
void removeLeftoverTemporaries(const std::filesystem::path& folder);

// The folder to play in, reached once: walked name by name from "/", a link followed only
// when this user or root made it, and, with `create`, the missing folders made on the way.
// Root goes into no folder of another user's. Throws std::runtime_error with one line
// naming the folder that stopped it, and what to do.
UniqueFd reachFolder(const std::filesystem::path& folder, bool create = false);
// From now on the folder, and what lies in it, is opened through this descriptor.
void playInFolder(const std::filesystem::path& folder, UniqueFd fd);
// Opens a folder as every service here does (through the folder played in, when it is
// that or lies in it); invalid, with errno set, when it cannot be opened.
UniqueFd openFolderPath(const std::filesystem::path& folder);

// Makes the folder and each missing one above it. Root making them inside another user's
// folder (a player's home) gives them that user, so the player can go on using them.
// Throws std::runtime_error naming the folder that could not be made.
void makeFolders(const std::filesystem::path& folder);

// For the services that read and write: the folder and name a path really stands for.
struct LocatedFile {
    UniqueFd folder;
    std::filesystem::path folderPath;  // for messages
    std::string name;
    bool exists = false;
    bool folderMissing = false;  // the folder the path names is not there
    struct stat st {};           // of the file itself, when it exists
};

// Follows the links name stands for in folder, hop by hop under the rule above. The last
// may dangle (exists is then false). Returns the reason in words when a link is refused or
// a folder cannot be opened.
std::optional<std::string> locateFile(const std::filesystem::path& path, LocatedFile& located,
                                      bool writing = false);

// A link to this file (by its absolute name) is read or started whoever made it: the
// installation's own files, laid out as links in a player's folder, lead nowhere its owner
// could choose. Never written through.
void trustLinksTo(const std::filesystem::path& file);

// The owner and group that what this process creates in the folder should get: the folder
// owner's when root creates in another user's folder, else nothing to change.
std::optional<std::pair<uid_t, gid_t>> ownerForCreated(int folderFd);

}  // namespace seaward
