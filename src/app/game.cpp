#include "app/game.h"


namespace idlefront {

namespace {
std::unique_ptr<GameClock> MakeClock(const GameConfig& c) {
    if (c.simulatedClock) return std::make_unique<SimulatedGameClock>(c.clockStart.value_or(SystemGameClockNow()));
    return std::make_unique<RealGameClock>();
}
}  // namespace

Game::Game(const GameConfig& config)
    : lock_(config.dataDir),
      prefs_(std::make_unique<PrefsStore>(config.dataDir, [this](const std::string& m) { log_.Write(m); })),
      resources_(std::make_unique<Resources>(config.contentDir)),
      engine_(std::make_unique<Engine>(MakeClock(config), config.seed)) {
    engine_->UseLog(log_);
    engine_->prefs = prefs_.get();
    engine_->resources = resources_.get();
    engine_->device.systemLanguage = config.locale;
    engine_->device.launchLinks = config.launchLinks;
    scene_ = BuildGameScene(*engine_);
    engine_->Activate();
}

Game::~Game() {
    // The scene goes before the save, and the save is written once more on the way out.
    engine_.reset();
    if (prefs_) prefs_->Flush();
}

}  // namespace idlefront
