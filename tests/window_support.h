#pragma once
// Shared by the tests that open a real window.

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace idlefront::test {

// The graphics driver a window loads keeps a few allocations to the end of the process; in the
// sanitizer builds the leak check would blame them on the game. Allocations made while this
// lives are not reported as leaks (memory errors still are).
class DriverLeaksIgnored {
public:
#if defined(__SANITIZE_ADDRESS__)
    DriverLeaksIgnored() { __lsan_disable(); }
    ~DriverLeaksIgnored() { __lsan_enable(); }
#else
    DriverLeaksIgnored() {}  // nothing to ignore outside the sanitizer builds
#endif
    DriverLeaksIgnored(const DriverLeaksIgnored&) = delete;
    DriverLeaksIgnored& operator=(const DriverLeaksIgnored&) = delete;
};

}  // namespace idlefront::test
