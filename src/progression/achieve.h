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
#include "platform/component.h"
#include "platform/routine.h"
#include "progression/achieve_balance.h"

namespace idlefront {

class Calculator;
class ETCCanvas;
class GameServices;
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

class Achieve : public Component {
public:
    Map* map = nullptr;
    Main* main = nullptr;
    Calculator* cal = nullptr;
    LanguageMng* mngLang = nullptr;
    GameEvents* events = nullptr;
    ETCCanvas* etc = nullptr;
    GameServices* services = nullptr;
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
                        {"services", services}});
    }
    void LangInit();

    // The claims, one per line's button, and the review popup's accept.
    void FourthCityIndependence();
    void EconomyAchieve();
    void TrainingAchieve();
    void PromotionAchieve();
    void FirstPromotionAchieve();
    void IndependenceCityAchieve();
    void ContinentAchieve();
    void Review();
    void OnShowAchievement();

    // The refreshes, after a counter or the income changed.
    void UpdateAchieve();
    void UpdateEconomy();
    void UpdateTraining();
    void UpdatePromotion();
    void UpdateFirstPromotion();
    void UpdateIndependence();
    void UpdateContinent();

    void StartAchieve();
    void StopButtonInteractable();
    // The counters and steps from the save (the load).
    void LoadCounters(const PrefsStore& prefs, int& marker);

    // Whether every region of continent step `k` is independent, and how many of them are.
    bool ContinentComplete(int k) const;
    int ContinentWon(int k) const;
    static int ContinentSize(int k);
    // The region the fourth-city step `k` asks for.
    static int FourthCityRegion(int k) { return k == 0 ? 3 : 16 * k + 7; }
    bool Claimable(int line) const;

private:
    Routine FourthCityWatcher();
    void FourthCityLabels();
    void Enable(int line, bool on);
    void RefreshBadge();
    void PayDiamonds(int diamonds);
    void Counted(int line, bool complete, double counter, double target, int reward, const std::string& description);
    void MaxLine(int line);
    PrefsStore* prefs() const;

    bool live_ = false;
    Subscription batchTrained_, promoted_, warSettled_, incomeChanged_;
};

}  // namespace idlefront
