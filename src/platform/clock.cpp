/*
 * Derives calendar seconds from the system clock once, then advances them by the steady clock, and
 * paces frames through a replaceable Timer. BeginFrame measures from start to start and EndFrame
 * sleeps, so they are called in turn.
 */
#include "platform/clock.h"

#include <thread>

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

FramePacer::FramePacer(Timer& timer, double framesPerSecond)
    : timer_(timer),
      period_(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / framesPerSecond))) {}

double FramePacer::BeginFrame() {
    const Clock::time_point now = timer_.Now();
    if (!started_) {
        started_ = true;
        frameStart_ = now;
        due_ = now;
        return FrameSeconds();
    }
    const double dt = std::chrono::duration<double>(now - frameStart_).count();
    frameStart_ = now;
    return dt;
}

void FramePacer::EndFrame() {
    // Counted from the last due time, not from waking, so oversleeping does not add up. At 60
    // frames a second, a frame due at 16.7 ms that ends at 20 moves due_ to 20, and the next is
    // due at 36.7.
    due_ += period_;
    const Clock::time_point now = timer_.Now();
    if (due_ <= now) {
        due_ = now;
        return;
    }
    timer_.SleepUntil(due_);
}

void SystemTimer::SleepUntil(FramePacer::Clock::time_point until) { std::this_thread::sleep_until(until); }

}  // namespace idlefront
