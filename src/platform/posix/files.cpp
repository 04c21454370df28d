#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#ifdef _WIN32
#include <io.h>
#endif

// The C runtime of the Windows cross build has open() and fstat() but none of these flags;
// there it serves only the recording layer's tests, where no pipe is swapped in.
#ifndef O_NONBLOCK
#define O_NONBLOCK 0
#endif
#ifndef O_NOCTTY
#define O_NOCTTY 0
#endif
#ifndef O_CLOEXEC
#define O_CLOEXEC 0
#endif
#ifndef O_BINARY
#define O_BINARY 0
#endif

namespace platform {

namespace {

using Status = FileContents::Status;

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

#ifdef _WIN32
int openPath(const std::filesystem::path& path, int flags) { return ::_wopen(path.c_str(), flags); }
bool isDirectory(const std::filesystem::path& path) {
    struct _stat info {};
    return ::_wstat(path.c_str(), &info) == 0 && (info.st_mode & _S_IFMT) == _S_IFDIR;
}
#else
int openPath(const std::filesystem::path& path, int flags) { return ::open(path.c_str(), flags); }
bool isDirectory(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
#endif

// Why the open failed, in the reader's terms. Some systems refuse to open a folder at all; the
// path is looked at only to name the refusal, nothing is opened by it.
Status openFailure(const std::filesystem::path& path, int error) {
    if (error == ENOENT || error == ENOTDIR) return Status::Missing;
    return isDirectory(path) ? Status::Directory : Status::Unreadable;
}

}  // namespace

FileContents readSmallFile(const std::filesystem::path& path, std::uintmax_t maxSize) {
    // O_NONBLOCK: opening a named pipe for reading would otherwise wait for a writer for ever.
    // Symbolic links are followed (an installed file may be one): what counts is what the
    // descriptor turns out to be.
    Descriptor fd(openPath(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_BINARY));
    if (fd.get() < 0) return {openFailure(path, errno), {}};
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return {Status::Unreadable, {}};
    if (S_ISDIR(info.st_mode)) return {Status::Directory, {}};
    if (!S_ISREG(info.st_mode)) return {Status::NotRegular, {}};
    if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > maxSize) return {Status::TooLarge, {}};

    // Up to one byte past the limit, which tells a file that grew since fstat, without filling
    // a buffer of the whole limit for a small file.
    FileContents result{Status::Read, {}};
    result.bytes.reserve(static_cast<size_t>(info.st_size) + 1);
    char piece[64 * 1024];
    while (result.bytes.size() <= maxSize) {
        const auto got = ::read(fd.get(), piece, sizeof piece);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            return {Status::Unreadable, {}};
        }
        result.bytes.append(piece, static_cast<size_t>(got));
    }
    if (result.bytes.size() > maxSize) return {Status::TooLarge, {}};
    return result;
}

std::optional<FileStamp> fileStamp(const std::filesystem::path& path) {
#ifdef _WIN32
    struct _stat info {};
    if (::_wstat(path.c_str(), &info) != 0 || (info.st_mode & _S_IFMT) != _S_IFREG) return std::nullopt;
    const std::int64_t changed = info.st_mtime;
    return FileStamp{static_cast<std::uintmax_t>(info.st_size), changed,
                     std::int64_t{std::time(nullptr)} - changed < FileStamp::RecentSeconds};
#else
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return FileStamp{static_cast<std::uintmax_t>(info.st_size),
                     std::int64_t{info.st_mtim.tv_sec} * 1'000'000'000 + info.st_mtim.tv_nsec,
                     std::int64_t{now.tv_sec} - std::int64_t{info.st_mtim.tv_sec} < FileStamp::RecentSeconds};
#endif
}

std::filesystem::path programFolder() {
#ifdef __linux__
    std::string target(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", target.data(), target.size());
        if (length <= 0) return {};
        if (static_cast<size_t>(length) < target.size()) {
            target.resize(static_cast<size_t>(length));
            break;
        }
        target.resize(target.size() * 2);
    }
    const std::filesystem::path program(target);
    return program.is_absolute() ? program.parent_path() : std::filesystem::path();
#else
    return {};
#endif
}

}  // namespace platform
