#pragma once
// Saving and loading. A new game writes the whole first save; a saved game comes back through
// twenty load steps, each running the owners of its step (the registry of persistent owners)
// and guarded on its own: a step that fails is reported on screen and tried again on the next
// frames, while the others carry on. The new-game decision, the welcome back's screen and the
// rebirth's screen are this component's own; what the owners keep, they restore, reset and
// catch up themselves.

#include <array>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/persistent.h"
#include "common/save_keys.h"
#include "common/signal.h"
#include "platform/component.h"
#include "platform/prefs_store.h"
#include "platform/routine.h"

namespace idlefront {

class AdMob;
class Calculator;
class ETCCanvas;
class FacebookAd;
class Grants;
class GameEvents;
class LanguageMng;
class Main;
class Map;
class Node;
class SoldierAndWeapon;
struct Text;

class SaveLoadRebirth : public Component, public Persistent {
public:
    // One load step: the prefix of its error text, whether the text carries the progress marker,
    // and the work: the step's owners restore their keys.
    struct LoadStepRun {
        std::string_view prefix;
        bool marked = true;
        std::function<void(int& marker)> run;
    };

    ETCCanvas* canvasETC = nullptr;
    Main* main = nullptr;
    Map* map = nullptr;                // the conquests the rebirth's offer is worked out from
    SoldierAndWeapon* saw = nullptr;   // the army the welcome back's soldiers join
    Calculator* cal = nullptr;
    LanguageMng* mngLang = nullptr;
    GameEvents* events = nullptr;
    // Every owner of saved keys, in its ranks: the load's steps, the resets and the catch-up run it.
    PersistentRegistry owners;
    Node* etcCanvas = nullptr;  // pushed before an overlay
    AdMob* adMob = nullptr;          // the welcome back's advert button and its video
    FacebookAd* facebookAd = nullptr;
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
    // The load steps in order, each running the owners of its step.
    std::vector<LoadStepRun> loadSteps;

    void Created() override;
    std::vector<std::string_view> Unwired() const override {
        return Missing({{"canvasETC", canvasETC},
                        {"main", main},
                        {"map", map},
                        {"saw", saw},
                        {"cal", cal},
                        {"mngLang", mngLang},
                        {"events", events},
                        {"etcCanvas", etcCanvas},
                        {"adMob", adMob},
                        {"facebookAd", facebookAd}});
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
    // The offline catch-up; runs at most once per load, and on every resume of a saved game.
    void UsualLogin();
    // What the army and the regions earned while the game was away, and its popup.
    void LoginReward();
    void LoginRewardClose();
    // The welcome back's advert button: its gold again for a video.
    void AdLoginReward();
    // The doubled welcome back comes as a grant: the gold once more, then the popup closes.
    void ReceiveGrants(Grants& grants);
    // The rebirth: the offer, the trade itself, and the reload of the fresh run.
    void RebirthCheck();
    void Rebirth();
    void SceneInit();
    // Another whole key set comes into the running game (the cloud load): it replaces the save,
    // the owners go back to what a start holds before its load, and the game loads it as a start
    // would, the catch-up of its absence included.
    void LoadKeySet(const std::map<std::string, PrefsStore::Value, std::less<>>& keySet);
    // The cloud record of this game: the owners' carried keys, the ones the game keeps in memory
    // taken from memory.
    std::string CloudSave() const;

    // The load's own part of the save: the clock of the load, the rebirth's flag, the catch-up
    // after the factories, the load's second and the layout flag.
    std::vector<Rank> LoadRanks() const override;
    void Load(const LoadPass& pass, int& marker) override;
    std::vector<keys::Entry> SavedKeys() const override;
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
    LoadPass Pass(LoadStep step);
    PrefsStore& prefs() const;
    // Lights the welcome back's advert button once either network holds a video.
    Routine AdLodingCheck();

    std::string lastError_;
    Subscription doubledWelcomeBack_;
    bool doubled_ = false;  // the welcome back shown now was paid a second time  // the latest error shown, so a step failing on every retry is shown once
};

}  // namespace idlefront
