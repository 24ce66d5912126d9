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

// Paces the window's frames with the game's own timer. A renderer that says it waits for the
// display may not (the offscreen and software ones return at once), and a frame that draws
// nothing has no display to wait for at all; so every frame sleeps out the rest of its time here,
// and the game's logic keeps its 60 frames a second whether or not anything is drawn.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    // What the pacer reads the time from and sleeps with.
    class Timer {
    public:
        virtual ~Timer() = default;
        virtual Clock::time_point Now() = 0;
        virtual void SleepUntil(Clock::time_point until) = 0;
    };

    explicit FramePacer(Timer& timer, double framesPerSecond = 60.0);
    // At a frame's start: the seconds since the previous frame started (one frame's length for
    // the first frame and the first after Restart).
    double BeginFrame();
    // At its end: sleeps until the next frame is due. A frame that ran late is followed at once,
    // and the next one is due a whole frame after that: late frames are not made up for.
    void EndFrame();
    // After a wait outside the frames (the window in the background): the time away is no frame.
    void Restart() { started_ = false; }
    double FrameSeconds() const { return std::chrono::duration<double>(period_).count(); }

private:
    Timer& timer_;
    Clock::duration period_;
    Clock::time_point frameStart_{};
    Clock::time_point due_{};
    bool started_ = false;
};

// The steady clock and the thread's sleep.
class SystemTimer final : public FramePacer::Timer {
public:
    FramePacer::Clock::time_point Now() override { return FramePacer::Clock::now(); }
    void SleepUntil(FramePacer::Clock::time_point until) override;
};

struct EngineTime {
    double time = 0.0;       // seconds since the engine started
    double deltaTime = 0.0;  // length of the current frame
    double fixedDeltaTime = 0.02;
    long long frameCount = 0;
};

}  // namespace idlefront
