#pragma once
// Time. Engine time (seconds since the start, frame delta, fixed step) drives routine waits.
// GameClock is the game's calendar: seconds since 2016-05-01 09:00:00 UTC, anchored once
// from the system clock and then advanced by a monotonic clock, so moving the device clock
// during a run changes nothing. The simulated clock advances only when told to: by frames,
// or by an absence (`Advance`) that moves the calendar but not engine time.

#include <chrono>
#include <memory>

namespace idlefront {

// Seconds from the Unix epoch to 2016-05-01 09:00:00 UTC.
inline constexpr double kGameEpochUnixSeconds = 1462093200.0;

class GameClock {
public:
    virtual ~GameClock() = default;
    virtual double Now() const = 0;
    // Called once per frame with the frame's engine delta.
    virtual void OnFrame(double /*dt*/) {}
    // Moves the calendar on without engine time passing (an absence while the app sleeps).
    virtual void Advance(double seconds) = 0;
};

class RealGameClock final : public GameClock {
public:
    RealGameClock();
    double Now() const override;
    void Advance(double seconds) override { offset_ += seconds; }

private:
    double anchor_;
    std::chrono::steady_clock::time_point start_;
    double offset_ = 0.0;
};

class SimulatedGameClock final : public GameClock {
public:
    explicit SimulatedGameClock(double start) : now_(start) {}
    double Now() const override { return now_; }
    void OnFrame(double dt) override { now_ += dt; }
    void Advance(double seconds) override { now_ += seconds; }

private:
    double now_;
};

// The system clock's present as a GameClock value.
double SystemGameClockNow();

struct EngineTime {
    double time = 0.0;       // seconds since the engine started
    double deltaTime = 0.0;  // length of the current frame
    double fixedDeltaTime = 0.02;
    long long frameCount = 0;
};

}  // namespace idlefront
