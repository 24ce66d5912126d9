#pragma once
// The game's one log. Every problem the game notices (a load step that failed, a save that
// could not be written, a routine that threw) is written here: it goes to standard error (or
// to the sink a test or the front end installs) and into the diagnostic queue, which keeps the
// latest lines for the record and is never read back by the game itself.

#include <cstddef>
#include <deque>
#include <functional>
#include <string>

namespace idlefront {

class GameLog {
public:
    using Sink = std::function<void(const std::string&)>;

    void Write(const std::string& line);
    // Replaces standard error as the place lines go (the queue keeps them either way).
    void SetSink(Sink sink) { sink_ = std::move(sink); }
    const std::deque<std::string>& Lines() const { return lines_; }

    // A long run with a recurring fault must not grow without bound.
    static constexpr std::size_t kKeep = 200;

private:
    Sink sink_;
    std::deque<std::string> lines_;
};

}  // namespace idlefront
