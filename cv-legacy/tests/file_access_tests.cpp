// The layer's own file access, camera numbers and video names, compiled into
// this test from the library's sources: none of it needs OpenCV at run
// time, so the same tests run on Linux and, under Wine, on Windows.
#include "camera_backends.hpp"
#include "file_access.hpp"
#include "video_names.hpp"
#include "kestrel-testing/TestFiles.h"

#include <gtest/gtest.h>
#include <opencv2/videoio.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kestrel::cvlegacy {
namespace {

namespace fs = std::filesystem;

std::vector<unsigned char> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// Narrow names go through fopen, as the library's callers and OpenCV use
// them: on Windows that is the ANSI code page, as in the Win32 A calls.
void writeNarrow(const std::string& path, const std::string& content)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    std::fwrite(content.data(), 1, content.size(), file);
    std::fclose(file);
}

std::string readNarrow(const std::string& path)
{
    std::string content;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            content.append(buffer, n);
        std::fclose(file);
    }
    return content;
}

class FileAccess : public ::testing::Test
{
protected:
    std::string path(const std::string& name) const { return folder_.path() + "/" + name; }

    std::set<std::string> entries() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_.path()))
            names.insert(entry.path().filename().string());
        return names;
    }

    const kestrel::testing::TemporaryFolder folder_{"cv-legacy-file-access"};
};

TEST_F(FileAccess, ReadsARegularFileWhole)
{
    writeNarrow(path("picture.bin"), "0123456789");
    const ReadableFile file = ReadableFile::open(path("picture.bin").c_str());
    ASSERT_TRUE(file.isOpen());
    EXPECT_EQ(file.size(), 10);
    std::vector<unsigned char> all;
    ASSERT_TRUE(file.readAll(all));
    EXPECT_EQ(all, bytesOf("0123456789"));
    EXPECT_EQ(file.readHead(4), bytesOf("0123"));
    EXPECT_EQ(file.readHead(100), bytesOf("0123456789"));
    EXPECT_FALSE(file.nameForLibrary().empty());
    EXPECT_EQ(readNarrow(file.nameForLibrary()), "0123456789");
}

TEST_F(FileAccess, RefusesWhatIsNoRegularFile)
{
    writeNarrow(path("empty.bin"), "");
    fs::create_directory(path("folder"));
    for (const std::string& name : {path("missing.bin"), path("folder"), path("missing-folder/x.bin"), std::string()}) {
        EXPECT_FALSE(ReadableFile::open(name.c_str()).isOpen()) << name;
    }
    EXPECT_FALSE(ReadableFile::open(nullptr).isOpen());
    std::vector<unsigned char> bytes;
    EXPECT_FALSE(ReadableFile::open(path("empty.bin").c_str()).readAll(bytes)); // open, but nothing to read
    EXPECT_EQ(kindOf(path("missing.bin").c_str()), FileKind::Missing);
    EXPECT_EQ(kindOf(path("missing-folder/x.bin").c_str()), FileKind::Missing);
    EXPECT_EQ(kindOf(path("folder").c_str()), FileKind::Other);
    EXPECT_EQ(kindOf(path("empty.bin").c_str()), FileKind::Regular);
}

#if defined(_WIN32)
TEST_F(FileAccess, RefusesDevices)
{
    for (const char* device : {"NUL", "CON", "\\\\.\\pipe\\kestrel-none"}) {
        EXPECT_FALSE(ReadableFile::open(device).isOpen()) << device;
        EXPECT_NE(kindOf(device), FileKind::Regular) << device;
        EXPECT_FALSE(replaceFile(device, bytesOf("x"))) << device;
    }
}

// Held open, the file can be neither renamed nor replaced: every opening by
// its name reaches the file checked.
TEST_F(FileAccess, AFileHeldOpenKeepsItsName)
{
    writeNarrow(path("held.bin"), "held");
    writeNarrow(path("other.bin"), "other");
    const ReadableFile file = ReadableFile::open(path("held.bin").c_str());
    ASSERT_TRUE(file.isOpen());
    EXPECT_FALSE(MoveFileExA(path("other.bin").c_str(), path("held.bin").c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_FALSE(MoveFileExA(path("held.bin").c_str(), path("moved.bin").c_str(), 0));
    EXPECT_EQ(readNarrow(file.nameForLibrary()), "held");
}
#else
TEST_F(FileAccess, RefusesPipesAndDevicesAtOnce)
{
    ASSERT_EQ(mkfifo(path("pipe").c_str(), 0600), 0);
    for (const std::string& name : {path("pipe"), std::string("/dev/null"), std::string("/dev/tty")}) {
        EXPECT_FALSE(ReadableFile::open(name.c_str()).isOpen()) << name;
        EXPECT_EQ(kindOf(name.c_str()), FileKind::Other) << name;
    }
    EXPECT_FALSE(replaceFile(path("pipe").c_str(), bytesOf("x")));
    EXPECT_FALSE(replaceFile("/dev/null", bytesOf("x")));
    struct stat status;
    ASSERT_EQ(::stat(path("pipe").c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode)); // left as it was
}

// The name may be pointed elsewhere once the file is open; the name given
// to the library still reaches the file checked.
TEST_F(FileAccess, TheNameForTheLibraryOutlivesASwap)
{
    writeNarrow(path("checked.bin"), "checked");
    const ReadableFile file = ReadableFile::open(path("checked.bin").c_str());
    ASSERT_TRUE(file.isOpen());
    ASSERT_EQ(mkfifo(path("pipe").c_str(), 0600), 0);
    ASSERT_EQ(std::rename(path("pipe").c_str(), path("checked.bin").c_str()), 0);
    EXPECT_EQ(readNarrow(file.nameForLibrary()), "checked");
}

TEST_F(FileAccess, ReplacingKeepsThePermissionsAndFollowsLinks)
{
    writeNarrow(path("target.bin"), "old");
    ASSERT_EQ(::chmod(path("target.bin").c_str(), 0640), 0);
    ASSERT_EQ(::symlink("target.bin", path("link.bin").c_str()), 0);
    ASSERT_TRUE(replaceFile(path("link.bin").c_str(), bytesOf("new content")));
    EXPECT_EQ(readNarrow(path("target.bin")), "new content");
    EXPECT_TRUE(fs::is_symlink(path("link.bin")));
    struct stat status;
    ASSERT_EQ(::stat(path("target.bin").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(entries(), (std::set<std::string>{"link.bin", "target.bin"}));
}

// A link that names nothing is left as it is: the save would otherwise make
// a file under another name, or put a file in the link's place.
TEST_F(FileAccess, RefusesALinkThatNamesNothing)
{
    ASSERT_EQ(::symlink("missing.bin", path("dangling.bin").c_str()), 0);
    EXPECT_FALSE(replaceFile(path("dangling.bin").c_str(), bytesOf("new")));
    EXPECT_TRUE(fs::is_symlink(path("dangling.bin")));
    EXPECT_EQ(entries(), std::set<std::string>{"dangling.bin"});
}
#endif

// A file of two names is written in place: both show the new content, as
// after a plain write.
TEST_F(FileAccess, AFileOfTwoNamesIsWrittenInPlace)
{
    writeNarrow(path("first.bin"), "old content");
    fs::create_hard_link(path("first.bin"), path("second.bin"));
    ASSERT_TRUE(replaceFile(path("first.bin").c_str(), bytesOf("new")));
    EXPECT_EQ(readNarrow(path("first.bin")), "new");
    EXPECT_EQ(readNarrow(path("second.bin")), "new");
    EXPECT_EQ(entries(), (std::set<std::string>{"first.bin", "second.bin"}));
}

#if defined(_WIN32)
// The read-only attribute keeps a file from being written, and so from
// being replaced, though its folder would allow the rename.
TEST_F(FileAccess, RefusesAReadOnlyFile)
{
    writeNarrow(path("read-only.bin"), "old");
    ASSERT_TRUE(SetFileAttributesA(path("read-only.bin").c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(replaceFile(path("read-only.bin").c_str(), bytesOf("new")));
    SetFileAttributesA(path("read-only.bin").c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(readNarrow(path("read-only.bin")), "old");
    EXPECT_EQ(entries(), std::set<std::string>{"read-only.bin"});
}

// Targets whose paths come up to the ANSI calls' limit of MAX_PATH - 1
// characters save, new or replaced, though a temporary name beside them
// would pass it; nothing is left beside them.
TEST_F(FileAccess, TargetsUpToThePathLimitAreWritten)
{
    char full[4 * MAX_PATH];
    ASSERT_GT(GetFullPathNameA(path("").c_str(), sizeof full, full, nullptr), 0u);
    const std::size_t folder = std::strlen(full);
    ASSERT_LT(folder + 20, std::size_t(MAX_PATH));
    for (const std::size_t length :
         {std::size_t(MAX_PATH) - 16, std::size_t(MAX_PATH) - 6, std::size_t(MAX_PATH) - 1}) {
        SCOPED_TRACE(length);
        const std::string name = std::string(length - folder - 4, 'n') + ".bin";
        ASSERT_TRUE(replaceFile(path(name).c_str(), bytesOf("first")));
        ASSERT_TRUE(replaceFile(path(name).c_str(), bytesOf("second")));
        EXPECT_EQ(readNarrow(path(name)), "second");
        EXPECT_EQ(entries(), std::set<std::string>{name});
        fs::remove(path(name));
    }
    // A folder so deep that no temporary name fits beside a short target in
    // it (folders may have up to MAX_PATH - 12 characters): the target is
    // written under its own name.
    const std::size_t deepest = MAX_PATH - 14; // with its last backslash
    std::string deep = full;
    while (deep.size() < deepest) {
        deep += std::string(std::min<std::size_t>(20, deepest - deep.size() - 1), 'd') + "\\";
        ASSERT_TRUE(CreateDirectoryA(deep.c_str(), nullptr)) << deep;
    }
    ASSERT_EQ(deep.size(), deepest);
    const std::string shortName = deep + "a.bin";
    for (const char* content : {"first", "second"}) {
        ASSERT_TRUE(replaceFile(shortName.c_str(), bytesOf(content)));
        EXPECT_EQ(readNarrow(shortName), content);
    }
}
#endif

TEST_F(FileAccess, ReplacesWholeAndLeavesNothingElse)
{
    ASSERT_TRUE(replaceFile(path("new.bin").c_str(), bytesOf("first")));
    EXPECT_EQ(readNarrow(path("new.bin")), "first");
    ASSERT_TRUE(replaceFile(path("new.bin").c_str(), bytesOf("second, longer")));
    EXPECT_EQ(readNarrow(path("new.bin")), "second, longer");
    ASSERT_TRUE(replaceFile(path("new.bin").c_str(), bytesOf("3")));
    EXPECT_EQ(readNarrow(path("new.bin")), "3");
    EXPECT_EQ(entries(), std::set<std::string>{"new.bin"});
}

TEST_F(FileAccess, RefusesFoldersAndMissingFolders)
{
    fs::create_directory(path("folder"));
    EXPECT_FALSE(replaceFile(path("folder").c_str(), bytesOf("x")));
    EXPECT_FALSE(replaceFile(path("missing/x.bin").c_str(), bytesOf("x")));
    EXPECT_FALSE(replaceFile("", bytesOf("x")));
    EXPECT_FALSE(replaceFile(nullptr, bytesOf("x")));
    EXPECT_EQ(entries(), std::set<std::string>{"folder"});
}

// Characters of code page 1252 that UTF-8 and the C locale read otherwise:
// € Š “ ” –. The library's callers pass such names as fopen takes them.
TEST_F(FileAccess, NamesReadAsFopenReadsThem)
{
    const std::string name = path("pict\x80\x8A\x93\x94\x96.bin");
    writeNarrow(name, "narrow");
    {
        const ReadableFile file = ReadableFile::open(name.c_str());
        ASSERT_TRUE(file.isOpen());
        EXPECT_EQ(file.size(), 6);
    } // on Windows, a file held open cannot be replaced
    EXPECT_EQ(kindOf(name.c_str()), FileKind::Regular);
    ASSERT_TRUE(replaceFile(name.c_str(), bytesOf("replaced")));
    EXPECT_EQ(readNarrow(name), "replaced");
}

// The 1.x camera numbers, on both systems: back-end and device, or refusal.
TEST(CameraNumbers, MapToTheBackendsOfEachSystem)
{
    struct Case
    {
        int number;
        std::optional<CameraBackend> linux, windows;
    };
    const std::optional<CameraBackend> refused;
    const auto v4l2 = [](int device) { return std::optional<CameraBackend>(CameraBackend{cv::CAP_V4L2, device}); };
    const auto dshow = [](int device) { return std::optional<CameraBackend>(CameraBackend{cv::CAP_DSHOW, device}); };
    const Case cases[] = {
        {-1, v4l2(-1), dshow(0)},      {0, v4l2(0), dshow(0)},        {7, v4l2(7), dshow(7)},
        {99, v4l2(99), dshow(99)},     {100, refused, refused},       {200, v4l2(0), refused},
        {203, v4l2(3), refused},       {299, v4l2(99), refused},      {700, refused, dshow(0)},
        {705, refused, dshow(5)},      {1400, refused, refused},      {1401, refused, refused},
        {1700, refused, refused},      {1799, refused, refused},      {1800, refused, refused},
        {1900, refused, refused},      {2000, refused, refused},      {-2, refused, refused},
        {INT32_MIN, refused, refused}, {INT32_MAX, refused, refused},
    };
    const auto same = [](const std::optional<CameraBackend>& a, const std::optional<CameraBackend>& b) {
        return a.has_value() == b.has_value() && (!a || (a->api == b->api && a->device == b->device));
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(same(cameraBackendFor(c.number, CameraSystem::Linux), c.linux)) << c.number << " on Linux";
        EXPECT_TRUE(same(cameraBackendFor(c.number, CameraSystem::Windows), c.windows)) << c.number << " on Windows";
    }
    EXPECT_TRUE(same(cameraBackendFor(0), cameraBackendFor(0, kThisCameraSystem)));
}

TEST(VideoNames, ImagePatternsAreTheNarrowKind)
{
    struct Case
    {
        const char* name;
        bool pattern;
        const char* frame7;
    };
    const Case cases[] = {
        {"frame%d.png", true, "frame7.png"},
        {"frame%03d.png", true, "frame007.png"},
        {"f%3d.png", true, "f  7.png"},
        {"f%09u.png", true, "f000000007.png"},
        {"dir%0/f%02d.jpg", false, ""},
        {"frame%999999999d.jpg", false, ""},
        {"frame%10d.jpg", false, ""},
        {"a%d%d.png", false, ""},
        {"100%.avi", false, ""},
        {"%s.png", false, ""},
        {"frame%d.png%", false, ""},
        {"video.avi", false, ""},
        {"%%d.png", false, ""},
        {"%n", false, ""},
    };
    for (const Case& c : cases) {
        const std::optional<ImagePattern> pattern = imagePatternOf(c.name);
        ASSERT_EQ(pattern.has_value(), c.pattern) << c.name;
        if (pattern) {
            EXPECT_EQ(pattern->frameName(7), c.frame7) << c.name;
        }
    }
    EXPECT_EQ(imagePatternOf("f%02d.png")->frameName(1234), "f1234.png");
}

TEST(VideoNames, OnlySelfContainedContainers)
{
    const auto head = [](std::string bytes) {
        bytes.resize(std::max<size_t>(bytes.size(), 16), '\0');
        return bytesOf(bytes);
    };
    std::string transport(400, '\0');
    transport[0] = transport[188] = transport[376] = '\x47';
    for (const std::string& video :
         {std::string("RIFF\x10\0\0\0AVI LIST", 16),
          std::string("\0\0\0\x18"
                      "ftypisom",
                      12),
          std::string("\0\0\0\x08moov", 8), std::string("\x1A\x45\xDF\xA3"), std::string("OggS"),
          std::string("FLV\x01"), std::string("\x30\x26\xB2\x75\x8E\x66\xCF\x11"), std::string("\0\0\x01\xBA", 4),
          transport, std::string("GIF89a")})
        EXPECT_TRUE(isSelfContainedVideo(head(video))) << video.substr(0, 8);
    for (const std::string& other :
         {std::string("#EXTM3U\n#EXT-X-VERSION:3\n"), std::string("ffconcat version 1.0\nfile 0\n"),
          std::string("RIFF\x10\0\0\0WAVEfmt ", 16), std::string("v=0\no=- 0 0 IN IP4 127.0.0.1\n"),
          std::string("not a video at all"), std::string()})
        EXPECT_FALSE(isSelfContainedVideo(head(other))) << other.substr(0, 8);
}

} // namespace
} // namespace kestrel::cvlegacy
