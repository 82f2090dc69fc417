#include "temporary_name.hpp"

#include <chrono>
#include <cstdint>
#include <random>

namespace kestrel::cvlegacy {

std::string temporaryName()
{
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // Seeded per thread from the device, the clock and the thread's own
    // storage, so that processes and threads started together differ.
    thread_local std::mt19937 generator = [] {
        std::random_device device;
        const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        std::seed_seq seed{device(), static_cast<unsigned>(now), static_cast<unsigned>(now >> 32),
                           static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(&device))};
        return std::mt19937(seed);
    }();
    std::uniform_int_distribution<int> pick(0, sizeof kLetters - 2);
    std::string name = ".kst";
    for (int i = 0; i < 6; ++i)
        name += kLetters[pick(generator)];
    return name + ".tmp";
}

} // namespace kestrel::cvlegacy
