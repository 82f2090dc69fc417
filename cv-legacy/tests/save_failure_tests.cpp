// Saves that cannot be written whole: a file size limit (ulimit -f), a full
// disk, a folder that takes no new file. Whatever the format, the file that
// was there stays byte for byte, cvSaveImage says 0, and nothing is left
// beside it. The full disk is a tiny tmpfs mounted in a mount namespace of
// this process's own (see main), where the system allows one.
#include "test_support.hpp"

#include "kestrel-testing/FileSizeLimit.h"

#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <set>

using namespace kestrel::testing;
using kestrel::testing::FileSizeLimit;

namespace {

namespace fs = std::filesystem;

bool gPrivateMounts = false; // set by main

// Every format cvSaveImage writes through OpenCV's encoders: those it
// encodes in memory and those it encodes through a temporary file.
const char* const kFormats[] = {".png", ".jpg", ".bmp", ".tif", ".hdr", ".ppm", ".pam", ".ras", ".pfm", ".webp"};

std::string label(const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param + 1); }

std::set<std::string> entriesOf(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// A failed write must not leave a stream of the encoder's open either.
size_t openDescriptors()
{
    return static_cast<size_t>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

// A picture no format packs below a few kilobytes.
IplImage* noise(int size)
{
    IplImage* picture = cvCreateImage(cvSize(size, size), IPL_DEPTH_8U, 3);
    cv::Mat pixels = matOf(picture);
    cv::randu(pixels, 0, 256);
    return picture;
}

// A folder of its own per test, with a good picture saved in it.
struct SavedPicture
{
    std::string folder, target, bytes;

    SavedPicture(const std::string& where, const char* extension)
        : folder(where), target(where + "/picture" + extension)
    {
        fs::create_directories(folder);
        const ImagePtr small(noise(8));
        EXPECT_NE(cvSaveImage(target.c_str(), small.get()), 0) << target;
        bytes = readFile(target);
    }

    std::string name() const { return fs::path(target).filename().string(); }
};

std::string folderFor(const std::string& what)
{
    return tempPath(what + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
}

class SaveOverGoodFile : public ::testing::TestWithParam<const char*>
{};

TEST_P(SaveOverGoodFile, UnderAFileSizeLimitTheOldFileStays)
{
    const SavedPicture old(folderFor("limit"), GetParam());
    const ImagePtr larger(noise(256));
    const size_t descriptors = openDescriptors();
    {
        const FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.applied());
        EXPECT_EQ(cvSaveImage(old.target.c_str(), larger.get()), 0);
    }
    EXPECT_EQ(openDescriptors(), descriptors);
    EXPECT_EQ(readFile(old.target), old.bytes);
    EXPECT_EQ(entriesOf(old.folder), std::set<std::string>{old.name()});
    // Without the limit the same save goes through.
    EXPECT_NE(cvSaveImage(old.target.c_str(), larger.get()), 0);
    EXPECT_NE(readFile(old.target), old.bytes);
    EXPECT_EQ(entriesOf(old.folder), std::set<std::string>{old.name()});
}

// A tmpfs of 160 KiB: room for the old picture and not for the new one.
TEST_P(SaveOverGoodFile, OnAFullDiskTheOldFileStays)
{
    if (!gPrivateMounts)
        GTEST_SKIP() << "no mount namespace of our own here (needs CAP_SYS_ADMIN)";
    const std::string disk = folderFor("disk");
    fs::create_directories(disk);
    ASSERT_EQ(mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=160k"), 0) << std::strerror(errno);
    {
        const SavedPicture old(disk + "/pictures", GetParam());
        // The rest of the disk filled up.
        writeFile(disk + "/filler", std::string(160 * 1024, 'x'));
        const ImagePtr larger(noise(256));
        EXPECT_EQ(cvSaveImage(old.target.c_str(), larger.get()), 0);
        EXPECT_EQ(readFile(old.target), old.bytes);
        EXPECT_EQ(entriesOf(old.folder), std::set<std::string>{old.name()});
    }
    EXPECT_EQ(umount(disk.c_str()), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, SaveOverGoodFile, ::testing::ValuesIn(kFormats), label);

// The process dies of SIGXFSZ half-way through the write: the new content
// never had a name, so the old file is all there is.
TEST(SaveKilledHalfWay, LeavesTheOldFileAndNothingElse)
{
    for (const char* extension : {".png", ".bmp", ".jpg"}) {
        const SavedPicture old(folderFor(std::string("killed") + extension), extension);
        const ImagePtr larger(noise(256));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const FileSizeLimit limit(4096, false);
            cvSaveImage(old.target.c_str(), larger.get());
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << extension;
        EXPECT_EQ(readFile(old.target), old.bytes) << extension;
        EXPECT_EQ(entriesOf(old.folder), std::set<std::string>{old.name()}) << extension;
    }
}

// Takes the permission checks back from root (CI runs as root): the
// capabilities that override them are dropped for this thread.
bool dropPermissionOverrides()
{
    if (geteuid() != 0)
        return true;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    for (int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
        data[capability / 32].effective &= ~(1u << (capability % 32));
    return syscall(SYS_capset, &header, data) == 0;
}

// Run in a child that gives up the overrides; its exit status is the
// number of failed checks, 100 when it could not give them up.
template <typename Checks>
int failuresWithoutOverrides(Checks checks)
{
    const pid_t child = fork();
    if (child == 0)
        _exit(dropPermissionOverrides() ? checks() : 100);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
}

// Where the folder takes no new file but the file is writable, the file is
// rewritten in place; a file size limit still fails before a byte changes.
TEST(SaveIntoALockedFolder, RewritesTheWritableFileInPlace)
{
    const SavedPicture old(folderFor("locked"), ".png");
    const ImagePtr larger(noise(64));
    const std::string expected = tempPath("expected.png");
    ASSERT_NE(cvSaveImage(expected.c_str(), larger.get()), 0);
    ASSERT_EQ(chmod(old.folder.c_str(), 0555), 0);
    const int failures = failuresWithoutOverrides([&] {
        int failed = 0;
        {
            const FileSizeLimit limit(4096);
            failed += cvSaveImage(old.target.c_str(), larger.get()) != 0;
        }
        failed += readFile(old.target) != old.bytes;
        failed += cvSaveImage(old.target.c_str(), larger.get()) != 1;
        failed += readFile(old.target) != readFile(expected);
        failed += cvSaveImage((old.folder + "/new.png").c_str(), larger.get()) != 0; // no room for a new file
        return failed;
    });
    chmod(old.folder.c_str(), 0755);
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(entriesOf(old.folder), std::set<std::string>{old.name()});
}

TEST(SaveIntoALockedFolder, FailsForAReadOnlyFile)
{
    const SavedPicture old(folderFor("read-only"), ".png");
    ASSERT_EQ(chmod(old.target.c_str(), 0444), 0);
    ASSERT_EQ(chmod(old.folder.c_str(), 0555), 0);
    const ImagePtr larger(noise(64));
    const int failures = failuresWithoutOverrides(
        [&] { return (cvSaveImage(old.target.c_str(), larger.get()) != 0) + (readFile(old.target) != old.bytes); });
    chmod(old.folder.c_str(), 0755);
    EXPECT_EQ(failures, 0);
}

// In a folder anyone may write, where a rename over any file is allowed:
// another user's file and one of the caller's own that is read-only stay as
// they are, and nothing is left beside them; a file the caller may write is
// replaced and keeps its permissions.
TEST(SaveOverAFileTheCallerMayNotWrite, IsRefused)
{
    const SavedPicture others(folderFor("anyone"), ".png");
    const std::string readOnly = others.folder + "/read-only.png", writable = others.folder + "/writable.png";
    fs::copy_file(others.target, readOnly);
    fs::copy_file(others.target, writable);
    ASSERT_EQ(chmod(others.folder.c_str(), 0777), 0);
    ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
    ASSERT_EQ(chmod(writable.c_str(), 0604), 0);
    // Another user's, where the tests may give a file away (as root).
    const bool givenAway = chown(others.target.c_str(), 65534, 65534) == 0;
    const ImagePtr larger(noise(64));
    const int failures = failuresWithoutOverrides([&] {
        int failed = 0;
        for (const std::string& refused : givenAway ? std::vector{others.target, readOnly} : std::vector{readOnly}) {
            failed += cvSaveImage(refused.c_str(), larger.get()) != 0;
            failed += readFile(refused) != others.bytes;
        }
        failed += cvSaveImage(writable.c_str(), larger.get()) != 1;
        struct stat status;
        failed += stat(writable.c_str(), &status) != 0 || (status.st_mode & 07777) != 0604;
        return failed;
    });
    chmod(others.folder.c_str(), 0755);
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(entriesOf(others.folder), (std::set<std::string>{others.name(), "read-only.png", "writable.png"}));
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // A mount namespace of our own, its mounts private, so the tmpfs of the
    // full-disk tests is seen by no other process.
    gPrivateMounts = unshare(CLONE_NEWNS) == 0 && mount("none", "/", "none", MS_REC | MS_PRIVATE, nullptr) == 0;
    return RUN_ALL_TESTS();
}
