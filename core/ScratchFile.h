#pragma once

#include <QString>

// The hidden file an export renders into before anything at the destination is touched:
// ".kivara-" + UUID + "." + the destination's extension as written, in the destination's folder. The
// caption files saved with a video are written the same way.
//
// It holds an advisory lock (flock) from its creation until it is placed or removed, so that a
// scratch file left behind by a process that died (a kill, a power cut) can be told from one that
// another export is still writing: making a new one first removes the folder's scratch files that no
// process holds. A process that ends through exit() while a scratch file lives (the display going
// away ends a window's process so) removes it on its way out.
//
// create() and place() block on the file system: call them off the GUI thread, from one thread at a
// time. Making and destroying the object is quick and may happen on any thread.
class ScratchFile {
public:
    ScratchFile() = default;
    // Removes the file, if one was created and not placed, then releases the lock.
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    // Removes the stale scratch files in `destination`'s folder, then creates and locks an empty new
    // one. Throws MediaError with the system's message. Call once.
    void create(const QString& destination);

    const QString& path() const { return m_path; }

    // Writes all of `data` at the file's end. Throws MediaError with the system's message.
    void write(const QByteArray& data);

    // Moves the file to `destination`, durably: its data reaches the disk before the name changes.
    // Never overwrites a file unless `replacing`, in which case the replaced file's permissions carry
    // over. Returns whether a file was replaced. Throws StrelError when a file appeared at the
    // destination and `replacing` is false, and MediaError with the system's message when the move
    // fails; the destination is then as it was.
    bool place(const QString& destination, bool replacing);

    // A fresh scratch name for a destination.
    static QString pathFor(const QString& destination);
    // True for names made by pathFor for a movie or a caption file, whatever the UUID: only such files
    // are ever removed as stale.
    static bool isScratchName(const QString& fileName);
    // Removes the scratch files in `folder` that no process holds. Anything that cannot be read,
    // locked or removed is left alone.
    static void removeStale(const QString& folder);
    // The same for files named as `isScratch` tells, locked by their writer as these are.
    static void removeStale(const QString& folder, bool (*isScratch)(const QString& fileName));

    // Removes every scratch file of this process that is not placed yet, for a process that is about
    // to end without unwinding (a fatal error). Safe to call at any time from any thread; the exports
    // that wrote them then fail.
    static void removeAllOfThisProcess();

private:
    QString m_path;
    int m_fd = -1;
    bool m_placed = false;
};
