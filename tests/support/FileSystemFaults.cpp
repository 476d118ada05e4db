/*
 * Simulates file-system faults by defining renameat2, link, rename, fsync and mkdir under the C
 * library's own names, so these versions are called first. Each one checks a bit of the shared
 * atomic fault set, then either fails with a chosen errno or forwards to the next definition that
 * dlsym finds. The set is filled from KIVARA_FS_FAULTS when the object loads, and it is replaced
 * on each call to kivaraSetFileSystemFaults.
 */
#include "FileSystemFaults.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Each fault is a single bit, so several faults can be active at once in one unsigned set.
enum Fault : unsigned {
    NoRenameNoReplace = 1,
    NoHardLinks = 2,
    NoFolderFsync = 4,
    RenameFails = 8,
    HiddenFolderTaken = 16,
};

std::atomic<unsigned> faults{0};

// Splits on commas and ORs in each known name, ignoring unknown and empty ones. For example,
// "no-hard-links,,rename-fails" gives 2 | 8 = 10, and null gives no faults.
unsigned parse(const char* names) {
    unsigned result = 0;
    std::string_view rest = names ? names : "";
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        const std::string_view name = rest.substr(0, comma);
        if (name == "no-rename-noreplace")
            result |= NoRenameNoReplace;
        else if (name == "no-hard-links")
            result |= NoHardLinks;
        else if (name == "no-folder-fsync")
            result |= NoFolderFsync;
        else if (name == "rename-fails")
            result |= RenameFails;
        else if (name == "hidden-folder-taken")
            result |= HiddenFolderTaken;
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    return result;
}

bool active(Fault fault) {
    return (faults.load() & fault) != 0;
}

template <typename Fn>
Fn real(const char* name) {
    // RTLD_NEXT skips this object and finds the following definition, normally the C library's.
    return reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, name));
}

// Runs while the object loads, before main, so a preloaded copy has its faults before the first
// file call.
[[gnu::constructor]] void readEnvironment() {
    faults.store(parse(std::getenv("KIVARA_FS_FAULTS")));
}

} // namespace

extern "C" void kivaraSetFileSystemFaults(const char* names) {
    faults.store(parse(names));
}

extern "C" int renameat2(int oldDir, const char* oldPath, int newDir, const char* newPath,
                         unsigned flags) noexcept {
    // Only renames with the no-replace flag are refused; all others reach the real call.
    if ((flags & RENAME_NOREPLACE) && active(NoRenameNoReplace)) {
        errno = EINVAL;
        return -1;
    }
    // Looked up on first use and cached for later calls.
    static const auto next = real<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    return next(oldDir, oldPath, newDir, newPath, flags);
}

extern "C" int link(const char* from, const char* to) noexcept {
    if (active(NoHardLinks)) {
        errno = EPERM;
        return -1;
    }
    static const auto next = real<int (*)(const char*, const char*)>("link");
    return next(from, to);
}

extern "C" int rename(const char* from, const char* to) noexcept {
    if (active(RenameFails)) {
        errno = EIO;
        return -1;
    }
    static const auto next = real<int (*)(const char*, const char*)>("rename");
    return next(from, to);
}

extern "C" int fsync(int fd) {
    struct stat info {};
    // Regular files still sync; only descriptors that fstat reports as folders fail.
    if (active(NoFolderFsync) && ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        errno = EINVAL;
        return -1;
    }
    static const auto next = real<int (*)(int)>("fsync");
    return next(fd);
}

extern "C" int mkdir(const char* path, mode_t mode) noexcept {
    static const auto next = real<int (*)(const char*, mode_t)>("mkdir");
    const char* slash = std::strrchr(path, '/');
    // Only the last path component is checked, so ".kivara-x/y" does not match.
    const std::string_view name = slash != nullptr ? slash + 1 : path;
    if (active(HiddenFolderTaken) && name.substr(0, 8) == ".kivara-") {
        // The folder is really created, and the result is ignored, so the caller finds it existing
        // after EEXIST.
        next(path, 0700);
        errno = EEXIST;
        return -1;
    }
    return next(path, mode);
}
