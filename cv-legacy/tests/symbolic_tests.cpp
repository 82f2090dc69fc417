// -Bsymbolic: a definition elsewhere in the process (here: this executable,
// which comes first in the global scope) interposes on cvCreateFileCaptureWith-
// Preference; our cvCreateFileCapture must still call our own.
#include "test_support.hpp"
#include "loaded_library.hpp"

#include <dlfcn.h>

using namespace kestrel::testing;

namespace {
int g_interposerCalls = 0;
}

extern "C" __attribute__((visibility("default"))) CvCapture* cvCreateFileCaptureWithPreference(const char*, int)
{
    ++g_interposerCalls;
    return nullptr;
}

namespace {

TEST(Symbolic, InterposerIsInEffectForOthers)
{
    void* sym = dlsym(RTLD_DEFAULT, "cvCreateFileCaptureWithPreference");
    EXPECT_EQ(sym, reinterpret_cast<void*>(&cvCreateFileCaptureWithPreference));
    EXPECT_NE(objectDefining(sym), "libcv-legacy.so");
}

TEST(Symbolic, OurInternalCallsBindInsideOurLibrary)
{
    const std::string video = tempPath("symbolic.avi");
    ASSERT_TRUE(writeTestVideo(video, 4));
    g_interposerCalls = 0;
    CvCapture* cap = cvCreateFileCapture(video.c_str());
    EXPECT_EQ(g_interposerCalls, 0);
    ASSERT_NE(cap, nullptr);
    int frames = 0;
    while (cvQueryFrame(cap))
        ++frames;
    EXPECT_EQ(frames, 4);
    cvReleaseCapture(&cap);
}

} // namespace
