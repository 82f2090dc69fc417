// Hostile cascades against the limits of the process: the 1 MB stack of a
// Windows main thread, and an address space without room for OpenCV's worker
// pool. POSIX threads and processes stand in for both.
#include "kestrel-testing/CascadeFixtures.h"
#include "test_support.hpp"

#include <pthread.h>
#include <sys/wait.h>

#include <cstdio>

using namespace kestrel::testing;
namespace fx = kestrel::testing::cascades;

namespace {

// The main thread of a Windows process has a 1 MB stack, where 5,000 levels
// would overflow the parser.
TEST(HaarNesting, FiveThousandLevelsAreRefusedOnAOneMegabyteStack)
{
    std::vector<std::string> paths;
    for (const fx::Syntax syntax : {fx::Syntax::xml, fx::Syntax::yaml, fx::Syntax::json}) {
        paths.push_back(tempPath(std::string("deep-5000") + fx::extensionOf(syntax)));
        writeFile(paths.back(), fx::deeplyNested(syntax, 5000));
    }
    paths.push_back(tempPath("sound-on-a-small-stack.xml"));
    writeFile(paths.back(), fx::newerFormat(fx::soundCascade()));
    struct Run
    {
        const std::vector<std::string>* paths;
        std::vector<bool> loaded;
    } run{&paths, {}};
    const auto body = [](void* argument) -> void* {
        Run& r = *static_cast<Run*>(argument);
        for (const std::string& path : *r.paths) {
            CvHaarClassifierCascade* cascade = static_cast<CvHaarClassifierCascade*>(cvLoad(path.c_str()));
            r.loaded.push_back(cascade != nullptr);
            cvReleaseHaarClassifierCascade(&cascade);
        }
        return nullptr;
    };
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 1 << 20);
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &attributes, body, &run), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    EXPECT_EQ(run.loaded, (std::vector<bool>{false, false, false, true}));
}

// The detection of the photo in a process of its own whose address space is
// limited to what it uses plus `budgetMiB` before the pass, with OpenCV set
// to 16 threads: "faces N threads T" or "nothing threads T".
std::string detectUnderALimit(int budgetMiB)
{
    const std::string command = std::string(CVLEGACY_ADDRESS_SPACE_CHILD) + " " + kFaceCascade + " " + kGraceHopper
                                + " " + std::to_string(budgetMiB) + " 16";
    FILE* child = popen(command.c_str(), "r");
    if (!child)
        return "not started";
    char line[256] = {};
    const bool read = std::fgets(line, sizeof line, child) != nullptr;
    const int status = pclose(child);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "ended with status " + std::to_string(status);
    return read ? std::string(line) : "no output";
}

// With room for the pass but not for the pool's sixteen threads, the pass
// runs on the calling thread and finds the face; with room for neither it
// gives no result. The process lives on either way: the pool, had it been
// started, would have ended it from a thread that failed to start.
TEST(HaarAddressSpace, APassWithoutRoomForTheWorkerPoolRunsOnTheCallingThreadOrGivesUp)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's allocator ends the process when an address-space limit leaves it no room";
#endif
    EXPECT_EQ(detectUnderALimit(24), "faces 1 threads 1\n");
    EXPECT_EQ(detectUnderALimit(1), "nothing threads 1\n");
}

} // namespace
