#pragma once
// Waiting in real time for what the save's own thread does beside the frames. Shared by the
// tests and the benchmarks.

#include <chrono>
#include <thread>

#include "platform/prefs_store.h"

namespace idlefront::test {

// Waits, running no frame, until `done` holds or `seconds` pass; says whether it held.
template <class Done>
bool WaitUntil(Done&& done, double seconds = 20.0) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= giveUp) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// Until the store's thread has written everything the frames flushed.
inline bool WaitWritten(const PrefsStore& prefs, double seconds = 20.0) {
    return WaitUntil([&] { return prefs.DirtyCount() == 0; }, seconds);
}

}  // namespace idlefront::test
