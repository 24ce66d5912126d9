#pragma once
// The game's short sounds: a tap on the base, a purchase, a war won or lost, a reward claimed.
// They follow the game's events; a press of any button sounds through the engine's press sound.

#include <string>

#include "common/signal.h"
#include "platform/component.h"

namespace idlefront {

class GameEvents;

class SoundCues : public Component {
public:
    std::string tap = "tap.wav", purchase = "purchase.wav", victory = "victory.wav", defeat = "defeat.wav",
                claim = "claim.wav";

    void Listen(GameEvents& gameEvents);

private:
    void Play(const std::string& clip);
    Subscription tapped_, purchased_, warSettled_, granted_;
};

}  // namespace idlefront
