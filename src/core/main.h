#pragma once
// The game's central state: resources, army power, idle income, the clock of the frame and
// the timing of the war in progress, with the displays of those values.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/factor_set.h"
#include "common/game_events.h"
#include "common/persistent.h"
#include "core/shop_item.h"
#include "platform/audio.h"
#include "platform/component.h"
#include "platform/routine.h"
#include "platform/ui.h"

namespace idlefront {

class Calculator;
class IncomeSource;
namespace keys {
class Sources;
}
class LanguageMng;
class Node;
class PrefsStore;
class WarClock;

namespace factor {
// The medal upgrades 2 to 6, one income factor each, in the order the income multiplies them.
inline constexpr std::array<std::string_view, 5> kMedalEconomy{"medal2", "medal3", "medal4", "medal5", "medal6"};
}  // namespace factor

class Main : public Component, public Persistent {
public:
    // What raises the idle income: the heroes (`factor::kHeroes`), the medal upgrades
    // (`factor::kMedalEconomy`), the running skills and the income buff. `heroEconomy`,
    // `systemEconomy` and `heroSkillEffect` are read from it at every change, and the income
    // worked out again.
    FactorSet incomeFactors;
    std::vector<float> systemEconomy = std::vector<float>(5, 1.0f);
    Calculator* calculator = nullptr;
    GameEvents* events = nullptr;
    keys::Sources* keySources = nullptr;   // where the whole-save writers find the resources
    const IncomeSource* income = nullptr;  // the conquests' income (the map)
    WarClock* war = nullptr;               // the war in progress
    Node* objWarResult = nullptr;          // the war result panel, which the back key closes on the map
    Text* powerDisplay = nullptr;
    Text* goldDisplay = nullptr;
    Text* medalDisplay = nullptr;
    Text* diamondDisplay = nullptr;
    Text* autoGoldDisplay = nullptr;
    int diamond = 0;
    double power = 0.0;  // the army's power, as the roster reports it
    double gold = 0.0;
    double heroSkillEffect = 1.0;
    int continentAchieve = 0;
    double autoGold = 0.0;
    double autoGold_Base = 0.0;
    double heroEconomy = 1.0;
    double medal = 0.0;
    int leftTime = 0;
    double timeNow = 0.0;
    bool warOver = false;
    bool screenPressed = false;
    int screenPresses = 0;  // touches that began on the play area this frame
    ProgressBar* warProgressBar = nullptr;
    Text* leftTimeText = nullptr;
    Node* etcCanvas = nullptr;
    Node* exit = nullptr;
    Node* objCloud = nullptr;
    Node* objMapCanvas = nullptr;
    Node* objEffectPow = nullptr;
    Node* objEffectGold = nullptr;
    Node* objEffectDia = nullptr;
    Text* txtEffectPow = nullptr;
    Text* txtEffectGold = nullptr;
    Text* txtEffectDia = nullptr;
    MusicPlayer* BGM1 = nullptr;
    MusicPlayer* BGM2 = nullptr;
    Routine display;
    std::string s_minute;
    std::string s_second;
    int space = 0;
    LanguageMng* mngLang = nullptr;

    Main();
    void Created() override;
    void Start() override;
    void Update() override;
    void Listen(GameEvents& gameEvents);
    std::vector<std::string_view> Unwired() const override {
        return Missing({{"calculator", calculator},
                        {"events", events},
                        {"keySources", keySources},
                        {"income", income},
                        {"war", war},
                        {"mngLang", mngLang}});
    }

    void LangInit();
    void StartDisplay();
    void StopDisplay();
    // One touch began on the play area.
    void CheckFinger() {
        screenPressed = true;
        ++screenPresses;
    }
    // The roster's report of the army's power, shown in the top bar.
    void SetPower(double armyPower);
    void AutoGoldCalculator_Base();
    void AutoGoldCalculator_SystemHero();
    void LeftTime();
    void WarCheck();
    void EffectShowPow(const std::string& text);
    void EffectShowGold(const std::string& text);
    void EffectShowDia(const std::string& text);
    void Quit();

    // Gold, medals and diamonds change here and nowhere else. Spending: true and paid (the key
    // written, the texts refreshed) when the balance covers the price, false and nothing changed
    // otherwise. Earning never takes away: a negative or unknown amount is ignored.
    bool SpendGold(double price);
    bool SpendMedal(double price);
    bool SpendDiamond(int price);
    bool Spend(Currency currency, double price);
    void EarnGold(double amount);
    void EarnMedal(double amount);
    void EarnDiamond(int amount);
    double Balance(Currency currency) const;

    // Restoring the resources from the save (the load).
    void LoadResources(const PrefsStore& prefs, int& marker);
    // The world stage moves on (the north won, space reached) or back (the rebirth); its key too.
    // Both publish `stageChanged`: nobody else reads `space` to follow the stage.
    void SetStage(int stage);
    // The world stage and the clock of the load (its last steps).
    void LoadStage(const PrefsStore& prefs, double loadTime);
    // Writes the four keys the frame tick keeps; the new game and the rebirth write them too.
    void WriteFastKeys();

    // The resources, the income worked out from what the load brought back, the world stage
    // and the load's clock; the rebirth takes the world back to its first stage.
    std::vector<Rank> LoadRanks() const override;
    void Load(const LoadPass& pass, int& marker) override;
    void Reset(Fresh fresh) override;
    std::vector<keys::Entry> SavedKeys() const override;

private:
    Routine Display();
    Routine DisplayAutoGold();
    void RefreshResourceTexts();
    void BackKey();
    void GoldChanged();

    // What a resource text of the top bar was last made from: made again every frame with the
    // same value and the same unit words, it would come out the same.
    struct ShownNumber {
        std::uint64_t valueBits = 0;
        std::uint64_t units = 0;
        bool valid = false;
        std::string content;
    };
    void ShowNumber(Text* text, ShownNumber& last, double value, bool shortUnits);
    ShownNumber shownPower_, shownGold_, shownMedal_, shownDiamond_;
    keys::NumberTextKey::Written goldWritten_, medalWritten_;  // the fast keys' texts

    Subscription warSettled_;
    static void ShowEffect(Node* obj, Text* txt, const std::string& text);
};

}  // namespace idlefront
