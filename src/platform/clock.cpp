#include "platform/clock.h"

namespace idlefront {

double SystemGameClockNow() {
    using namespace std::chrono;
    const double unix = duration<double>(system_clock::now().time_since_epoch()).count();
    return unix - kGameEpochUnixSeconds;
}

RealGameClock::RealGameClock() : anchor_(SystemGameClockNow()), start_(std::chrono::steady_clock::now()) {}

double RealGameClock::Now() const {
    const auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    return anchor_ + elapsed + offset_;
}

}  // namespace idlefront
