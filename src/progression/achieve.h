#pragma once
// The achievements: seven ladders the player climbs one step at a time, each step claimed on
// the achievements panel. Five pay diamonds, the fourth-city line pays gold, and each claimed
// continent makes its regions pay five times. The rest of the game feeds the counters through
// its events; this decides when a step can be claimed, lights the line and the menu badge, pays
// and stores the counters. After enough wars it asks the player for a review.

#include <array>
#include <string>
#include <vector>

#include "common/game_events.h"
#include "common/persistent.h"
#include "core/shop_item.h"
#include "platform/component.h"
#include "platform/routine.h"
#include "progression/achieve_balance.h"

namespace idlefront {

class Calculator;
class ETCCanvas;
class GameServices;
class Grants;
class LanguageMng;
class Main;
class Map;
class Node;
class PrefsStore;
struct Image;
class ProgressBar;
struct Text;

inline constexpr int kAchieveLines = 7;

// The lines, by their button.
namespace achieve_line {
inline constexpr int kFourthCity = 0;
inline constexpr int kEconomy = 1;
inline constexpr int kTraining = 2;
inline constexpr int kPromotion = 3;
inline constexpr int kFirstPromotion = 4;
inline constexpr int kIndependence = 5;
inline constexpr int kContinent = 6;
}  // namespace achieve_line

class Achieve : public Component, public Persistent {
public:
    Map* map = nullptr;
    Main* main = nullptr;
    Calculator* cal = nullptr;
    LanguageMng* mngLang = nullptr;
    GameEvents* events = nullptr;
    ETCCanvas* etc = nullptr;
    GameServices* services = nullptr;
    Grants* grants = nullptr;  // pays the claims
    AchieveBalance balance;

    // The panel: per line its claim button, slider, "a / b" text, reward and description.
    Node* objNewIcon = nullptr;
    std::array<Node*, kAchieveLines> achieveButton{};
    std::array<ProgressBar*, kAchieveLines> slider{};
    std::array<Text*, kAchieveLines> sliderText{};
    std::array<Text*, kAchieveLines> rewardText{};
    std::array<Text*, kAchieveLines> achieveText{};
    Image* gradeImage = nullptr;
    Node* review = nullptr;

    int economyCount = 0;
    int continentCount = 0;
    int trainingCount = 0;
    int training = 0;
    int promotionCount = 0;
    int promotion = 0;
    int firstPromotionCount = 0;
    bool firstPromotionFlag = false;
    int independenceCityCount = 0;
    int independenceCity = 0;
    int fourthCityIndependence = 0;
    std::array<std::string, 14> continentText;
    std::array<std::string, 14> firstPromotionGrade;

    void Created() override;
    void Start() override;
    void Listen(GameEvents& gameEvents);
    std::vector<std::string_view> Unwired() const override {
        return Missing({{"map", map},
                        {"main", main},
                        {"cal", cal},
                        {"mngLang", mngLang},
                        {"events", events},
                        {"etc", etc},
                        {"services", services},
                        {"grants", grants}});
    }
    void LangInit();

    // A line's claim (its button): pays the step reached and moves the line on. The continent's
    // also asks for a review after enough wars.
    void Claim(int line);
    // The review popup's accept.
    void Review();
    void OnShowAchievement();

    // Refreshes every line, or one, after a counter or the income changed.
    void UpdateAchieve();
    void UpdateLine(int line);

    void StartAchieve();
    void StopButtonInteractable();
    // The counters and steps from the save (the load).
    void LoadCounters(const PrefsStore& prefs, int& marker);

    // The counters load early; the lines start once everything they look at is back, and from
    // the first moment of a new game.
    std::vector<Rank> LoadRanks() const override { return {{LoadStep::Achievements}, {LoadStep::Finish, 1}}; }
    void Load(const LoadPass& pass, int& marker) override;
    void Reset(Fresh fresh) override {
        if (fresh == Fresh::NewGame) StartAchieve();
    }
    std::vector<keys::Entry> SavedKeys() const override;

    // Whether every region of continent step `k` is independent, and how many of them are.
    bool ContinentComplete(int k) const;
    int ContinentWon(int k) const;
    static int ContinentSize(int k);
    // The region the fourth-city step `k` asks for.
    static int FourthCityRegion(int k) { return k == 0 ? 3 : 16 * k + 7; }
    bool Claimable(int line) const;

    // What a step pays: diamonds or gold (nothing for the continents, which pay in income).
    struct Reward {
        Currency currency = Currency::Diamond;
        double amount = 0.0;
    };
    // Where a line stands: its step, how far towards the step's target, and what the panel says.
    struct Standing {
        int step = 0;
        bool complete = false;  // every step claimed
        bool reached = false;   // the step can be claimed
        double progress = 0.0;  // of 1, for the slider
        std::string progressText, rewardText, description;
        Reward reward;
    };
    Standing StandingOf(int line) const;

private:
    Routine FourthCityWatcher();
    void Enable(int line, bool on);
    void RefreshBadge();
    void Pay(const Reward& reward);
    void AskForReview();
    void StoreLine(int line);
    void MaxLine(int line);
    PrefsStore* prefs() const;

    bool live_ = false;
    Subscription batchTrained_, promoted_, warSettled_, incomeChanged_;
};

}  // namespace idlefront
