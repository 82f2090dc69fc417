#include "haar_threads.hpp"

#include "haar_address_space.hpp"

#include <opencv2/core/utility.hpp>

namespace kestrel::cvlegacy {
namespace {

// What one more worker thread takes of the address space: a 32-bit pool
// thread's 2 MiB stack, its guard page and its share of the heap's arenas
// (measured: 49 MiB for the 14 workers of a 15-thread pool).
constexpr std::size_t kBytesPerWorker = 4u << 20;
// The pass's own buffers come on top: about 7 MB for 640 x 480, 22 bytes a
// pixel, and room to spare.
constexpr std::size_t kPassBytes = 16u << 20;
constexpr std::size_t kPassBytesPerPixel = 32;

bool roomForTheWorkerPool(std::size_t pixels)
{
    const int threads = cv::getNumThreads();
    const std::size_t workers = threads > 1 ? static_cast<std::size_t>(threads - 1) : 0;
    return addressSpaceFor(workers, kBytesPerWorker, kPassBytes + kPassBytesPerPixel * pixels);
}

} // namespace

void runWhereThreadsCanStart(std::size_t pixels, const std::function<void()>& work)
{
    if (roomForTheWorkerPool(pixels)) {
        work();
        return;
    }
    // OpenCV runs a parallel loop begun inside another one on the thread of
    // the outer one, and a loop of one step on the calling thread: so the
    // loops inside `work` never reach the pool.
    cv::parallel_for_(cv::Range(0, 1), [&](const cv::Range&) { work(); });
}

} // namespace kestrel::cvlegacy
