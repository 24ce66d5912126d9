/*
 * Decides at a co_await whether the routine suspends or runs straight on.
 */
#include "platform/routine.h"

#include "platform/engine.h"

namespace idlefront::detail {

bool RoutineCore::BeginWait(WaitKind kind) {
    if (continueAtOnce) {
        continueAtOnce = false;
        wait = WaitKind::None;
        return false;
    }
    wait = kind;
    if (kind == WaitKind::Frame) waitFrame = engine->time.frameCount;
    // Until here wakeAt held the bare duration: 0.5 at time 10 becomes 10.5.
    if (kind == WaitKind::Seconds) wakeAt += engine->time.time;
    return true;
}

}  // namespace idlefront::detail
