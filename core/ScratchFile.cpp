#include "ScratchFile.h"

#include "CaptionFormats.h"
#include "StrelError.h"
#include "media/framework/MediaError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int createAttempts = 4;

// The scratch files of this process not placed yet, by path, for removal at exit. Never destroyed,
// so that it outlives every other static object of the process.
struct LiveScratchFiles {
    std::mutex mutex;
    std::set<std::string> paths;

    static LiveScratchFiles& instance() {
        static auto* live = [] {
            auto* made = new LiveScratchFiles;
            std::atexit(&ScratchFile::removeAllOfThisProcess);
            return made;
        }();
        return *live;
    }
    void add(const std::string& path) {
        const std::lock_guard lock(mutex);
        paths.insert(path);
    }
    void remove(const std::string& path) {
        const std::lock_guard lock(mutex);
        paths.erase(path);
    }
};

[[noreturn]] void throwErrno(int error) {
    throw MediaError::fromErrno(error);
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// True when `path` (relative to `dirFd`) still names the file open as `fd`.
bool namesFile(int dirFd, const char* path, int fd) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::fstatat(dirFd, path, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           sameFile(opened, named);
}

// Makes the folder's entries durable where the folder can be synced. Some file systems refuse to sync
// a folder (EINVAL); by then the file is in place all the same, so a refusal is no failure.
void syncFolderIfPossible(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Gives `from` the new name `to`, never overwriting a file that is there.
void moveToNewName(const QByteArray& from, const QByteArray& to) {
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return;
    if (errno == EEXIST)
        throw StrelError(StrelError::destinationAppeared());
    if (errno != EINVAL && errno != ENOSYS)
        throwErrno(errno);

    // File systems without the flag: a hard link refuses an existing name just the same.
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return;
    }
    if (errno == EEXIST)
        throw StrelError(StrelError::destinationAppeared());

    // Nor hard links (exFAT, FAT, many FUSE and shared folders): reserve the name with a file of our
    // own, which only succeeds while the name is free, and rename over the reservation.
    const int fd = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST)
            throw StrelError(StrelError::destinationAppeared());
        throwErrno(errno);
    }
    struct stat reservation {};
    const bool known = ::fstat(fd, &reservation) == 0;
    ::close(fd);
    if (::rename(from.constData(), to.constData()) != 0) {
        const int error = errno;
        struct stat now {};
        if (known && ::stat(to.constData(), &now) == 0 && sameFile(now, reservation))
            ::unlink(to.constData());
        throwErrno(error);
    }
}

} // namespace

void ScratchFile::create(const QString& destination) {
    removeStale(QFileInfo(destination).absolutePath());
    for (int attempt = 1;; ++attempt) {
        m_path = pathFor(destination);
        const QByteArray native = QFile::encodeName(m_path);
        const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST && attempt < createAttempts)
                continue;
            throwErrno(errno);
        }
        // Another export's sweep may have locked and removed the new file in the instant before it was
        // locked here; then it is no longer ours and a new name is tried. A file system without locks
        // (ENOLCK, EINVAL) keeps its scratch file unlocked, and its sweeps remove nothing.
        const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if ((locked || errno != EWOULDBLOCK) && namesFile(AT_FDCWD, native.constData(), fd)) {
            m_fd = fd;
            LiveScratchFiles::instance().add(native.toStdString());
            return;
        }
        ::close(fd);
        if (attempt >= createAttempts)
            throwErrno(EAGAIN);
    }
}

ScratchFile::~ScratchFile() {
    if (m_fd < 0)
        return;
    // Placed, the name is gone; otherwise it still names this file and is removed before the lock goes.
    const QByteArray native = QFile::encodeName(m_path);
    if (namesFile(AT_FDCWD, native.constData(), m_fd))
        ::unlink(native.constData());
    LiveScratchFiles::instance().remove(native.toStdString());
    ::close(m_fd);
}

void ScratchFile::removeAllOfThisProcess() {
    LiveScratchFiles& live = LiveScratchFiles::instance();
    const std::lock_guard lock(live.mutex);
    for (const std::string& path : live.paths)
        ::unlink(path.c_str());
    live.paths.clear();
}

void ScratchFile::write(const QByteArray& data) {
    for (qsizetype written = 0; written < data.size();) {
        const ssize_t n = ::write(m_fd, data.constData() + written, std::size_t(data.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throwErrno(n < 0 ? errno : EIO);
        written += n;
    }
}

bool ScratchFile::place(const QString& destination, bool replacing) {
    if (::fsync(m_fd) != 0)
        throwErrno(errno);
    const QByteArray from = QFile::encodeName(m_path);
    const QByteArray to = QFile::encodeName(destination);
    struct stat existing {};
    const bool exists = ::stat(to.constData(), &existing) == 0;
    if (exists && !replacing)
        throw StrelError(StrelError::destinationAppeared());
    if (exists) {
        // One rename swaps the files; the replaced file's permissions carry over.
        if (::fchmod(m_fd, existing.st_mode & 07777) != 0 || ::rename(from.constData(), to.constData()) != 0)
            throwErrno(errno);
    } else {
        moveToNewName(from, to);
    }
    LiveScratchFiles::instance().remove(from.toStdString());
    syncFolderIfPossible(QFileInfo(destination).absolutePath());
    return exists;
}

QString ScratchFile::pathFor(const QString& destination) {
    const QFileInfo info(destination);
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    return info.absoluteDir().filePath(QStringLiteral(".kivara-") + uuid + QLatin1Char('.') + info.suffix());
}

bool ScratchFile::isScratchName(const QString& fileName) {
    static const QString prefix = QStringLiteral(".kivara-");
    constexpr int uuidLength = 36;
    if (!fileName.startsWith(prefix) || fileName.size() <= prefix.size() + uuidLength + 1)
        return false;
    const QString uuid = fileName.mid(prefix.size(), uuidLength);
    for (int i = 0; i < uuidLength; ++i) {
        const QChar c = uuid[i];
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        const bool digit = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                           (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
        if (hyphen ? c != QLatin1Char('-') : !digit)
            return false;
    }
    const QString extension = fileName.mid(prefix.size() + uuidLength);
    if (!extension.startsWith(QLatin1Char('.')))
        return false;
    const QString bare = extension.mid(1);
    return bare.compare(QLatin1String("mp4"), Qt::CaseInsensitive) == 0 ||
           bare.compare(QLatin1String("mov"), Qt::CaseInsensitive) == 0 ||
           captions::formatOfExtension(bare).has_value();
}

void ScratchFile::removeStale(const QString& folder) {
    removeStale(folder, &isScratchName);
}

void ScratchFile::removeStale(const QString& folder, bool (*isScratch)(const QString& fileName)) {
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(QFile::encodeName(folder).constData()),
                                                  &::closedir);
    if (!dir)
        return;
    const int dirFd = ::dirfd(dir.get());
    while (const dirent* entry = ::readdir(dir.get())) {
        if (!isScratch(QFile::decodeName(entry->d_name)))
            continue;
        // Only regular files that this user can open, and never through a link.
        const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat info {};
        // Held by its export, the lock fails; otherwise nothing writes it any more. The name must still
        // be this file when it is removed.
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            namesFile(dirFd, entry->d_name, fd))
            ::unlinkat(dirFd, entry->d_name, 0);
        ::close(fd);
    }
}
