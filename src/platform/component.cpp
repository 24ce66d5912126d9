/*
 * Starts and stops routines for a component. Stopping only clears the core's scheduled flag, and
 * the engine drops such cores from its list later. Named routines are owned here, while attached_
 * holds weak references to reach those the caller owns.
 */
#include "platform/component.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/node.h"

namespace idlefront {

// The engine shares ownership of the cores, so without this a routine could resume after its
// component is gone.
Component::~Component() { StopAllRoutines(); }

bool Component::IsShown() const { return node_ && node_->IsShown(); }

void Component::StartRoutine(Routine& routine) {
    // A copy, because the first step may start another named routine and move named_, where
    // `routine` may live.
    auto core = routine.core_;
    if (!core || core->done) return;
    if (core->executing) {
        // Restarted from inside its own step after a stop: go straight on past the next wait.
        if (!core->scheduled) {
            core->scheduled = true;
            core->continueAtOnce = true;
            engine_->ScheduleRoutine(core);
        }
        return;
    }
    if (core->scheduled) return;
    core->owner = this;
    core->engine = engine_;
    std::erase_if(attached_, [](const auto& w) { return w.expired(); });
    attached_.push_back(core);
    // Scheduled before the first step, which runs at once: a routine that finishes in it has the
    // flag cleared again by ResumeRoutine.
    engine_->ScheduleRoutine(core);
    engine_->ResumeRoutine(core);
}

void Component::StopRoutine(Routine& routine) {
    if (routine.core_) routine.core_->scheduled = false;
}

void Component::StartRoutine(std::string_view name, Routine routine) {
    if (!routine.core_) return;
    routine.core_->name = std::string(name);
    std::erase_if(named_, [](const Routine& r) { return r.core_->done; });
    // An earlier routine of the same name is not stopped; both run.
    named_.push_back(routine);
    StartRoutine(named_.back());
}

void Component::StopRoutine(std::string_view name) {
    for (auto& r : named_)
        if (r.core_->name == name) r.core_->scheduled = false;
    // The engine keeps its own reference while a step runs, so a routine may stop itself.
    std::erase_if(named_, [name](const Routine& r) { return r.core_->name == name; });
}

void Component::StopAllRoutines() {
    for (auto& w : attached_)
        if (auto core = w.lock()) core->scheduled = false;
    attached_.clear();
    named_.clear();
}

bool Component::IsRoutineRunning(std::string_view name) const {
    return std::any_of(named_.begin(), named_.end(),
                       [name](const Routine& r) { return r.core_->name == name && r.core_->scheduled; });
}

}  // namespace idlefront
