#pragma once
// Saving and loading. A new game writes the whole first save; a saved game comes back through
// twenty load steps, each restoring one group of keys into the component that owns them and
// guarded on its own: a step that fails is reported on screen and tried again on the next
// frames, while the others carry on.

#include <array>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/save_keys.h"
#include "platform/component.h"

namespace idlefront {

class Achieve;
class BarrackItem;
class Build;
class Barracks;
class Factory;
class FactoryAdd;
class FactoryItem;
class EquipHero;
class HeroItem;
class HeroSkill;
class HeroStore;
class ItemUpgrade;
class ItemUpgradeBarracks;
class Calculator;
class ETCCanvas;
class GameEvents;
class LanguageMng;
class Main;
class Map;
class NewIconHandle;
class Option;
class PremiumItem;
class MovingArea;
class Node;
class PrefsStore;
class SoldierAndWeapon;
class Story;
class SystemUpgrade;
class War;
struct Text;

inline constexpr int kLoadSteps = 20;

class SaveLoadRebirth : public Component {
public:
    // One load step: the prefix of its error text, whether the text carries the progress marker,
    // and the work, which restores keys into the components that own them.
    struct LoadStep {
        std::string_view prefix;
        bool marked = true;
        std::function<void(int& marker)> run;
    };

    ETCCanvas* canvasETC = nullptr;
    std::array<Barracks*, 3> bar{};
    std::array<BarrackItem*, 3> barrackItem{};
    std::array<ItemUpgradeBarracks*, 2> iub{};
    std::array<ItemUpgrade*, 13> itemUpgrade{};
    std::array<SystemUpgrade*, 8> systemUpgrade{};
    std::array<Factory*, 3> factory{};
    std::array<FactoryItem*, 3> factoryItem{};
    std::array<FactoryAdd*, 3> factoryAdd{};
    std::array<PremiumItem*, 3> premium{};
    NewIconHandle* nih = nullptr;
    NewIconHandle* nih2 = nullptr;
    Option* option = nullptr;
    SoldierAndWeapon* saw = nullptr;
    HeroStore* heroStore = nullptr;
    std::array<HeroItem*, 3> heroItem{};
    std::array<EquipHero*, 4> equipHero{};
    std::array<HeroSkill*, 4> heroSkill{};
    War* war = nullptr;
    Map* map = nullptr;
    Build* build = nullptr;
    Main* main = nullptr;
    MovingArea* movingArea = nullptr;
    Achieve* achieve = nullptr;
    Story* story = nullptr;
    Calculator* cal = nullptr;
    LanguageMng* mngLang = nullptr;
    GameEvents* events = nullptr;
    Node* etcCanvas = nullptr;  // pushed before an overlay
    // The values of the keys the whole-save writers take from memory, provided by their owners.
    keys::Sources sources;

    double timeNow = 0.0;                    // the clock when the load (or the catch-up) ran
    std::array<int, 3> factoryPop{};         // weapons the queues delivered while the game was away
    std::array<int, 11> soldierPop{};        // soldiers trained while away, slots 0 to 10
    double gold = 0.0;                       // gold earned while away
    double douGold = 0.0;                    // the latest login reward, which the advert may double
    std::array<Text*, 14> soldierPopText{};  // rows of the login reward: slots 0 to 10, factories
    Text* goldText = nullptr;
    Text* rewardTimeText = nullptr;
    Node* rewardCap = nullptr;  // the line that tells the reward stopped counting at six hours
    Node* loginReward = nullptr;
    Node* objGoogleLogin = nullptr;
    double rebirthMedal = 0.0;
    Text* rebirthText = nullptr;
    Text* rebirthMedalText = nullptr;
    Node* close = nullptr;
    Node* yesOrNo = nullptr;
    Node* rebirthWindow = nullptr;
    int firstGame = 0;     // "FirstGame" as read at start: 1 = a saved game exists
    bool rebirth = false;  // a reload after a rebirth is running
    // True on a new game, and once the offline catch-up has run since the app started.
    bool isFirst = false;
    std::array<bool, kLoadSteps> isLoading{};
    int nLoadCount = 0;  // load errors since the last Load()
    int nErrIdx = 0;     // progress marker of the running step, part of the error text
    double time = 0.0;   // "timeNow" as stored: the clock second the game last ran
    // The load steps in order. Made at creation from the wired components.
    std::vector<LoadStep> loadSteps;

    void Created() override;
    std::vector<std::string_view> Unwired() const override {
        return Missing({{"canvasETC", canvasETC},
                        {"saw", saw},
                        {"heroStore", heroStore},
                        {"war", war},
                        {"map", map},
                        {"build", build},
                        {"main", main},
                        {"movingArea", movingArea},
                        {"achieve", achieve},
                        {"story", story},
                        {"cal", cal},
                        {"mngLang", mngLang},
                        {"events", events},
                        {"etcCanvas", etcCanvas},
                        {"nih", nih},
                        {"nih2", nih2},
                        {"option", option}});
    }
    void Start() override;
    // The app goes to the background and comes back, or quits.
    void OnPause() override;
    void OnResume() override;

    void LangInit();
    // New game or saved game.
    void FirstCheck();
    // The complete first save of a new game, from the components' values. Not flushed: the
    // next frame tick does that.
    void Save();
    void Load();
    void LoadStart();
    void DataLoad(int nStep);
    void ErrLog(const std::string& text);
    void Enqueue(const std::string& text);
    void ClickStory1();
    // The offline catch-up; runs at most once per load, and on every resume of a saved game.
    void UsualLogin();
    // What the army and the regions earned while the game was away, and its popup.
    void LoginReward();
    void LoginRewardClose();
    // The rebirth: the offer, the trade itself, and the reload of the fresh run.
    void RebirthCheck();
    void Rebirth();
    void SceneInit();
    // S of the medal formula: the base income of the conquests, without the continent bonus.
    double ConquestIncome() const;
    static double MedalsFor(double income);

    bool Loaded() const;
    // Tells the player, in the load-error panel and their language, where a copy of the save went.
    void TellCopyKept(int textId, const std::filesystem::path& copy);
    // The diagnostic queue: every problem the game has logged, for the record.
    const std::deque<std::string>& queueLog() const;

private:
    Routine DataLoadRoutine();
    void MakeLoadSteps();
    // Values of the wrong type or out of their range are reported with their key and what they
    // held, and read as the nearest sound value; the steps then only ever see sound values.
    void RepairStoredValues();
    // A new game over a save that held no game: the old file goes aside first.
    void KeepAsideForNewGame();
    void ValidateShopCodes(PrefsStore& prefs, int& marker) const;
    void ValidateEquipmentCodes(PrefsStore& prefs, int& marker) const;
    PrefsStore& prefs() const;

    std::string lastError_;  // the latest error shown, so a step failing on every retry is shown once
};

}  // namespace idlefront
