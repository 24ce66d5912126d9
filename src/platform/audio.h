#pragma once
// Music players keep their state here; the front end makes the sound (headless runs and
// machines without audio keep only the state).

#include <cstddef>
#include <string>
#include <vector>

namespace idlefront {

struct MusicPlayer {
    std::string name;
    std::string clip;  // file name in content/audio
    float volume = 1.0f;
    bool loop = true;
    bool playing = false;
    void Play() { playing = true; }
    void Stop() { playing = false; }
};

// The short sounds asked for since the front end last played them (clips in content/audio).
// Without a front end to play them only the last few are kept.
struct SoundEffects {
    static constexpr std::size_t kMost = 8;
    std::vector<std::string> queued;
    float volume = 1.0f;
    void Play(std::string clip) {
        if (volume > 0.0f && queued.size() < kMost) queued.push_back(std::move(clip));
    }
};

}  // namespace idlefront
