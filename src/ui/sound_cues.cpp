/*
 * Turns game events into sounds: Listen keeps its four connections in the component's
 * subscriptions, and each handler hands Play the clip name the field holds when the event comes,
 * not when it was connected.
 */
#include "ui/sound_cues.h"

#include "common/game_events.h"
#include "platform/engine.h"

namespace idlefront {

void SoundCues::Listen(GameEvents& gameEvents) {
    tapped_ = gameEvents.tapped.Connect([this] { Play(tap); });
    purchased_ = gameEvents.purchased.Connect([this](const Purchase&) { Play(purchase); });
    warSettled_ = gameEvents.warSettled.Connect([this](const WarSettled& w) { Play(w.victory ? victory : defeat); });
    granted_ = gameEvents.granted.Connect([this](const Grant& g) {
        if (g.source == GrantSource::Achievement) Play(claim);
    });
}

void SoundCues::Play(const std::string& clip) { engine().sounds.Play(clip); }

}  // namespace idlefront
