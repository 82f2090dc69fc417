// File access on POSIX systems. Every file is checked through the descriptor
// opened, never by a name looked at before the opening: a name can be
// pointed at a named pipe in between, and reading a pipe waits for ever.
#include "file_access.hpp"
#include "temporary_name.hpp"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace kestrel::cvlegacy {

namespace {

int openWithoutWaiting(const char* path, int access)
{
    // O_NONBLOCK: opening a pipe (no writer) or a device (no carrier)
    // returns at once; O_NOCTTY: a terminal never becomes ours.
    int descriptor;
    do
        descriptor = ::open(path, access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (descriptor < 0 && errno == EINTR);
    return descriptor;
}

bool isRegular(int descriptor, struct stat& status)
{
    return ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

std::string procName(int descriptor) { return "/proc/self/fd/" + std::to_string(descriptor); }

bool writeAll(int descriptor, const std::vector<unsigned char>& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(descriptor, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Written, on the disk, closed: each can fail on its own (a full disk shows
// at write, or only at fsync or close on some file systems).
bool finish(int descriptor, const std::vector<unsigned char>& bytes)
{
    bool ok = writeAll(descriptor, bytes) && ::fsync(descriptor) == 0;
    ok = ::close(descriptor) == 0 && ok;
    return ok;
}

// The new file gets the old one's owner (where we may) and permissions.
void takeOverAttributes(int descriptor, const struct stat* old)
{
    if (!old)
        return;
    // Owner first: a change of owner clears the set-user-ID bits.
    [[maybe_unused]] const int owned = ::fchown(descriptor, old->st_uid, old->st_gid);
    ::fchmod(descriptor, old->st_mode & 07777);
}

// A symbolic link is followed to the file it names, which is replaced.
std::string targetOf(const char* path)
{
    struct stat status;
    if (::lstat(path, &status) == 0 && S_ISLNK(status.st_mode)) {
        if (char* real = ::realpath(path, nullptr)) {
            std::string resolved = real;
            std::free(real);
            return resolved;
        }
    }
    return path;
}

std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool folderRefusesNewFiles(int error) { return error == EACCES || error == EPERM; }

enum class Outcome { Done, Failed, FolderRefuses, Unsupported };

// Gives a complete unnamed file (O_TMPFILE) a temporary name beside the
// target, then moves it over the target.
Outcome nameAndMove(int descriptor, const std::string& folder, const std::string& target)
{
    std::string temporary;
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        temporary = folder + "/" + temporaryName();
        if (::linkat(AT_FDCWD, procName(descriptor).c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0
            || ::linkat(descriptor, "", AT_FDCWD, temporary.c_str(), AT_EMPTY_PATH) == 0)
            break;
        if (errno != EEXIST)
            return Outcome::Unsupported; // no /proc, and no right to link by descriptor
        temporary.clear();
    }
    if (temporary.empty())
        return Outcome::Failed;
    if (::rename(temporary.c_str(), target.c_str()) == 0)
        return Outcome::Done;
    ::unlink(temporary.c_str());
    return Outcome::Failed;
}

// The content in a file of no name in the target's folder, which nothing can
// leave behind: it vanishes with its descriptor unless it is linked.
Outcome replaceThroughUnnamedFile(const std::string& folder, const std::string& target, const struct stat* old,
                                  const std::vector<unsigned char>& bytes)
{
#ifdef O_TMPFILE
    const int descriptor = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (descriptor < 0)
        return folderRefusesNewFiles(errno)                                  ? Outcome::FolderRefuses
               : (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) ? Outcome::Unsupported
                                                                             : Outcome::Failed;
    takeOverAttributes(descriptor, old);
    // It must get its name while open; fsync is the check that the content
    // is on the disk, and closing an unnamed file flushes nothing more.
    const bool written = writeAll(descriptor, bytes) && ::fsync(descriptor) == 0;
    const Outcome outcome = written ? nameAndMove(descriptor, folder, target) : Outcome::Failed;
    ::close(descriptor);
    return outcome;
#else
    (void)folder, (void)target, (void)old, (void)bytes;
    return Outcome::Unsupported;
#endif
}

// The same through a named temporary file, removed on every failure.
Outcome replaceThroughNamedFile(const std::string& folder, const std::string& target, const struct stat* old,
                                const std::vector<unsigned char>& bytes)
{
    std::string temporary;
    int descriptor = -1;
    for (int attempt = 0; attempt < kTemporaryNameAttempts && descriptor < 0; ++attempt) {
        temporary = folder + "/" + temporaryName();
        descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (descriptor < 0 && errno != EEXIST)
            return folderRefusesNewFiles(errno) ? Outcome::FolderRefuses : Outcome::Failed;
    }
    if (descriptor < 0)
        return Outcome::Failed;
    takeOverAttributes(descriptor, old);
    if (finish(descriptor, bytes) && ::rename(temporary.c_str(), target.c_str()) == 0)
        return Outcome::Done;
    ::unlink(temporary.c_str());
    return Outcome::Failed;
}

// Where only the file is writable. Room for the new content is reserved
// first, so a full disk or a file size limit fails before anything changes.
bool rewriteInPlace(const std::string& target, const std::vector<unsigned char>& bytes)
{
    // Read access too, where allowed: posix_fallocate's fallback for file
    // systems without fallocate reads each block before it writes.
    int descriptor = openWithoutWaiting(target.c_str(), O_RDWR);
    if (descriptor < 0 && errno == EACCES)
        descriptor = openWithoutWaiting(target.c_str(), O_WRONLY);
    if (descriptor < 0)
        return false;
    struct stat status;
    if (!isRegular(descriptor, status)) {
        ::close(descriptor);
        return false;
    }
    const off_t newSize = static_cast<off_t>(bytes.size());
    if (newSize > status.st_size) {
        const int error = ::posix_fallocate(descriptor, 0, newSize);
        if (error == ENOSPC || error == EFBIG || error == EDQUOT || error == EIO) {
            [[maybe_unused]] const int restored = ::ftruncate(descriptor, status.st_size);
            ::close(descriptor);
            return false;
        }
    }
    bool ok = writeAll(descriptor, bytes) && ::ftruncate(descriptor, newSize) == 0 && ::fsync(descriptor) == 0;
    ok = ::close(descriptor) == 0 && ok;
    return ok;
}

} // namespace

ReadableFile ReadableFile::open(const char* path)
{
    ReadableFile file;
    if (!path || !*path)
        return file;
    const int descriptor = openWithoutWaiting(path, O_RDONLY);
    if (descriptor < 0)
        return file;
    struct stat status;
    if (!isRegular(descriptor, status)) {
        ::close(descriptor);
        return file;
    }
    file.path_ = path;
    file.size_ = static_cast<std::int64_t>(status.st_size);
    file.descriptor_ = descriptor;
    return file;
}

ReadableFile::ReadableFile(ReadableFile&& other) noexcept
    : path_(std::move(other.path_)), size_(other.size_), descriptor_(other.descriptor_)
{
    other.descriptor_ = -1;
}

ReadableFile& ReadableFile::operator=(ReadableFile&& other) noexcept
{
    if (this != &other) {
        if (descriptor_ >= 0)
            ::close(descriptor_);
        path_ = std::move(other.path_);
        size_ = other.size_;
        descriptor_ = other.descriptor_;
        other.descriptor_ = -1;
    }
    return *this;
}

ReadableFile::~ReadableFile()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

bool ReadableFile::isOpen() const { return descriptor_ >= 0; }

bool ReadableFile::readAll(std::vector<unsigned char>& bytes) const
{
    if (!isOpen() || size_ <= 0 || static_cast<std::uint64_t>(size_) > SIZE_MAX)
        return false;
    bytes.resize(static_cast<size_t>(size_));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pread(descriptor_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

std::vector<unsigned char> ReadableFile::readHead(std::size_t count) const
{
    std::vector<unsigned char> head(count);
    size_t done = 0;
    while (isOpen() && done < count) {
        const ssize_t n = ::pread(descriptor_, head.data() + done, count - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    head.resize(done);
    return head;
}

std::string ReadableFile::utf8NameForLibrary() const { return nameForLibrary(); }

std::string ReadableFile::nameForLibrary() const
{
    struct stat held, named;
    if (!isOpen() || ::fstat(descriptor_, &held) != 0)
        return std::string();
    const std::string proc = procName(descriptor_);
    if (::stat(proc.c_str(), &named) == 0 && sameFile(held, named))
        return proc;
    if (::stat(path_.c_str(), &named) == 0 && sameFile(held, named))
        return path_;
    return std::string();
}

FileKind kindOf(const char* path)
{
    if (!path || !*path)
        return FileKind::Missing;
    const int descriptor = openWithoutWaiting(path, O_RDONLY);
    if (descriptor < 0)
        return errno == ENOENT || errno == ENOTDIR ? FileKind::Missing : FileKind::Other;
    struct stat status;
    const bool regular = isRegular(descriptor, status);
    ::close(descriptor);
    return regular ? FileKind::Regular : FileKind::Other;
}

bool replaceFile(const char* path, const std::vector<unsigned char>& bytes)
{
    if (!path || !*path)
        return false;
    struct stat status;
    // A link that names nothing is refused: the picture would land under
    // another name than the one given (or replace the link itself).
    if (::lstat(path, &status) == 0 && S_ISLNK(status.st_mode) && ::stat(path, &status) != 0)
        return false;
    const std::string target = targetOf(path);
    const struct stat* old = nullptr;
    if (::stat(target.c_str(), &status) == 0) {
        if (!S_ISREG(status.st_mode))
            return false;
        // The rename needs only the folder's permission; replacing a file
        // the caller may not write (another user's, a read-only one) is
        // refused, as opening it to write would be.
        if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
            return false;
        old = &status;
        // A rename would leave the file's other names with the old picture.
        if (status.st_nlink > 1)
            return rewriteInPlace(target, bytes);
    } else if (errno != ENOENT) {
        return false;
    }
    const std::string folder = folderOf(target);
    Outcome outcome = replaceThroughUnnamedFile(folder, target, old, bytes);
    if (outcome == Outcome::Unsupported)
        outcome = replaceThroughNamedFile(folder, target, old, bytes);
    if (outcome == Outcome::FolderRefuses && old)
        return rewriteInPlace(target, bytes);
    return outcome == Outcome::Done;
}

bool hasRoomFor(const std::string& folder, std::uint64_t bytes)
{
    struct rlimit limit;
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0
        || (limit.rlim_cur != RLIM_INFINITY && static_cast<std::uint64_t>(limit.rlim_cur) < bytes))
        return false;
    struct statvfs disk;
    return ::statvfs(folder.c_str(), &disk) == 0 && static_cast<std::uint64_t>(disk.f_bavail) * disk.f_frsize >= bytes;
}

} // namespace kestrel::cvlegacy
