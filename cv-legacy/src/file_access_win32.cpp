// File access on Windows, through the ANSI Win32 calls: they read a narrow
// name in the process's code page exactly as fopen does (OpenCV opens files
// with fopen), where std::filesystem under mingw reads it otherwise and
// misses files named with characters such as € or “ in code page 1252.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "file_access.hpp"
#include "temporary_name.hpp"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace kestrel::cvlegacy {

namespace {

HANDLE handleOf(void* handle) { return static_cast<HANDLE>(handle); }

bool isOpenHandle(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }

// A file on a disk, not a folder, a device (CON, NUL, COM1: reading the
// console waits for a key) or a pipe.
bool isDiskFile(HANDLE handle, std::int64_t* size)
{
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info)
        || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    if (size)
        *size = (static_cast<std::int64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    return true;
}

// No delete sharing: while it is held, the file can be neither renamed nor
// replaced, so every later opening by its name reaches it.
HANDLE openForReading(const char* path)
{
    return CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Reads at an offset without moving a shared file position.
bool readAt(HANDLE handle, std::int64_t offset, unsigned char* buffer, DWORD count, DWORD* read)
{
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFF);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return ReadFile(handle, buffer, count, read, &at) != 0;
}

DWORD chunkOf(size_t remaining) { return static_cast<DWORD>(std::min<size_t>(remaining, 1u << 30)); }

bool writeAll(HANDLE handle, const std::vector<unsigned char>& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD written = 0;
        if (!WriteFile(handle, bytes.data() + done, chunkOf(bytes.size() - done), &written, nullptr) || written == 0)
            return false;
        done += written;
    }
    return true;
}

bool seekTo(HANDLE handle, std::int64_t position)
{
    LARGE_INTEGER at;
    at.QuadPart = position;
    return SetFilePointerEx(handle, at, nullptr, FILE_BEGIN) != 0;
}

bool setLength(HANDLE handle, std::int64_t length) { return seekTo(handle, length) && SetEndOfFile(handle) != 0; }

// What a path names now. A reparse point (a symbolic link) is followed to
// the file it names, which is replaced. A file with other hard links is
// Linked: a rename would leave those with the old content.
enum class Existing { Nothing, File, Linked, Other };

Existing inspect(const char* path, std::string& target)
{
    target = path;
    const HANDLE handle = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (!isOpenHandle(handle)) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND ? Existing::Nothing : Existing::Other;
    }
    const bool file = isDiskFile(handle, nullptr);
    const DWORD attributes = GetFileAttributesA(path);
    if (file && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        char final[MAX_PATH * 4];
        const DWORD length = GetFinalPathNameByHandleA(handle, final, sizeof final, FILE_NAME_NORMALIZED);
        if (length > 0 && length < sizeof final)
            target.assign(final, length);
    }
    BY_HANDLE_FILE_INFORMATION information;
    const bool linked = file && GetFileInformationByHandle(handle, &information) && information.nNumberOfLinks > 1;
    CloseHandle(handle);
    return !file ? Existing::Other : linked ? Existing::Linked : Existing::File;
}

// Whether the caller may write the file itself (not only replace it in its
// folder): a read-only one, or one its permissions keep from the caller, is
// refused as an open for writing would be. The attribute is looked at
// first: an open for writing ignores it where the system's own permissions
// allow (Wine run by root).
bool mayWrite(const std::string& target)
{
    const DWORD attributes = GetFileAttributesA(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return false;
    const HANDLE handle =
        CreateFileA(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (!isOpenHandle(handle))
        return GetLastError() != ERROR_ACCESS_DENIED;
    CloseHandle(handle);
    return true;
}

// Whether a temporary file's path in the folder stays within what the ANSI
// calls take: fewer than MAX_PATH characters, once made absolute.
bool fitsBeside(const std::string& folderPrefix)
{
    char full[4 * MAX_PATH];
    const DWORD length = GetFullPathNameA((folderPrefix + temporaryName()).c_str(), sizeof full, full, nullptr);
    return length > 0 && length < MAX_PATH;
}

// A new file written under its own name; removed again when that fails.
bool writeNewFile(const std::string& target, const std::vector<unsigned char>& bytes)
{
    const HANDLE handle =
        CreateFileA(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (!isOpenHandle(handle))
        return false;
    bool ok = writeAll(handle, bytes) && FlushFileBuffers(handle);
    ok = CloseHandle(handle) && ok;
    if (!ok)
        DeleteFileA(target.c_str());
    return ok;
}

std::string folderPrefixOf(const std::string& path)
{
    const size_t slash = path.find_last_of("\\/");
    if (slash != std::string::npos)
        return path.substr(0, slash + 1);
    if (path.size() >= 2 && path[1] == ':')
        return path.substr(0, 2); // "C:name": the drive's current folder
    return std::string();
}

// Where only the file is writable. Room for the new content is reserved
// first, so a full disk fails before anything changes.
bool rewriteInPlace(const std::string& target, const std::vector<unsigned char>& bytes)
{
    const HANDLE handle = CreateFileA(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (!isOpenHandle(handle))
        return false;
    std::int64_t oldSize = 0;
    const std::int64_t newSize = static_cast<std::int64_t>(bytes.size());
    bool ok = isDiskFile(handle, &oldSize);
    if (ok && newSize > oldSize && !setLength(handle, newSize)) {
        setLength(handle, oldSize);
        ok = false;
    }
    ok = ok && seekTo(handle, 0) && writeAll(handle, bytes) && setLength(handle, newSize) && FlushFileBuffers(handle);
    ok = CloseHandle(handle) && ok;
    return ok;
}

} // namespace

ReadableFile ReadableFile::open(const char* path)
{
    ReadableFile file;
    if (!path || !*path)
        return file;
    const HANDLE handle = openForReading(path);
    if (!isOpenHandle(handle))
        return file;
    std::int64_t size = 0;
    if (!isDiskFile(handle, &size)) {
        CloseHandle(handle);
        return file;
    }
    file.path_ = path;
    file.size_ = size;
    file.handle_ = handle;
    return file;
}

ReadableFile::ReadableFile(ReadableFile&& other) noexcept
    : path_(std::move(other.path_)), size_(other.size_), handle_(other.handle_)
{
    other.handle_ = nullptr;
}

ReadableFile& ReadableFile::operator=(ReadableFile&& other) noexcept
{
    if (this != &other) {
        if (handle_)
            CloseHandle(handleOf(handle_));
        path_ = std::move(other.path_);
        size_ = other.size_;
        handle_ = other.handle_;
        other.handle_ = nullptr;
    }
    return *this;
}

ReadableFile::~ReadableFile()
{
    if (handle_)
        CloseHandle(handleOf(handle_));
}

bool ReadableFile::isOpen() const { return handle_ != nullptr; }

bool ReadableFile::readAll(std::vector<unsigned char>& bytes) const
{
    if (!isOpen() || size_ <= 0 || static_cast<std::uint64_t>(size_) > SIZE_MAX)
        return false;
    bytes.resize(static_cast<size_t>(size_));
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD read = 0;
        if (!readAt(handleOf(handle_), static_cast<std::int64_t>(done), bytes.data() + done,
                    chunkOf(bytes.size() - done), &read)
            || read == 0)
            return false;
        done += read;
    }
    return true;
}

std::vector<unsigned char> ReadableFile::readHead(std::size_t count) const
{
    std::vector<unsigned char> head(count);
    size_t done = 0;
    while (isOpen() && done < count) {
        DWORD read = 0;
        if (!readAt(handleOf(handle_), static_cast<std::int64_t>(done), head.data() + done, chunkOf(count - done),
                    &read)
            || read == 0)
            break;
        done += read;
    }
    head.resize(done);
    return head;
}

std::string ReadableFile::nameForLibrary() const { return isOpen() ? path_ : std::string(); }

std::string ReadableFile::utf8NameForLibrary() const
{
    const std::string name = nameForLibrary();
    const int wideLength = MultiByteToWideChar(CP_ACP, 0, name.data(), static_cast<int>(name.size()), nullptr, 0);
    if (wideLength <= 0)
        return std::string();
    std::wstring wide(static_cast<size_t>(wideLength), L'\0');
    MultiByteToWideChar(CP_ACP, 0, name.data(), static_cast<int>(name.size()), wide.data(), wideLength);
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return std::string();
    std::string utf8(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

FileKind kindOf(const char* path)
{
    if (!path || !*path)
        return FileKind::Missing;
    const HANDLE handle = openForReading(path);
    if (!isOpenHandle(handle)) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? FileKind::Missing : FileKind::Other;
    }
    const bool file = isDiskFile(handle, nullptr);
    CloseHandle(handle);
    return file ? FileKind::Regular : FileKind::Other;
}

bool replaceFile(const char* path, const std::vector<unsigned char>& bytes)
{
    if (!path || !*path)
        return false;
    std::string target;
    const Existing existing = inspect(path, target);
    if (existing == Existing::Other || (existing != Existing::Nothing && !mayWrite(target)))
        return false;
    if (existing == Existing::Linked)
        return rewriteInPlace(target, bytes);
    const std::string prefix = folderPrefixOf(target);
    if (!fitsBeside(prefix))
        return existing == Existing::File ? rewriteInPlace(target, bytes) : writeNewFile(target, bytes);
    std::string temporary;
    HANDLE handle = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < kTemporaryNameAttempts && !isOpenHandle(handle); ++attempt) {
        temporary = prefix + temporaryName();
        handle = CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        const DWORD error = isOpenHandle(handle) ? ERROR_SUCCESS : GetLastError();
        if (error == ERROR_ACCESS_DENIED && existing == Existing::File)
            return rewriteInPlace(target, bytes);
        if (error != ERROR_SUCCESS && error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            return false;
    }
    if (!isOpenHandle(handle))
        return false;
    bool ok = writeAll(handle, bytes) && FlushFileBuffers(handle);
    ok = CloseHandle(handle) && ok;
    if (ok && MoveFileExA(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    DeleteFileA(temporary.c_str());
    return false;
}

bool hasRoomFor(const std::string& folder, std::uint64_t bytes)
{
    ULARGE_INTEGER available;
    return GetDiskFreeSpaceExA(folder.c_str(), &available, nullptr, nullptr) && available.QuadPart >= bytes;
}

} // namespace kestrel::cvlegacy
