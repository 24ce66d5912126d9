#include "services/game_services.h"

#include <fmt/format.h>

#include "platform/engine.h"

namespace idlefront {

void GameServices::ShowAchievements() {
    ++views_;
    engine().Log("Game services: the achievements view was asked for; no service is signed in");
}

void GameServices::ReportProgress(const std::string& id, double percent, const std::function<void(bool)>& done) {
    // An id the service would refuse is kept out of the record, and the caller hears so.
    const bool taken = !id.empty() && percent >= 0.0 && percent <= 100.0;
    if (taken) reported_.push_back(id);
    engine().Log(fmt::format("Game services: achievement {} reported at {}%{}", id.empty() ? "(none)" : id, percent,
                             taken ? "" : ", refused"));
    if (done) done(taken);
}

}  // namespace idlefront
