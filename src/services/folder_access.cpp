/*
 * Opens, reads and removes files through a descriptor held on their folder, so later steps stay
 * with the folder that was opened even if its path is renamed. reachFolder walks to the folder to
 * play in, playInFolder stores that descriptor in a process-wide anchor, and from then on
 * openFolder sends paths lying inside it through walkBelow. locateFile resolves a file's own name
 * link by link, and readFolderFile builds on its result. openFolder and walkBelow report failure
 * as an invalid UniqueFd with errno set, so callers must look at errno before making another
 * system call.
 */
#include "services/folder_access.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <map>
#include <set>
#include <stdexcept>
#include <vector>

#include "services/file_bytes.h"
#include "services/folder_lock.h"

namespace seaward {

namespace fs = std::filesystem;

// Closes the descriptor held so far before taking the new one. Without the self check, a move onto
// itself would close the descriptor it is meant to keep.
UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.release();
    }
    return *this;
}

UniqueFd::~UniqueFd() {
    if (fd_ >= 0) ::close(fd_);
}

namespace {

// Bounds the links followed in locateFile and reachFolder, so links that point at each other end
// in an error and not in an endless loop.
constexpr int kMostLinks = 40;

// A user id with no account entry still gets a name for messages: 1234 becomes "user 1234".
std::string userName(uid_t uid) {
    if (const passwd* pw = ::getpwuid(uid); pw && pw->pw_name) return pw->pw_name;
    return "user " + std::to_string(uid);
}

// The folder played in, reached once and then opened through its descriptor.
struct Anchor {
    // Kept in the form normalFolder gives, because insideAnchor compares it as text with paths in
    // that same form.
    fs::path path;
    UniqueFd fd;
};

// The descriptor is invalid until playInFolder sets it, and until then insideAnchor counts every
// path as lying elsewhere.
Anchor& anchor() {
    static Anchor a;
    return a;
}

// Gives one spelling per folder without touching the disk: "/games/x/../sea/" becomes
// "/games/sea". The root has no relative part and stays "/".
fs::path normalFolder(const fs::path& path) {
    fs::path n = path.lexically_normal();
    if (!n.has_filename() && n.has_relative_path()) n = n.parent_path();
    return n;
}

// The rule for links: one's own or root's; any, in a folder of one's own no one else may
// write in.
bool followsLink(const struct stat& link, const struct stat& folder) {
    const uid_t self = ::geteuid();
    // 022 is the write permission of group and others. A folder of mode 0755 passes; one of 0775
    // or 1777 does not, and there the owner of the link decides.
    const bool ownAndClosed = folder.st_uid == self && (folder.st_mode & 022) == 0;
    return ownAndClosed || link.st_uid == self || link.st_uid == 0;
}

// The folder below `at`, name by name, a link followed only by the rule above (EPERM when
// not), missing folders made when `create`.
UniqueFd walkBelow(int at, const fs::path& inside, bool create) {
    // Walks on a duplicate, since each step closes the descriptor it leaves; the caller's own, the
    // anchor's, must stay open.
    UniqueFd here(::fcntl(at, F_DUPFD_CLOEXEC, 0));
    for (const auto& part : inside) {
        const std::string name = part.string();
        if (!here.valid()) return here;
        // insideAnchor gives "." for the anchor folder itself, so the walk then simply returns the
        // duplicate.
        if (name.empty() || name == ".") continue;
        constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
        // O_NOFOLLOW makes a link fail here, so that the rule for links is asked before it is
        // followed.
        UniqueFd next(::openat(here.get(), name.c_str(), kFlags | O_NOFOLLOW));
        // EEXIST counts as made: another process may have created the name in between, and opening
        // it again shows whether it is a folder.
        if (!next.valid() && errno == ENOENT && create &&
            (::mkdirat(here.get(), name.c_str(), 0777) == 0 || errno == EEXIST))
            next = UniqueFd(::openat(here.get(), name.c_str(), kFlags | O_NOFOLLOW));
        // A link opened with these flags may fail with either error, and a plain file in the way
        // gives ENOTDIR too, so the entry itself is looked at to tell them apart.
        if (!next.valid() && (errno == ELOOP || errno == ENOTDIR)) {
            const int error = errno;
            struct stat link {
            }, folder{};
            const bool isLink =
                ::fstatat(here.get(), name.c_str(), &link, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISLNK(link.st_mode) && ::fstat(here.get(), &folder) == 0;
            if (isLink && !followsLink(link, folder)) {
                errno = EPERM;
                return {};
            }
            // The checks above may have changed errno. Restored, it still says ENOTDIR for a plain
            // file in the way.
            errno = error;
            if (isLink) next = UniqueFd(::openat(here.get(), name.c_str(), kFlags));
        }
        here = std::move(next);
    }
    return here;
}

// The part of path inside the folder played in, or nothing when it lies elsewhere.
std::optional<fs::path> insideAnchor(const fs::path& path) {
    if (!anchor().fd.valid()) return std::nullopt;
    // A comparison of text only. With the anchor at /home/ann/sea, /home/ann/sea/data gives
    // "data", while /home/ann/other gives "../other" and is turned away below. A relative path
    // against an absolute anchor gives an empty result and is turned away too.
    fs::path inside = normalFolder(path).lexically_relative(anchor().path);
    if (inside.empty() || *inside.begin() == "..") return std::nullopt;
    return inside;
}

// Only a path counted from the working directory is compared with the anchor. One counted from
// another descriptor, such as a link target in locateFile, goes straight to the kernel. Nothing is
// created on this way.
UniqueFd openFolder(int at, const fs::path& path) {
    if (at == AT_FDCWD)
        if (const auto inside = insideAnchor(path))
            return walkBelow(anchor().fd.get(), *inside, false);
    return UniqueFd(::openat(at, path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

// Size and time stand beside device and inode so that a rewrite in place which changes either
// gives another identity. The seconds are widened to 64 bits before they are multiplied: 2 s and 5
// ns give 2000000005.
FileIdentity identityOf(const struct stat& st) {
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
            static_cast<std::uint64_t>(st.st_size),
            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// The leftovers a run killed half way may leave: ".NAME.seaward-tmp..." beside a file
// being replaced, ".NAME.<digits>" beside a file the first lay-out was copying.
bool isLeftover(const std::string& name) {
    if (name.size() < 2 || name[0] != '.') return false;
    if (name.find(".seaward-tmp") != std::string::npos) return true;
    for (const char* data : {"IMAGES.MVT", "MORVANTE.TXT", "DATA.TXT"}) {
        const std::string prefix = "." + std::string(data) + ".";
        // The size test demands at least one character after the prefix, as all_of is true for an
        // empty range: ".DATA.TXT.4711" is a leftover, ".DATA.TXT." and ".DATA.TXT.bak" are not.
        if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
            std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                        [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
            return true;
    }
    return false;
}

// Holds the paths as trustLinksTo was given them. locateFile looks up a link's target as written,
// so a target that reaches the same file by way of ".." does not match.
std::set<fs::path>& trustedTargets() {
    static std::set<fs::path> targets;
    return targets;
}

}  // namespace

void trustLinksTo(const fs::path& file) {
    trustedTargets().insert(file);
}

std::optional<std::pair<uid_t, gid_t>> ownerForCreated(int folderFd) {
    struct stat st {};
    // Ownership is left alone unless root is running and the folder belongs to someone else; a
    // folder that cannot be examined counts as nothing to change.
    if (::geteuid() != 0 || ::fstat(folderFd, &st) != 0 || st.st_uid == 0) return std::nullopt;
    return std::make_pair(st.st_uid, st.st_gid);
}

// Each pass looks at one name without following it, and either ends there or moves folder and name
// on to the link's target. No reason returned means success for a missing file as well:
// located.exists tells the two apart, and located.folder with located.name is then the pair to
// open.
std::optional<std::string> locateFile(const fs::path& path, LocatedFile& located, bool writing) {
    located.folderPath = path.has_parent_path() ? path.parent_path() : fs::path(".");
    located.name = path.filename().string();
    // A path ending in a slash has no last name. "." then stands for the folder itself, which
    // readFolderFile reports as not a regular file.
    if (located.name.empty()) located.name = ".";
    located.folder = openFolder(AT_FDCWD, located.folderPath);
    if (!located.folder.valid()) {
        // Lets readFolderFile answer with a plain "File not found". It is set for the folder of
        // the path asked for, not for one missing behind a link.
        located.folderMissing = errno == ENOENT;
        if (errno == ENOENT) return "its folder " + located.folderPath.string() + " is missing";
        if (errno == ENOTDIR) return located.folderPath.string() + " is not a folder";
        return "its folder " + located.folderPath.string() + ": " + std::strerror(errno);
    }
    for (int hops = 0;; ++hops) {
        struct stat st {};
        if (::fstatat(located.folder.get(), located.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            // A missing name is a normal end, also behind a link, since the caller may want to
            // create the file there.
            if (errno != ENOENT) return std::string(std::strerror(errno));
            located.exists = false;
            return std::nullopt;
        }
        if (!S_ISLNK(st.st_mode)) {
            located.exists = true;
            located.st = st;
            return std::nullopt;
        }
        // hops counts the links already followed: 40 are followed, and the 41st is refused.
        if (hops == kMostLinks) return std::string("too many levels of symbolic links");
        // The size of a link is the length of its text, but some file systems report 0, and then
        // 256 bytes are offered. readlinkat writes no closing zero, so the string is cut to the
        // count it returns.
        std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t n =
            ::readlinkat(located.folder.get(), located.name.c_str(), target.data(), target.size());
        if (n < 0) return "reading the link: " + std::string(std::strerror(errno));
        target.resize(static_cast<std::size_t>(n));
        const fs::path to(target);
        struct stat folder {};
        if (::fstat(located.folder.get(), &folder) != 0) return std::string(std::strerror(errno));
        const uid_t self = ::geteuid();
        // This lifts the owner rule for one hop only; the target is examined by the next pass like
        // any other name.
        const bool trusted = !writing && to.is_absolute() && trustedTargets().count(to) > 0;
        // readFolderFile recognises a refusal by the opening words "it is a link of", so both
        // places must change together.
        if (!followsLink(st, folder) && !trusted)
            return "it is a link of " + userName(st.st_uid) + " in a folder of " +
                   userName(folder.st_uid) + ", which " + userName(self) + " does not follow";
        // A target without a folder, such as "OTHER.TXT", changes only the name. A relative one is
        // opened from the folder that holds the link, not from the working directory.
        if (to.has_parent_path()) {
            UniqueFd next = openFolder(located.folder.get(), to.parent_path());
            const fs::path shown =
                to.is_absolute() ? to.parent_path() : located.folderPath / to.parent_path();
            if (!next.valid()) {
                if (errno == ENOENT) return "its folder " + shown.string() + " is missing";
                return "its link target " + to.string() + ": " + std::strerror(errno);
            }
            located.folder = std::move(next);
            located.folderPath = shown;
        }
        located.name = to.filename().string();
        if (located.name.empty()) located.name = ".";
    }
}

FolderFile readFolderFile(const fs::path& folder, std::string_view name, std::size_t maxBytes) {
    const fs::path shownPath = folder / std::string(name);
    FolderFile file;
    // Drops what was read so far, so a failed result carries no partial bytes. An identity already
    // filled in stays, as for TooLarge.
    const auto fail = [&](FileStatus status, const std::string& why) {
        file.status = status;
        file.bytes.clear();
        file.message = fileMessage(shownPath, why);
        return file;
    };
    LocatedFile located;
    if (const auto why = locateFile(shownPath, located)) {
        if (located.folderMissing) return fail(FileStatus::Missing, "File not found");
        const bool refused = why->rfind("it is a link of", 0) == 0;
        return fail(refused ? FileStatus::LinkRefused : FileStatus::Unreadable, *why);
    }
    if (!located.exists) return fail(FileStatus::Missing, "File not found");
    if (!S_ISREG(located.st.st_mode)) return fail(FileStatus::NotRegular, "not a regular file");
    // Not blocking on open, in case a fifo took the file's place since it was looked at.
    UniqueFd fd(::openat(located.folder.get(), located.name.c_str(),
                         O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (!fd.valid())
        return fail(FileStatus::Unreadable,
                    std::string("cannot be opened (") + std::strerror(errno) + ")");
    // The look by name and the open are two steps, so the type is asked again of the descriptor
    // itself. Identity and size come from this second answer.
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return fail(FileStatus::NotRegular, "not a regular file");
    file.identity = identityOf(st);
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes)
        return fail(FileStatus::TooLarge, "larger than " + std::to_string(maxBytes) + " bytes");
    // The size seen now is the most that is read. If the file grows meanwhile the rest is ignored;
    // if it shrinks, pread returns 0 and the final resize cuts off the unread tail.
    file.bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < file.bytes.size()) {
        const ssize_t n = ::pread(fd.get(), file.bytes.data() + done, file.bytes.size() - done,
                                  static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
            return fail(FileStatus::Unreadable,
                        std::string("cannot be read (") + std::strerror(errno) + ")");
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    file.bytes.resize(done);
    file.status = FileStatus::Read;
    return file;
}

std::optional<std::string> removeFolderFile(const fs::path& folder, std::string_view name) {
    const UniqueFd fd = openFolder(AT_FDCWD, folder);
    const fs::path shown = folder / std::string(name);
    if (!fd.valid())
        return fileMessage(shown, std::string("cannot be removed (") + std::strerror(errno) + ")");
    // A name that is already gone counts as removed. With flags of 0, unlinkat refuses a folder.
    if (::unlinkat(fd.get(), std::string(name).c_str(), 0) == 0 || errno == ENOENT)
        return std::nullopt;
    return fileMessage(shown, std::string("cannot be removed (") + std::strerror(errno) + ")");
}

void removeLeftoverTemporaries(int folderFd) {
    // fdopendir takes the descriptor over and closedir closes it, so a duplicate is handed in and
    // the caller's stays open.
    const int listed = ::dup(folderFd);
    if (listed < 0) return;
    DIR* dir = ::fdopendir(listed);
    if (!dir) {
        ::close(listed);
        return;
    }
    ::rewinddir(dir);  // the duplicate shares the folder descriptor's place in the listing
    // Names are gathered first and removed after the listing is closed, so that removals do not
    // disturb a listing still being read.
    std::vector<std::string> leftovers;
    while (const dirent* entry = ::readdir(dir))
        if (isLeftover(entry->d_name)) leftovers.emplace_back(entry->d_name);
    ::closedir(dir);
    // Never a folder; a link is removed, not what it points to.
    for (const std::string& name : leftovers) (void)::unlinkat(folderFd, name.c_str(), 0);
}

void makeFolders(const fs::path& folder) {
    // Inside the folder played in, through its descriptor and the rule for links.
    if (const auto inside = insideAnchor(folder)) {
        if (!walkBelow(anchor().fd.get(), *inside, true).valid())
            throw std::runtime_error(folder.string() + ": " +
                                     (errno == EPERM
                                          ? std::string("a link on the way is not followed")
                                          : std::string(std::strerror(errno))));
        return;
    }
    std::vector<fs::path> missing;
    fs::path at = folder;
    std::error_code ec;
    // Climbs to the nearest name that exists, a dangling link included. For /home/ann/a/b with
    // only /home/ann there, missing holds a/b and then a, and at ends as /home/ann, whose owner
    // the new folders get.
    while (!at.empty() && !fs::exists(fs::symlink_status(at, ec))) {
        missing.push_back(at);
        // The root is its own parent, so the climb would not end there by itself.
        if (at == at.parent_path()) break;
        at = at.parent_path();
    }
    fs::create_directories(folder, ec);
    if (ec) throw std::runtime_error(folder.string() + ": " + ec.message());
    struct stat above {};
    if (::geteuid() != 0 || missing.empty() || ::stat(at.c_str(), &above) != 0 || above.st_uid == 0)
        return;
    // Runs from the topmost new folder down, the reverse of the order gathered. lchown changes a
    // link itself, not what it leads to.
    for (auto made = missing.rbegin(); made != missing.rend(); ++made)
        if (::lchown(made->c_str(), above.st_uid, above.st_gid) != 0)
            throw std::runtime_error(made->string() + ": cannot be given to its owner (" +
                                     std::strerror(errno) + ")");
}

void removeLeftoverTemporaries(const fs::path& folder) {
    const UniqueFd fd = openFolder(AT_FDCWD, folder);
    if (fd.valid()) removeLeftoverTemporaries(fd.get());
}

}  // namespace seaward

namespace seaward {
namespace {

// Root's rights stay out of another user's folders: that user could swap what root is
// about to write or start there.
std::optional<std::string> anotherUsersFolder(int fd) {
    // No text returned means the folder may be entered. The message starts with a verb because
    // refusal in reachFolder puts the folder's name in front.
    struct stat st {};
    if (::fstat(fd, &st) != 0) return std::string(std::strerror(errno));
    if (::geteuid() != 0 || st.st_uid == 0) return std::nullopt;
    const std::string owner = userName(st.st_uid);
    return "belongs to " + owner +
           ", and root plays in no folder of another user's: play there as " + owner +
           ", or as root in a folder of root's (--data-dir)";
}

// Names go in backwards so that the next one is last: "a/b/c" is stored as c, b, a. The leading
// "/" is dropped, and the caller must go back to the root itself for an absolute path.
void pushPath(std::vector<std::string>& parts, const fs::path& path) {
    std::vector<std::string> names;
    for (const auto& part : path.relative_path()) names.push_back(part.string());
    parts.insert(parts.end(), names.rbegin(), names.rend());
}

}  // namespace

UniqueFd reachFolder(const fs::path& folder, bool create) {
    std::error_code ec;
    const fs::path whole = fs::absolute(folder, ec);
    if (ec) throw std::runtime_error(folder.string() + ": " + ec.message());
    // What stopped the walk, after the folder asked for when it was a folder on the way.
    const fs::path asked = normalFolder(whole);
    // Stopped at /home on the way to /home/ann/sea, the line reads "/home/ann/sea: /home is
    // missing"; stopped at the last folder, that is named once.
    const auto refusal = [&](const fs::path& where, const std::string& why) {
        if (where == asked) return std::runtime_error(where.string() + ": " + why);
        return std::runtime_error(asked.string() + ": " + where.string() + " " + why);
    };
    std::vector<std::string> parts;  // the names still to walk, the next one last
    pushPath(parts, whole);
    UniqueFd at(::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    fs::path shown = "/";
    if (!at.valid()) throw refusal(shown, std::string("cannot be opened: ") + std::strerror(errno));
    if (auto why = anotherUsersFolder(at.get())) throw refusal(shown, *why);
    // At the top of each turn, at and shown stand for the same folder, and shown holds no link
    // names because links are replaced by their targets.
    for (int links = 0; !parts.empty();) {
        const std::string name = parts.back();
        parts.pop_back();
        if (name.empty() || name == ".") continue;
        const fs::path next = name == ".." ? shown.parent_path() : shown / name;
        UniqueFd fd(
            ::openat(at.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!fd.valid() && errno == ENOENT && create) {
            if (::mkdirat(at.get(), name.c_str(), 0777) != 0 && errno != EEXIST)
                throw refusal(next, std::string("cannot be made: ") + std::strerror(errno));
            fd = UniqueFd(
                ::openat(at.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        }
        if (!fd.valid()) {
            // Saved because the look at the entry below may overwrite the reason the open failed.
            const int error = errno;
            struct stat st {};
            const bool link = ::fstatat(at.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                              S_ISLNK(st.st_mode);
            if (!link) {
                if (error == ENOTDIR) throw refusal(next, "is not a folder");
                if (error == ENOENT) throw refusal(next, "is missing");
                throw refusal(next, std::string("cannot be opened: ") + std::strerror(error));
            }
            // Stricter than followsLink: here a link of some third user is refused even in a
            // closed folder of one's own.
            const uid_t self = ::geteuid();
            if (st.st_uid != self && st.st_uid != 0)
                throw refusal(next, "is a link of " + userName(st.st_uid) + ", which " +
                                        userName(self) +
                                        " does not follow: name the folder it leads to");
            if (++links > kMostLinks) throw refusal(next, "leads through too many links");
            std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1,
                               '\0');
            const ssize_t n = ::readlinkat(at.get(), name.c_str(), target.data(), target.size());
            if (n < 0) throw refusal(next, std::string("cannot be read: ") + std::strerror(errno));
            target.resize(static_cast<std::size_t>(n));
            // The target's names are walked before those still waiting. With "save" left and a
            // link to "../data", the walk goes on with "..", "data", "save". A relative target
            // starts from the folder holding the link, which is still open in at.
            pushPath(parts, target);
            if (fs::path(target).is_absolute()) {
                at = UniqueFd(::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
                shown = "/";
            }
            continue;
        }
        // Asked of the opened descriptor for every folder entered, those on the way included,
        // before the walk moves into it.
        if (auto why = anotherUsersFolder(fd.get())) throw refusal(next, *why);
        at = std::move(fd);
        shown = next;
    }
    return at;
}

// Takes over the descriptor and closes an earlier one. The folder must be spelled from the same
// start as later paths: if it is absolute, relative ones are not found to lie inside it.
void playInFolder(const fs::path& folder, UniqueFd fd) {
    anchor().fd = std::move(fd);
    anchor().path = normalFolder(folder);
}

UniqueFd openFolderPath(const fs::path& folder) {
    return openFolder(AT_FDCWD, folder);
}

}  // namespace seaward
