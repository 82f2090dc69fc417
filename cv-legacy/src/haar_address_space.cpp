/*
 * Finds out whether the regions fit by reserving them one after another, holding each until all
 * are tried or one fails, then releasing them. The answer can go stale as soon as it returns,
 * since nothing stays reserved.
 */
#include "haar_address_space.hpp"

#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/mman.h>
#endif

namespace kestrel::cvlegacy {
namespace {

void* reserve(std::size_t bytes)
{
#if defined(_WIN32)
    return VirtualAlloc(nullptr, bytes, MEM_RESERVE, PAGE_NOACCESS);
#else
    void* region = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    return region == MAP_FAILED ? nullptr : region;
#endif
}

void release(void* region, std::size_t bytes)
{
#if defined(_WIN32)
    (void)bytes;
    VirtualFree(region, 0, MEM_RELEASE);
#else
    munmap(region, bytes);
#endif
}

} // namespace

bool addressSpaceFor(std::size_t blocks, std::size_t blockBytes, std::size_t extraBytes)
{
    struct Region
    {
        void* start;
        std::size_t bytes;
    };
    std::vector<Region> reserved;
    // Room for every entry up front, so that push_back cannot throw and leak a region just
    // reserved.
    reserved.reserve(blocks + 1);
    bool fits = true;
    // The extra turn, i == blocks, tries extraBytes: 4 blocks make 5 reservations.
    for (std::size_t i = 0; i <= blocks && fits; ++i) {
        const std::size_t bytes = i < blocks ? blockBytes : extraBytes;
        void* region = reserve(bytes);
        fits = region != nullptr;
        if (fits)
            reserved.push_back({region, bytes});
    }
    for (const Region& region : reserved)
        release(region.start, region.bytes);
    return fits;
}

} // namespace kestrel::cvlegacy
