#include "services/file_metadata.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "services/folder_access.h"

#ifdef SEAWARD_HAVE_ACL
#include <acl/libacl.h>
#include <attr/libattr.h>
#include <sys/acl.h>
#endif

namespace seaward {

std::optional<std::string> copyMetadata(int folderFd, const std::string& name,
                                        const struct stat& old, int to) {
    const mode_t mode = old.st_mode & 0777;
    std::optional<std::string> problem;
#ifdef SEAWARD_HAVE_ACL
    const UniqueFd from(
        ::openat(folderFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (from.valid()) {
        // The default check leaves out what the permissions copy brings (the ACL) and
        // what the system says never to copy.
        if (::attr_copy_fd(name.c_str(), from.get(), name.c_str(), to, nullptr, nullptr) != 0 &&
            errno != ENOTSUP)
            problem =
                std::string("its extended attributes were not kept (") + std::strerror(errno) + ")";
        if (::perm_copy_fd(name.c_str(), from.get(), name.c_str(), to, nullptr) != 0) {
            problem = std::string("its ACL was not kept (") + std::strerror(errno) + ")";
            (void)::fchmod(to, mode);
        }
        struct stat now {};
        // The permission copy brings the set-id bits too; the data files never need them.
        if (::fstat(to, &now) == 0 && (now.st_mode & 07000) != 0)
            (void)::fchmod(to, now.st_mode & 0777);
        return problem;
    }
#else
    (void)folderFd;
    (void)name;
#endif
    // Unreadable to this user: its mode at least.
    if (::fchmod(to, mode) != 0)
        problem = std::string("its mode was not kept (") + std::strerror(errno) + ")";
    return problem;
}

}  // namespace seaward
