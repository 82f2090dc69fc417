// Symbol binding: users of kestrel::opencv get OUR cvCreateFileCapture,
// cvQueryFrame, cvRedirectError, cvError, ... and not the stubs
// libopencv_videoio and libopencv_core still export.
#include "test_support.hpp"

#include <dlfcn.h>

#include "loaded_library.hpp"

#include <algorithm>
#include <set>

using namespace kestrel::testing;

namespace {

// Compared whole with what objectDefining returns, but only as a prefix in indexOf.
const char* const kOurLibrary = "libcv-legacy.so";

// Every function the library defines; exactly these are exported.
const std::set<std::string> kOurFunctions = {
    "cvLoadImage",
    "cvSaveImage",
    "cvConvertImage",
    "cvCreateCameraCapture",
    "cvCreateFileCapture",
    "cvCreateFileCaptureWithPreference",
    "cvQueryFrame",
    "cvGrabFrame",
    "cvRetrieveFrame",
    "cvGetCaptureProperty",
    "cvSetCaptureProperty",
    "cvGetCaptureDomain",
    "cvReleaseCapture",
    "cvLoad",
    "cvLoadRefusal",
    "cvReleaseHaarClassifierCascade",
    "cvHaarDetectObjects",
    "cvRedirectError",
    "cvError",
    "cvReportError",
    "cvGetErrStatus",
    "cvSetErrStatus",
};

// Index of the first entry starting with prefix, or npos.
size_t indexOf(const std::vector<std::string>& list, const std::string& prefix)
{
    // Searching backwards from position 0 can match only at the start, so this is a plain prefix
    // test.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].rfind(prefix, 0) == 0)
            return i;
    // npos is the largest size_t, so a missing entry would compare as later than every real one;
    // the tests that compare positions mostly assert presence first.
    return std::string::npos;
}

size_t firstOpenCv(const std::vector<std::string>& needed) { return indexOf(needed, "libopencv_"); }

// Asks the dynamic linker which loaded object holds cvLoadImage, so the tests inspect the copy
// this process really runs with and not one found by a configured path.
std::string ourLibraryPath()
{
    Dl_info info{};
    EXPECT_NE(dladdr(reinterpret_cast<void*>(&cvLoadImage), &info), 0);
    return info.dli_fname ? info.dli_fname : "";
}

using Plugin = kestrel::testing::LoadedLibrary;

using WriteVideo = int (*)(const char*, int);
using CountFrames = int (*)(const char*, int*, int*, double*);
using Bound = const void* (*)(const char*);

// The dynamic linker searches direct dependencies in their DT_NEEDED order, and the first
// definition of a name wins. This order is what the other tests of this executable's binding rest
// on.
TEST(Binding, ThisExecutableNeedsUsBeforeOpenCv)
{
    const std::vector<std::string> needed = neededLibraries("/proc/self/exe");
    const size_t ours = indexOf(needed, kOurLibrary);
    ASSERT_NE(ours, std::string::npos);
    ASSERT_NE(firstOpenCv(needed), std::string::npos);
    EXPECT_LT(ours, firstOpenCv(needed));
}

TEST(Binding, DirectCallsReachOurDefinitions)
{
    // RTLD_DEFAULT looks a name up in the global scope and returns the first definition, so a stub
    // listed ahead of ours would show here as another object.
    for (const std::string& name : kOurFunctions) {
        void* sym = dlsym(RTLD_DEFAULT, name.c_str());
        ASSERT_NE(sym, nullptr) << name;
        EXPECT_EQ(objectDefining(sym), kOurLibrary) << name;
    }
    // These addresses come from references in this executable itself, not from a lookup by name.
    // cvCreateImage is the counter-check: it is not one of ours and must still come from OpenCV's
    // core.
    EXPECT_EQ(objectDefining(reinterpret_cast<void*>(&cvQueryFrame)), kOurLibrary);
    EXPECT_EQ(objectDefining(reinterpret_cast<void*>(&cvCreateFileCapture)), kOurLibrary);
    EXPECT_EQ(objectDefining(reinterpret_cast<void*>(&cvCreateImage)), "libopencv_core.so.406");

    // And they work: the stub would return null.
    const std::string video = tempPath("direct.avi");
    ASSERT_TRUE(writeTestVideo(video, 5));
    CvCapture* cap = cvCreateFileCapture(video.c_str());
    ASSERT_NE(cap, nullptr);
    int frames = 0;
    while (cvQueryFrame(cap))
        ++frames;
    EXPECT_EQ(frames, 5);
    cvReleaseCapture(&cap);
}

// With -Bsymbolic the library's references to its own functions bind to its own definitions,
// whatever the host loaded first. Without it, an internal call to cvError, for example, could land
// in OpenCV's version.
TEST(Binding, LibraryIsSymbolicAndExportsOnlyTheCApi)
{
    const std::string path = ourLibraryPath();
    bool symbolic = false;
    const std::vector<std::string> needed = neededLibraries(path, &symbolic);
    EXPECT_TRUE(symbolic) << path << " is not linked with -Bsymbolic";
    EXPECT_NE(firstOpenCv(needed), std::string::npos);

    const std::vector<std::string> exported = exportedSymbols(path);
    // Sets make the order irrelevant, and comparing for equality fails both on a missing function
    // and on an extra one that leaks out. A new function of the C API must therefore be added to
    // kOurFunctions as well.
    const std::set<std::string> got(exported.begin(), exported.end());
    EXPECT_EQ(got, kOurFunctions);
}

// Reads only the dependency lists of the probe files and loads neither, so the result does not
// depend on what this process already has in its global scope.
TEST(Binding, PluginsLinkedWithKestrelOpencvNeedUsFirst)
{
    for (const char* probe : {CVLEGACY_PROBE, CVLEGACY_PROBE_MIXED}) {
        const std::vector<std::string> needed = neededLibraries(probe);
        const size_t ours = indexOf(needed, kOurLibrary);
        ASSERT_NE(ours, std::string::npos) << probe;
        ASSERT_NE(firstOpenCv(needed), std::string::npos) << probe;
        EXPECT_LT(ours, firstOpenCv(needed)) << probe << ": kestrel::opencv must put us first in DT_NEEDED";
    }
}

TEST(Binding, PluginLoadedLocallyUsesOurCapture)
{

    Plugin plugin(CVLEGACY_PROBE);
    ASSERT_NE(plugin.handle, nullptr) << dlerror();
    auto write = plugin.get<WriteVideo>("probe_write_video");
    auto count = plugin.get<CountFrames>("probe_count_frames");
    auto bound = plugin.get<Bound>("probe_bound");
    ASSERT_TRUE(write && count && bound);

    // The plug-in reports the addresses that it sees itself, which may differ from the host's own.
    for (const char* name : {"cvCreateFileCapture", "cvQueryFrame", "cvReleaseCapture", "cvCreateCameraCapture",
                             "cvLoadImage", "cvRedirectError", "cvError"})
        EXPECT_EQ(objectDefining(bound(name)), kOurLibrary) << name;
    EXPECT_EQ(objectDefining(bound("cvCreateImage")), "libopencv_core.so.406");

    const std::string video = tempPath("plugin.avi");
    ASSERT_EQ(write(video.c_str(), 8), 1);
    int w = 0, h = 0;
    double mean = 0;
    EXPECT_EQ(count(video.c_str(), &w, &h, &mean), 8);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 48);
    // The last of 8 frames has index 7, so a mean of 140 is expected, and values from 134 to 146
    // pass.
    EXPECT_NEAR(mean, 20 * 7, 6);
    // The test-made AVI of test_support reads back through the plug-in too.
    const std::string other = tempPath("plugin-colour.avi");
    ASSERT_TRUE(writeTestVideo(other, 10));
    EXPECT_EQ(count(other.c_str(), &w, &h, &mean), 10);
}

// A plug-in that links libopencv_videoio ahead of kestrel::opencv would bind
// to the stubs in a host without OpenCV (see cv-legacy-bare-host-tests); in
// this host, which links kestrel::opencv itself, the host's global scope is
// searched first and lists us ahead of OpenCV, so it still gets ours.
TEST(Binding, HostScopeComesFirstEvenForAWronglyLinkedPlugin)
{
    const std::vector<std::string> needed = neededLibraries(CVLEGACY_PROBE_WRONG_ORDER);
    // Makes sure the probe really lists videoio first; with a rightly linked plug-in the checks
    // below would pass without showing anything about the host's scope.
    ASSERT_LT(indexOf(needed, "libopencv_videoio"), indexOf(needed, kOurLibrary)) << "precondition";

    Plugin plugin(CVLEGACY_PROBE_WRONG_ORDER);
    ASSERT_NE(plugin.handle, nullptr) << dlerror();
    auto bound = plugin.get<Bound>("probe_bound");
    auto write = plugin.get<WriteVideo>("probe_write_video");
    auto count = plugin.get<CountFrames>("probe_count_frames");
    ASSERT_TRUE(bound && write && count);
    EXPECT_EQ(objectDefining(bound("cvQueryFrame")), kOurLibrary);
    const std::string video = tempPath("wrong-order.avi");
    ASSERT_EQ(write(video.c_str(), 3), 1);
    int w = 0, h = 0;
    double mean = 0;
    // Counting all 3 frames shows that creating the capture reached our library too: where the
    // stub is bound, its null capture makes the probe return -1.
    EXPECT_EQ(count(video.c_str(), &w, &h, &mean), 3);
}

} // namespace
