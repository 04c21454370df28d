#include "platform/files.h"

#include <windows.h>

namespace platform {

namespace {

using Status = FileContents::Status;

class Handle {
public:
    explicit Handle(HANDLE h) : h_(h) {}
    ~Handle() {
        if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return h_; }

private:
    HANDLE h_;
};

}  // namespace

FileContents readSmallFile(const std::filesystem::path& path, std::uintmax_t maxSize) {
    // Backup semantics let a folder open, so that it is told apart from a file that cannot be
    // read. A named pipe opens at once or fails (busy), and SECURITY_IDENTIFICATION keeps
    // whoever serves it from acting as this user.
    Handle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION,
                            nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        const bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
                             error == ERROR_INVALID_NAME || error == ERROR_BAD_NETPATH;
        return {missing ? Status::Missing : Status::Unreadable, {}};
    }
    if (GetFileType(file.get()) != FILE_TYPE_DISK) return {Status::NotRegular, {}};
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file.get(), &info)) return {Status::Unreadable, {}};
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return {Status::Directory, {}};
    const std::uint64_t size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
    if (size > maxSize) return {Status::TooLarge, {}};

    // Up to one byte past the limit, which tells a file that grew since it was measured.
    FileContents result{Status::Read, {}};
    result.bytes.reserve(static_cast<size_t>(size) + 1);
    char piece[64 * 1024];
    while (result.bytes.size() <= maxSize) {
        DWORD got = 0;
        if (!ReadFile(file.get(), piece, sizeof piece, &got, nullptr)) return {Status::Unreadable, {}};
        if (got == 0) break;
        result.bytes.append(piece, got);
    }
    if (result.bytes.size() > maxSize) return {Status::TooLarge, {}};
    return result;
}

std::optional<FileStamp> fileStamp(const std::filesystem::path& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    if (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) return std::nullopt;
    const auto ticks = [](const FILETIME& t) {
        return static_cast<std::int64_t>((std::uint64_t{t.dwHighDateTime} << 32) | t.dwLowDateTime);
    };
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    constexpr std::int64_t recentTicks = FileStamp::RecentSeconds * 10'000'000;  // of 100 ns
    const std::int64_t changed = ticks(data.ftLastWriteTime);
    return FileStamp{(std::uintmax_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow, changed,
                     ticks(now) - changed < recentTicks};
}

}  // namespace platform
