/*
 * Emits each line, then queues it.
 */
#include "platform/log.h"

#include <iostream>

namespace idlefront {

void GameLog::Write(const std::string& line) {
    if (sink_)
        sink_(line);
    else
        std::cerr << line << '\n';
    lines_.push_back(line);
    // One push per call, so one pop suffices.
    if (lines_.size() > kKeep) lines_.pop_front();
}

}  // namespace idlefront
