#include "app/game.h"

#include "persistence/cloud_store.h"

#include <set>

#include "persistence/save_load_rebirth.h"
#include "services/notification_manager.h"
#include "platform/rewarded_video.h"
#include "text/language_mng.h"
#include "ui/popup_manager.h"

namespace idlefront {

namespace {

// "Your save could not be read ... kept here: {0}".
constexpr int kSaveMovedAsideText = 628;
// "The log beside your save belonged to another save ... Both were kept here: {0}".
constexpr int kStrangerLogText = 654;

std::unique_ptr<GameClock> MakeClock(const GameConfig& c) {
    if (c.simulatedClock) return std::make_unique<SimulatedGameClock>(c.clockStart.value_or(SystemGameClockNow()));
    return std::make_unique<RealGameClock>();
}

// The damaged saves kept in the folder: "prefs.sqlite.damaged-DATE-TIME", without the log
// files SQLite keeps beside each.
std::set<std::filesystem::path> DamagedSaves(const std::filesystem::path& dir) {
    std::set<std::filesystem::path> found;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(dir, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const bool side = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
        if (name.starts_with("prefs.sqlite.damaged-") && !side) found.insert(it->path());
    }
    return found;
}
}  // namespace

Game::Game(const GameConfig& config)
    : lock_(config.dataDir),
      resources_(std::make_unique<Resources>(config.contentDir)),
      engine_(std::make_unique<Engine>(MakeClock(config), config.seed)) {
    // The store reports a damaged save it moved aside in its log line; the player also needs to
    // see where it went, so the file it left behind is looked for directly.
    const auto damagedBefore = DamagedSaves(config.dataDir);
    prefs_ = std::make_unique<PrefsStore>(config.dataDir, [this](const std::string& m) { log_.Write(m); });
    prefs_->HoldFolderWith(lock_);
    for (const auto& p : DamagedSaves(config.dataDir))
        if (!damagedBefore.contains(p)) saveMovedAside_ = p;
    engine_->UseLog(log_);
    engine_->prefs = prefs_.get();
    engine_->resources = resources_.get();
    engine_->device.systemLanguage = config.locale;
    engine_->device.launchLinks = config.launchLinks;
    scene_ = BuildGameScene(*engine_);
    if (scene_.cloud) {
        scene_.cloud->account = config.cloud;
        scene_.cloud->settings = config.cloudTimeouts;
        scene_.cloud->useSecretService = config.secretService;
    }
    reminders_.program = config.program;
    reminders_.launch = config.launchReminders;
    reminders_.gameArgs = {"--data-dir", config.dataDir.string()};
    scene_.notifications->reminders = &reminders_;
    scene_.notifications->launchData = config.notification;
    for (std::size_t n = 0; n < scene_.adNetworks.size(); ++n) {
        if (config.adDelay) scene_.adNetworks[n]->tuning.loadDelay = (*config.adDelay)[n];
        if (config.adFail) scene_.adNetworks[n]->tuning.failRate = (*config.adFail)[n];
    }
    engine_->Activate();
    // The more serious news last, so that it is the one on the panel: a new game over the save.
    if (const auto& aside = prefs_->StrangerLogAside(); aside && scene_.slr)
        scene_.slr->TellCopyKept(kStrangerLogText, *aside);
    if (saveMovedAside_) TellSaveMovedAside(*saveMovedAside_);
}

void Game::TellSaveMovedAside(const std::filesystem::path& aside) {
    // A new game instead of the player's own: said once, in the load-error overlay and in the
    // player's language, with the place the old file can be fetched from.
    if (scene_.slr) scene_.slr->TellCopyKept(kSaveMovedAsideText, aside);
}

Game::~Game() {
    // The scene goes before the save, and the save is written once more on the way out.
    engine_.reset();
    if (prefs_) prefs_->Flush();
}

}  // namespace idlefront
