#pragma once
// One running game: the save, the content, the engine and the scene, headless or not.

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine.h"
#include "platform/prefs_store.h"
#include "platform/reminders.h"
#include "platform/resources.h"
#include "platform/webdav.h"
#include "scene/game_scene.h"

namespace idlefront {

struct GameConfig {
    std::filesystem::path dataDir;
    std::filesystem::path contentDir;
    bool simulatedClock = true;
    std::optional<double> clockStart;  // simulated clock's start; default: the system's now
    std::uint64_t seed = 1;
    std::string locale;  // device language ("ko_KR.UTF-8")
    bool launchLinks = false;
    // The cloud account given at start (what a player enters in the cloud panel), and the
    // timeouts of its requests.
    CloudAccount cloud;
    WebDavClient::Settings cloudTimeouts;
    bool secretService = false;  // the desktop's secret store keeps the password where one runs
    // The advert networks' behaviour, over what content/ says (tests make one slow or failing).
    std::optional<std::array<double, 2>> adDelay;
    std::optional<std::array<double, 2>> adFail;
    std::filesystem::path program;  // the game itself, which the leave reminder starts
    bool launchReminders = false;   // headless runs record the reminders' commands, start nothing
    std::optional<std::string> notification;  // the data of the notification the game was opened from
};

class Game {
public:
    // Throws std::runtime_error with a message for the player when the game cannot start
    // (save held by another game, content missing or damaged). Fonts are looked for only when
    // something first draws (the window, a screenshot), and a missing one is told there.
    explicit Game(const GameConfig& config);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    Engine& engine() { return *engine_; }
    GameScene& scene() { return scene_; }
    PrefsStore& prefs() { return *prefs_; }
    Resources& resources() { return *resources_; }
    Reminders& reminders() { return reminders_; }

    void Frame(double dt = 1.0 / 60.0) { engine_->Frame(dt); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    GameLog& log() { return log_; }

    // Where the save was moved when it proved damaged at this start (a new game began), so the
    // player can be told once; nothing when the save opened as it was.
    const std::optional<std::filesystem::path>& SaveMovedAside() const { return saveMovedAside_; }

private:
    void TellSaveMovedAside(const std::filesystem::path& aside);

    GameLog log_;  // first: the save store reports into it from its first moment
    DataDirLock lock_;
    std::unique_ptr<PrefsStore> prefs_;
    std::optional<std::filesystem::path> saveMovedAside_;
    std::unique_ptr<Resources> resources_;
    Reminders reminders_;  // before the engine: the scene's quit still reaches it
    std::unique_ptr<Engine> engine_;
    GameScene scene_;
};

}  // namespace idlefront
