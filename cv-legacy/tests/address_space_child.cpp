// One face detection in a process whose address space is limited to what it
// uses once the cascade and the picture are loaded, plus a budget; started
// by the tests, which read its one line of output:
//   address_space_child CASCADE PICTURE BUDGET_MIB THREADS
//   -> "faces N threads T" or "nothing threads T", T the threads the process
//      has after the pass (1: OpenCV's worker pool never started).
#include "cv-legacy/cv-legacy.h"

#include <opencv2/core/utility.hpp>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

long statusField(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.compare(0, prefix.size(), prefix) == 0)
            return std::stol(line.substr(prefix.size()));
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5)
        return 2;
    cv::setNumThreads(std::atoi(argv[4]));
    auto* cascade = static_cast<CvHaarClassifierCascade*>(cvLoad(argv[1]));
    IplImage* picture = cvLoadImage(argv[2], CV_LOAD_IMAGE_COLOR);
    CvMemStorage* storage = cvCreateMemStorage(0);
    if (!cascade || !picture || !storage)
        return 3;
    const rlim_t limit =
        static_cast<rlim_t>(statusField("VmSize")) * 1024 + (static_cast<rlim_t>(std::atoi(argv[3])) << 20);
    const rlimit bound{limit, limit};
    if (setrlimit(RLIMIT_AS, &bound) != 0)
        return 4;
    const CvSeq* found = cvHaarDetectObjects(picture, cascade, storage, 1.1, 3, 0, cvSize(40, 40));
    const long threads = statusField("Threads");
    if (found)
        std::printf("faces %d threads %ld\n", found->total, threads);
    else
        std::printf("nothing threads %ld\n", threads);
    return 0;
}
