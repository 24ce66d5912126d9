#pragma once
// Routines: timed sequences of steps written as C++20 coroutines.
//
//   Routine Blink() { for (;;) { Show(); co_await Seconds{0.5}; Hide(); co_await NextFrame{}; } }
//
// A routine does nothing until a component starts it; starting runs it at once up to its
// first wait, inside the starting call. Stopping a routine keeps its state: starting the
// same Routine object again continues right after the wait it stopped in (the wait itself
// is dropped). Waits are on game time, resumed by the engine between frames.

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace idlefront {

class Component;
class Engine;

struct NextFrame {};
struct Seconds {
    double seconds = 0.0;
};
struct WaitUntil {
    std::function<bool()> condition;
};

namespace detail {

enum class WaitKind { None, Frame, Seconds, Until };

struct RoutineCore {
    std::coroutine_handle<> handle;
    Engine* engine = nullptr;
    Component* owner = nullptr;
    std::string name;
    WaitKind wait = WaitKind::None;
    long long waitFrame = 0;  // frame in which a NextFrame wait began
    double wakeAt = 0.0;      // engine time for a Seconds wait
    std::function<bool()> until;
    bool scheduled = false;  // in the engine's list of running routines
    bool executing = false;  // inside resume() right now
    bool continueAtOnce = false;  // restarted while executing: skip the next wait
    bool done = false;
    std::exception_ptr error;

    RoutineCore() = default;
    RoutineCore(const RoutineCore&) = delete;
    RoutineCore& operator=(const RoutineCore&) = delete;
    ~RoutineCore() {
        if (handle) handle.destroy();
    }
    // Records the wait; returns false when the routine should go straight on.
    bool BeginWait(WaitKind kind);
};

}  // namespace detail

class Routine {
public:
    struct promise_type {
        detail::RoutineCore* core = nullptr;
        Routine get_return_object();
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            core->done = true;
            return {};
        }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { core->error = std::current_exception(); }

        auto await_transform(NextFrame) noexcept;
        auto await_transform(Seconds s) noexcept;
        auto await_transform(WaitUntil w) noexcept;
    };

    Routine() = default;
    bool Valid() const { return core_ != nullptr; }
    bool Done() const { return core_ && core_->done; }
    bool Running() const { return core_ && core_->scheduled; }

private:
    friend class Component;
    friend class Engine;
    explicit Routine(std::shared_ptr<detail::RoutineCore> core) : core_(std::move(core)) {}
    std::shared_ptr<detail::RoutineCore> core_;
};

namespace detail {
struct WaitAwaiter {
    RoutineCore* core;
    WaitKind kind;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<>) const noexcept { return core->BeginWait(kind); }
    void await_resume() const noexcept {}
};
}  // namespace detail

inline Routine Routine::promise_type::get_return_object() {
    auto c = std::make_shared<detail::RoutineCore>();
    c->handle = std::coroutine_handle<promise_type>::from_promise(*this);
    core = c.get();
    return Routine(std::move(c));
}

inline auto Routine::promise_type::await_transform(NextFrame) noexcept {
    return detail::WaitAwaiter{core, detail::WaitKind::Frame};
}
inline auto Routine::promise_type::await_transform(Seconds s) noexcept {
    core->wakeAt = s.seconds;  // made absolute in BeginWait
    return detail::WaitAwaiter{core, detail::WaitKind::Seconds};
}
inline auto Routine::promise_type::await_transform(WaitUntil w) noexcept {
    core->until = std::move(w.condition);
    return detail::WaitAwaiter{core, detail::WaitKind::Until};
}

}  // namespace idlefront
