#pragma once
// Music players keep their state here; the front end makes the sound (headless runs and
// machines without audio keep only the state).

#include <string>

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

}  // namespace idlefront
