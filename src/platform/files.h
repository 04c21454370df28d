#pragma once

// Reading one of the program's own small files (the help file) from a folder others may write
// to. Whatever lies in the file's place, the call returns at once: the file is opened without
// waiting, what was opened is checked, and only a regular file within the size limit is read.
// A named pipe or a device put there, even between a check and the open, is refused, never
// waited for.
//
// Declared here and defined by each platform: POSIX open and fstat (platform/posix, for Qt and
// the recording layer), CreateFileW and GetFileType (platform/win32).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

struct FileContents {
    enum class Status {
        Read,
        Missing,     // nothing of that name
        Directory,   // a folder of that name
        NotRegular,  // a pipe, a socket, a device
        TooLarge,    // more than the limit, now or while it was read
        Unreadable,  // no permission, or reading failed
    };
    Status status = Status::Missing;
    std::string bytes;  // all of the file, when read
};

FileContents readSmallFile(const std::filesystem::path& path, std::uintmax_t maxSize);

// A regular file's size and the time of its last change as the system keeps it, or nothing
// when no regular file of that name is there. Nothing is opened: a pipe is never waited for.
struct FileStamp {
    std::uintmax_t size = 0;
    std::int64_t changed = 0;  // in the system's own units, only to compare
    // Changed in the last RecentSeconds: the system's clock for file times moves in steps (a
    // jiffy, two seconds on FAT), so a change within the same step would leave the stamp as it
    // is. Such a stamp says nothing about the next change.
    static constexpr std::int64_t RecentSeconds = 3;
    bool recent = false;
    bool operator==(const FileStamp& other) const { return size == other.size && changed == other.changed; }
};
std::optional<FileStamp> fileStamp(const std::filesystem::path& path);

// The folder of the running program as the system names it, byte for byte, whatever its name's
// encoding; empty when the system does not say. Linux reads it from /proc/self/exe (POSIX, in
// platform/posix); the Windows program asks Windows in its own backend.
std::filesystem::path programFolder();

}  // namespace platform
