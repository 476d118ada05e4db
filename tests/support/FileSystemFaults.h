#pragma once

// Faults of file systems that a test machine cannot mount, simulated at the C library's calls by
// FileSystemFaults.cpp, which a test program links or a tool preloads (LD_PRELOAD). Names, comma
// separated:
//   no-rename-noreplace  renameat2 with RENAME_NOREPLACE fails with EINVAL, as on exFAT and FUSE
//   no-hard-links        link fails with EPERM, as on exFAT and FAT
//   no-folder-fsync      fsync of a folder fails with EINVAL, as on some network and FUSE folders
//   rename-fails         rename fails with EIO
//   hidden-folder-taken  mkdir of a folder whose name starts with ".kivara-" finds the name taken,
//                        as if another program had just made that folder: it exists, and the
//                        call fails with EEXIST
// A preloaded copy reads KIVARA_FS_FAULTS once at start; a test program sets them here. Not
// thread-safe against calls in progress: set them while nothing else touches files.
extern "C" void kivaraSetFileSystemFaults(const char* names);

// Sets faults for one scope.
class FileSystemFaults {
public:
    explicit FileSystemFaults(const char* names) { kivaraSetFileSystemFaults(names); }
    ~FileSystemFaults() { kivaraSetFileSystemFaults(""); }
    FileSystemFaults(const FileSystemFaults&) = delete;
    FileSystemFaults& operator=(const FileSystemFaults&) = delete;
};
