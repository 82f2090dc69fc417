/*
 * Parks released detectors with the bytes they were parsed from, so that loading the same path,
 * node and bytes again skips the parse. take moves a detector out of the list and keep puts it
 * back, so one in use is not in the cache. One mutex guards both the list and the spare read
 * buffer.
 */
#include "haar_cache.hpp"

#include <cstring>

namespace kestrel::cvlegacy {
namespace {

using Detector = std::unique_ptr<CvHidHaarClassifierCascade>;

bool sameSource(const CvHidHaarClassifierCascade& detector, const std::string& path,
                const std::optional<std::string>& node)
{
    return detector.path == path && detector.node == node;
}

bool sameBytes(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size()) == 0;
}

// Set as the cache is destroyed; a plain flag, so that it can still be read
// after that.
bool cacheDestroyed = false;

struct CacheHolder
{
    CascadeCache cache;
    ~CacheHolder() { cacheDestroyed = true; }
};

} // namespace

Detector CascadeCache::take(const std::string& path, const std::optional<std::string>& node,
                            const std::vector<unsigned char>& bytes)
{
    Detector found, stale;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto it = kept_.begin(); it != kept_.end(); ++it) {
            if (!sameSource(**it, path, node))
                continue;
            (sameBytes((*it)->bytes, bytes) ? found : stale) = std::move(*it);
            kept_.erase(it);
            break;
        }
    }
    return found; // a stale one is freed here, outside the lock
}

void CascadeCache::keep(Detector detector)
{
    std::list<Detector> dropped;
    std::lock_guard<std::mutex> lock(mutex_);
    // Drops the older entry for this path and node, so each source has at most one; take relies on
    // that when it stops at the first match.
    for (auto it = kept_.begin(); it != kept_.end(); ++it) {
        if (sameSource(**it, detector->path, detector->node)) {
            dropped.splice(dropped.end(), kept_, it);
            break;
        }
    }
    if (detector->largestPass > kKeptPassPixels)
        dropped.push_back(std::move(detector));
    else
        kept_.push_front(std::move(detector));
    // Evicts from the back, where the detector released longest ago sits.
    while (kept_.size() > kEntries)
        dropped.splice(dropped.end(), kept_, std::prev(kept_.end()));
    // dropped is freed after the lock: the lock_guard was made after it.
}

void CascadeCache::forget(const std::string& path)
{
    std::list<Detector> dropped;
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = kept_.begin(); it != kept_.end();) {
        // Taken before the splice, which moves the node into dropped, where stepping on would
        // follow the wrong list.
        auto next = std::next(it);
        if ((*it)->path == path)
            dropped.splice(dropped.end(), kept_, it);
        it = next;
    }
}

std::vector<unsigned char> CascadeCache::buffer()
{
    std::vector<unsigned char> buffer;
    std::lock_guard<std::mutex> lock(mutex_);
    // Leaves spare_ empty, so a second load running meanwhile gets a new buffer of its own.
    buffer.swap(spare_);
    return buffer;
}

void CascadeCache::recycle(std::vector<unsigned char>&& buffer)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (buffer.capacity() > spare_.capacity())
        spare_ = std::move(buffer);
}

CascadeCache* cascadeCache()
{
    // The flag is set at exit, just before the cache member is destroyed; a cascade released after
    // that gets null here, and its detector is freed instead of kept.
    static CacheHolder holder;
    return cacheDestroyed ? nullptr : &holder.cache;
}

} // namespace kestrel::cvlegacy
