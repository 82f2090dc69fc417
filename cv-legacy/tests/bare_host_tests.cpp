// A host without OpenCV, like the simulated MMF host: it only dlopen's the
// probe plug-ins with RTLD_LOCAL. Whatever a plug-in binds to is decided by
// its own DT_NEEDED order here.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include "kestrel-testing/TestFiles.h"
#include "loaded_library.hpp"
#include <elf.h>
#include <link.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

using kestrel::testing::objectDefining;

using WriteVideo = int (*)(const char*, int);
using CountFrames = int (*)(const char*, int*, int*, double*);
using Bound = const void* (*)(const char*);

using Plugin = kestrel::testing::LoadedLibrary;

TEST(BareHost, HasNoOpenCvOfItsOwn)
{
    EXPECT_EQ(dlopen("libopencv_videoio.so.406", RTLD_NOW | RTLD_NOLOAD), nullptr);
    EXPECT_EQ(dlopen("libcv-legacy.so", RTLD_NOW | RTLD_NOLOAD), nullptr);
    EXPECT_EQ(dlsym(RTLD_DEFAULT, "cvQueryFrame"), nullptr);
}

class BareHostPlugin : public ::testing::TestWithParam<const char*>
{};

TEST_P(BareHostPlugin, LinkedWithKestrelOpencvGetsOurCapture)
{
    Plugin plugin(GetParam());
    ASSERT_NE(plugin.handle, nullptr) << dlerror();
    auto write = plugin.get<WriteVideo>("probe_write_video");
    auto count = plugin.get<CountFrames>("probe_count_frames");
    auto bound = plugin.get<Bound>("probe_bound");
    ASSERT_TRUE(write && count && bound);
    for (const char* name : {"cvCreateFileCapture", "cvQueryFrame", "cvReleaseCapture", "cvCreateCameraCapture",
                             "cvLoadImage", "cvRedirectError", "cvError"})
        EXPECT_EQ(objectDefining(bound(name)), "libcv-legacy.so") << name;
    EXPECT_EQ(objectDefining(bound("cvCreateImage")), "libopencv_core.so.406");

    const kestrel::testing::TemporaryFolder dir("cv-legacy-bare");
    const std::string video = dir.path() + "/bare.avi";
    ASSERT_EQ(write(video.c_str(), 10), 1);
    int w = 0, h = 0;
    double mean = 0;
    EXPECT_EQ(count(video.c_str(), &w, &h, &mean), 10);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 48);
    EXPECT_NEAR(mean, 20 * 9, 6);
    EXPECT_EQ(count((dir.path() + "/missing.avi").c_str(), &w, &h, &mean), -1);
}

INSTANTIATE_TEST_SUITE_P(Probes, BareHostPlugin, ::testing::Values(CVLEGACY_PROBE, CVLEGACY_PROBE_MIXED),
                         [](const auto& info) {
                             return info.index == 0 ? std::string("plain") : std::string("mixed");
                         });

// The negative control: the same plug-in linked with libopencv_videoio ahead
// of kestrel::opencv binds to OpenCV's stubs here, and gets no capture. This
// is what the DT_NEEDED order of kestrel::opencv prevents.
TEST(BareHost, WronglyLinkedPluginGetsTheStubs)
{
    Plugin plugin(CVLEGACY_PROBE_WRONG_ORDER);
    ASSERT_NE(plugin.handle, nullptr) << dlerror();
    auto write = plugin.get<WriteVideo>("probe_write_video");
    auto count = plugin.get<CountFrames>("probe_count_frames");
    auto bound = plugin.get<Bound>("probe_bound");
    ASSERT_TRUE(write && count && bound);
    EXPECT_EQ(objectDefining(bound("cvCreateFileCapture")), "libopencv_videoio.so.406");
    EXPECT_EQ(objectDefining(bound("cvQueryFrame")), "libopencv_videoio.so.406");
    // cvLoadImage exists only in our library: still ours.
    EXPECT_EQ(objectDefining(bound("cvLoadImage")), "libcv-legacy.so");

    const kestrel::testing::TemporaryFolder dir("cv-legacy-bare");
    const std::string video = dir.path() + "/wrong.avi";
    ASSERT_EQ(write(video.c_str(), 4), 1);
    int w = 0, h = 0;
    double mean = 0;
    EXPECT_EQ(count(video.c_str(), &w, &h, &mean), -1); // the stub's null
}

} // namespace
