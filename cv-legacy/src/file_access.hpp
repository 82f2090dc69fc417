// Reading and replacing files named by callers, who may name anything: a
// named pipe, a device, a folder, a file that is swapped for a pipe while we
// look at it, a disk that is full. One interface, two implementations:
// file_access_posix.cpp (open with O_NONBLOCK, then fstat the descriptor) and
// file_access_win32.cpp (the ANSI Win32 calls, which read a narrow name the
// way fopen does there; std::filesystem reads it differently under mingw).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kestrel::cvlegacy {

// A regular file held open for reading. Opening never waits: a named pipe, a
// device, a socket or a folder is refused, and what is checked is the object
// opened, not a name that could be pointed elsewhere in between.
class ReadableFile
{
public:
    // A closed file for a null or empty path, a missing or unreadable file,
    // and anything but a regular file.
    static ReadableFile open(const char* path);

    ReadableFile() = default;
    ReadableFile(ReadableFile&& other) noexcept;
    ReadableFile& operator=(ReadableFile&& other) noexcept;
    ReadableFile(const ReadableFile&) = delete;
    ReadableFile& operator=(const ReadableFile&) = delete;
    ~ReadableFile();

    bool isOpen() const;
    // The size when it was opened.
    std::int64_t size() const { return size_; }

    // The whole file from its start: false for an empty file, a read error,
    // or a file that is no longer as long as it was.
    bool readAll(std::vector<unsigned char>& bytes) const;
    // Up to `count` bytes from its start (fewer for a shorter file).
    std::vector<unsigned char> readHead(std::size_t count) const;

    // A name under which a library that opens files by name (OpenCV's
    // decoders and video readers) reaches this very file while it stays
    // open. POSIX: /proc/self/fd/N, which opens the file held, whatever the
    // path names by then; without /proc, the path itself, checked to still
    // name the same file (a swap after that check is not seen). Windows: the
    // path; the file is held without delete sharing, so it can be neither
    // renamed nor replaced while it is open.
    std::string nameForLibrary() const;
    // The same for a library that reads every name as UTF-8 (FFmpeg): on
    // Windows, nameForLibrary converted from the ANSI code page, which FFmpeg
    // would refuse or read as another name; on POSIX, nameForLibrary itself.
    std::string utf8NameForLibrary() const;

private:
    std::string path_;
    std::int64_t size_ = 0;
#if defined(_WIN32)
    void* handle_ = nullptr;
#else
    int descriptor_ = -1;
#endif
};

// What a path names, found by opening it without waiting (as ReadableFile
// does) and looking at what was opened. Missing: nothing there (or a folder
// on the way is missing); Other: a folder, a pipe, a device, or a file that
// cannot be read.
enum class FileKind { Missing, Regular, Other };
FileKind kindOf(const char* path);

// Puts `bytes` into the file at `path` so that what was there stays whole
// until the new content is complete: written to a temporary file in the same
// folder, flushed to the disk and closed (each step checked), then renamed
// over the target, which keeps its permission bits. A symbolic link is
// followed, and the file it names is replaced; one that names nothing is
// refused. A file the caller may not write (another user's, a read-only one)
// is refused, though its folder would allow the rename. It is rewritten in
// place, after room for the new content has been reserved, where the folder
// cannot take a new file but the file itself is writable, where the file
// has other hard links (which then show the new content too, as they would
// after a plain write), and on Windows where the temporary file's path would
// pass the system's length limit (a new file is then written under its own
// name, and removed again on failure): a full disk is then noticed before a
// byte changes, but a write error half-way (a failing disk) leaves the file
// damaged. A path that names anything but a regular file (a folder, a pipe,
// a device) is refused. False when the bytes are not all in place; no
// temporary file is left behind then (POSIX: the temporary file has no name
// until it is complete, where the file system allows; otherwise it is
// removed on every failure the process survives).
bool replaceFile(const char* path, const std::vector<unsigned char>& bytes);

// Whether a file of `bytes` could be written into `folder` now: the free
// space there a process without privileges may use and, on POSIX, the
// process's file size limit. A snapshot: a disk that fills up meanwhile is
// not foreseen. False when the folder cannot be asked.
bool hasRoomFor(const std::string& folder, std::uint64_t bytes);

} // namespace kestrel::cvlegacy
