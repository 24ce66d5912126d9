#include "progression/achieve.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include <fmt/format.h>

#include "common/save_keys.h"
#include "core/main.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "platform/prefs_store.h"
#include "production/soldier_and_weapon.h"
#include "services/game_services.h"
#include "text/calculator.h"
#include "text/language_mng.h"
#include "ui/popup_manager.h"
#include "war/map.h"

namespace idlefront {

namespace {

constexpr int kSteps[kAchieveLines] = {6, 10, 8, 8, 14, 9, 14};
constexpr int kTextLiberated = 139;
constexpr int kTextFirstFourthCity = 155;
constexpr int kTextIncome = 156;
constexpr int kTextTrain = 157;
constexpr int kTextPromote = 158;
constexpr int kTextWars = 159;
constexpr int kTextFirstPromotion = 160;
constexpr int kTextPattern = 161;
constexpr int kTextSoldiersPattern = 162;
constexpr int kTextFirstRank = 163;
constexpr int kTextFirstContinent = 381;
constexpr int kTextFirstFourthReward = 395;
constexpr int kReviewWars = 21;
constexpr const char* kMax = "MAX";

// The slot a soldier rank is counted in: the weapon slots sit between the upper ranks.
constexpr int SlotOfRank(int rank) { return rank < 14 ? rank : rank < 17 ? rank + 1 : rank + 2; }
static_assert(RankOfSlot(SlotOfRank(13)) == 13 && RankOfSlot(SlotOfRank(14)) == 14 && RankOfSlot(SlotOfRank(17)) == 17);

// A counter only grows, and stops at the top of its stored type rather than wrapping round.
int AddClamped(int counter, long long more) {
    const long long sum = static_cast<long long>(counter) + std::max(0LL, more);
    return static_cast<int>(std::min<long long>(sum, std::numeric_limits<std::int32_t>::max()));
}

// The regions of continent step k: sixteen each, but the polar continent has eight.
int FirstRegion(int k) { return k <= 6 ? 16 * k : 16 * k - 8; }

}  // namespace

// Nothing is written before the game has begun: a save that the start still has to tell apart
// from a new game must not find the achievements' keys in it first.
PrefsStore* Achieve::prefs() const { return live_ ? engine().prefs : nullptr; }

void Achieve::Created() {
    if (mngLang) mngLang->AddObserver(this, [this] { LangInit(); });
}

void Achieve::Start() { LangInit(); }

void Achieve::Listen(GameEvents& gameEvents) {
    events = &gameEvents;
    batchTrained_ = events->batchTrained.Connect(
        [this](const BatchTrained& b) {
            training = AddClamped(training, b.soldiers);
            UpdateTraining();
        },
        listen::kAchievements);
    promoted_ = events->promoted.Connect(
        [this](const SlotCounts& promotedInto) {
            if (firstPromotionCount < kSteps[achieve_line::kFirstPromotion]) {
                const int rank = balance.firstPromotionAchieve[static_cast<std::size_t>(firstPromotionCount)];
                if (promotedInto[static_cast<std::size_t>(SlotOfRank(rank))] >= 1) {
                    firstPromotionFlag = true;
                    UpdateFirstPromotion();
                }
            }
            long long soldiers = 0;
            for (int s = 0; s < kEventSlots; ++s)
                if (!IsWeaponSlot(s)) soldiers += promotedInto[static_cast<std::size_t>(s)];
            promotion = AddClamped(promotion, soldiers);
            UpdatePromotion();
        },
        listen::kAchievements);
    // Every war counts for the wars-fought line, won or lost.
    warSettled_ = events->warSettled.Connect(
        [this](const WarSettled& w) {
            independenceCity = AddClamped(independenceCity, 1);
            UpdateIndependence();
            UpdateEconomy();
            if (w.victory) UpdateContinent();
        },
        listen::kAchievements);
    incomeChanged_ = events->incomeChanged.Connect([this](double) { UpdateEconomy(); }, listen::kAchievements);
}

void Achieve::LangInit() {
    if (!mngLang) return;
    for (std::size_t i = 0; i < firstPromotionGrade.size(); ++i)
        firstPromotionGrade[i] = mngLang->GetText(kTextFirstRank + static_cast<int>(i));
    std::string liberated = mngLang->GetText(kTextLiberated);
    std::erase(liberated, '\n');
    for (int k = 0; k < 14; ++k) {
        std::string name;
        if (k <= 6)
            name = mngLang->GetText(kTextFirstContinent + k);
        else if (k == 7)
            name = fmt::format("{} & {}", mngLang->GetText(438), mngLang->GetText(437));
        else {
            static constexpr int kSpaceNames[] = {447, 441, 442, 448, 445, 446};
            name = mngLang->GetText(kSpaceNames[k - 8]);
        }
        continentText[static_cast<std::size_t>(k)] = fmt::format("{} {}", name, liberated);
    }
    for (Text* t : sliderText)
        if (t) t->font = mngLang->fontUsed;
    for (Text* t : rewardText)
        if (t) t->font = mngLang->fontUsed;
    for (Text* t : achieveText)
        if (t) {
            t->font = mngLang->fontUsed;
            t->bold = mngLang->IsArial();
        }
    FourthCityLabels();
    UpdateAchieve();
}

bool Achieve::ContinentComplete(int k) const { return k >= 0 && k < 14 && ContinentWon(k) == ContinentSize(k); }

int Achieve::ContinentSize(int k) { return k == 6 ? 8 : 16; }

int Achieve::ContinentWon(int k) const {
    if (!map || k < 0 || k >= 14) return 0;
    int won = 0;
    for (int r = FirstRegion(k); r < FirstRegion(k) + ContinentSize(k); ++r)
        won += map->region[static_cast<std::size_t>(r)].independence ? 1 : 0;
    return won;
}

bool Achieve::Claimable(int line) const {
    const Node* b = line >= 0 && line < kAchieveLines ? achieveButton[static_cast<std::size_t>(line)] : nullptr;
    return b && b->button && b->button->enabled;
}

void Achieve::Enable(int line, bool on) {
    if (Node* b = achieveButton[static_cast<std::size_t>(line)]; b && b->button) b->button->enabled = on;
}

void Achieve::RefreshBadge() {
    bool any = false;
    for (int line = 0; line < kAchieveLines; ++line) any = any || Claimable(line);
    if (objNewIcon) objNewIcon->SetActive(any);
}

void Achieve::MaxLine(int line) {
    const auto i = static_cast<std::size_t>(line);
    if (slider[i]) slider[i]->SetValue(1.0f);
    for (Text* t : {sliderText[i], rewardText[i], achieveText[i]})
        if (t) t->content = kMax;
    Enable(line, false);
}

void Achieve::Counted(int line, bool complete, double counter, double target, int reward,
                      const std::string& description) {
    if (complete) {
        MaxLine(line);
        RefreshBadge();
        return;
    }
    const auto i = static_cast<std::size_t>(line);
    if (rewardText[i]) rewardText[i]->content = std::to_string(reward);
    if (achieveText[i]) achieveText[i]->content = description;
    // The income can fall again (a skill runs out, a rebirth): the button follows the condition
    // both ways, so it never stays lit for a claim that would pay nothing.
    Enable(line, counter >= target);
    if (slider[i]) slider[i]->SetValue(static_cast<float>(std::clamp(counter / target, 0.0, 1.0)));
    if (sliderText[i] && cal) sliderText[i]->content = cal->ChangeNumber(counter) + " / " + cal->ChangeNumber(target);
    RefreshBadge();
}

void Achieve::UpdateAchieve() {
    UpdateTraining();
    UpdatePromotion();
    UpdateFirstPromotion();
    UpdateIndependence();
    UpdateContinent();
    UpdateEconomy();
}

void Achieve::UpdateEconomy() {
    const int k = economyCount;
    const bool complete = k >= kSteps[achieve_line::kEconomy];
    const double target = complete ? 1.0 : balance.economyAchieve[static_cast<std::size_t>(k)];
    const std::string description =
        complete || !mngLang || !cal ? std::string() : mngLang->GetText(kTextPattern, {mngLang->GetText(kTextIncome), cal->ChangeNumber(target)});
    Counted(achieve_line::kEconomy, complete, main ? main->autoGold : 0.0, target,
            complete ? 0 : balance.economyReward[static_cast<std::size_t>(k)], description);
    if (PrefsStore* p = prefs()) keys::achieveEconomyCount.Set(*p, economyCount);
}

void Achieve::UpdateTraining() {
    const int k = trainingCount;
    const bool complete = k >= kSteps[achieve_line::kTraining];
    const double target = complete ? 1.0 : balance.trainingAchieve[static_cast<std::size_t>(k)];
    const std::string description = complete || !mngLang || !cal
                                        ? std::string()
                                        : mngLang->GetText(kTextSoldiersPattern, {mngLang->GetText(kTextTrain), cal->ChangeNumber(target)});
    Counted(achieve_line::kTraining, complete, training, target,
            complete ? 0 : balance.trainingReward[static_cast<std::size_t>(k)], description);
    if (PrefsStore* p = prefs()) {
        keys::achieveTrainingCount.Set(*p, trainingCount);
        keys::achieveTraining.Set(*p, training);
    }
}

void Achieve::UpdatePromotion() {
    const int k = promotionCount;
    const bool complete = k >= kSteps[achieve_line::kPromotion];
    const double target = complete ? 1.0 : balance.promotionAchieve[static_cast<std::size_t>(k)];
    const std::string description = complete || !mngLang || !cal
                                        ? std::string()
                                        : mngLang->GetText(kTextSoldiersPattern, {mngLang->GetText(kTextPromote), cal->ChangeNumber(target)});
    Counted(achieve_line::kPromotion, complete, promotion, target,
            complete ? 0 : balance.promotionReward[static_cast<std::size_t>(k)], description);
    if (PrefsStore* p = prefs()) {
        keys::achievePromotionCount.Set(*p, promotionCount);
        keys::achievePromotion.Set(*p, promotion);
    }
}

void Achieve::UpdateIndependence() {
    const int k = independenceCityCount;
    const bool complete = k >= kSteps[achieve_line::kIndependence];
    const int target = complete ? 1 : balance.independenceCityAchieve[static_cast<std::size_t>(k)];
    const std::string description =
        complete || !mngLang ? std::string() : mngLang->GetText(kTextPattern, {mngLang->GetText(kTextWars), std::to_string(target)});
    Counted(achieve_line::kIndependence, complete, independenceCity, target,
            complete ? 0 : balance.independenceCityReward[static_cast<std::size_t>(k)], description);
    if (PrefsStore* p = prefs()) {
        keys::achieveIndependenceCityCount.Set(*p, independenceCityCount);
        keys::achieveIndependenceCity.Set(*p, independenceCity);
    }
}

void Achieve::UpdateFirstPromotion() {
    const int k = firstPromotionCount;
    const auto i = static_cast<std::size_t>(achieve_line::kFirstPromotion);
    if (k >= kSteps[achieve_line::kFirstPromotion]) {
        MaxLine(achieve_line::kFirstPromotion);
        if (gradeImage) gradeImage->picture = "rank_17";
    } else {
        const int rank = balance.firstPromotionAchieve[static_cast<std::size_t>(k)];
        if (rewardText[i]) rewardText[i]->content = std::to_string(balance.firstPromotionReward[static_cast<std::size_t>(k)]);
        if (achieveText[i] && mngLang)
            achieveText[i]->content = mngLang->GetText(kTextPattern, {mngLang->GetText(kTextFirstPromotion),
                                                                    firstPromotionGrade[static_cast<std::size_t>(rank - 4)]});
        if (gradeImage) gradeImage->picture = fmt::format("rank_{}", rank);
        if (slider[i]) slider[i]->SetValue(firstPromotionFlag ? 1.0f : 0.0f);
        if (sliderText[i]) sliderText[i]->content = firstPromotionFlag ? "1 / 1" : "0 / 1";
        if (firstPromotionFlag) Enable(achieve_line::kFirstPromotion, true);
    }
    RefreshBadge();
    if (PrefsStore* p = prefs()) {
        keys::achieveFirstPromotionCount.Set(*p, firstPromotionCount);
        keys::achieveFirstPromotionFlag.Set(*p, firstPromotionFlag ? 1 : 0);
    }
}

void Achieve::UpdateContinent() {
    const int k = continentCount;
    if (main) {
        main->continentAchieve = k;
        main->AutoGoldCalculator_Base();
        main->AutoGoldCalculator_SystemHero();
    }
    const auto i = static_cast<std::size_t>(achieve_line::kContinent);
    if (k < 14) {
        if (achieveText[i]) achieveText[i]->content = continentText[static_cast<std::size_t>(k)];
        const int won = ContinentWon(k), size = ContinentSize(k);
        if (slider[i]) slider[i]->SetValue(static_cast<float>(won) / static_cast<float>(size));
        if (sliderText[i]) sliderText[i]->content = fmt::format("{} / {}", won, size);
        if (rewardText[i]) rewardText[i]->content = "x5";
        if (ContinentComplete(k)) {
            Enable(achieve_line::kContinent, true);
            RefreshBadge();
            if (events) events->continentClaimable.Publish(k);
        }
    } else {
        MaxLine(achieve_line::kContinent);
    }
    RefreshBadge();
    if (PrefsStore* p = prefs()) keys::achieveContinentCount.Set(*p, continentCount);
}

void Achieve::PayDiamonds(int diamonds) {
    if (!main) return;
    main->EffectShowDia(fmt::format("+ {}", diamonds));
    main->EarnDiamond(diamonds);
}

void Achieve::EconomyAchieve() {
    const int k = economyCount;
    if (k >= kSteps[achieve_line::kEconomy] || !main || !(balance.economyAchieve[static_cast<std::size_t>(k)] <= main->autoGold))
        return;
    PayDiamonds(balance.economyReward[static_cast<std::size_t>(k)]);
    economyCount += 1;
    Enable(achieve_line::kEconomy, false);
    UpdateAchieve();
}

void Achieve::TrainingAchieve() {
    const int k = trainingCount;
    if (k >= kSteps[achieve_line::kTraining] || training < balance.trainingAchieve[static_cast<std::size_t>(k)]) return;
    PayDiamonds(balance.trainingReward[static_cast<std::size_t>(k)]);
    trainingCount += 1;
    Enable(achieve_line::kTraining, false);
    UpdateAchieve();
}

void Achieve::PromotionAchieve() {
    const int k = promotionCount;
    if (k >= kSteps[achieve_line::kPromotion] || promotion < balance.promotionAchieve[static_cast<std::size_t>(k)]) return;
    PayDiamonds(balance.promotionReward[static_cast<std::size_t>(k)]);
    promotionCount += 1;
    Enable(achieve_line::kPromotion, false);
    UpdateAchieve();
}

void Achieve::FirstPromotionAchieve() {
    const int k = firstPromotionCount;
    if (k >= kSteps[achieve_line::kFirstPromotion] || !firstPromotionFlag) return;
    firstPromotionFlag = false;
    PayDiamonds(balance.firstPromotionReward[static_cast<std::size_t>(k)]);
    firstPromotionCount += 1;
    Enable(achieve_line::kFirstPromotion, false);
    UpdateAchieve();
}

void Achieve::IndependenceCityAchieve() {
    const int k = independenceCityCount;
    if (k >= kSteps[achieve_line::kIndependence] ||
        independenceCity < balance.independenceCityAchieve[static_cast<std::size_t>(k)])
        return;
    PayDiamonds(balance.independenceCityReward[static_cast<std::size_t>(k)]);
    independenceCityCount += 1;
    Enable(achieve_line::kIndependence, false);
    UpdateAchieve();
}

void Achieve::FourthCityIndependence() {
    const int k = fourthCityIndependence;
    if (k >= kSteps[achieve_line::kFourthCity] || !map || !main ||
        !map->region[static_cast<std::size_t>(FourthCityRegion(k))].independence)
        return;
    main->EarnGold(balance.fourthCityIndependenceReward[static_cast<std::size_t>(k)]);
    Enable(achieve_line::kFourthCity, false);
    fourthCityIndependence += 1;
    if (PrefsStore* p = prefs()) keys::fourthCityIndependence.Set(*p, fourthCityIndependence);
    FourthCityLabels();
    UpdateAchieve();
}

void Achieve::ContinentAchieve() {
    const int k = continentCount;
    if (k > 13) return;
    if (ContinentComplete(k)) {
        continentCount += 1;
        Enable(achieve_line::kContinent, false);
        // The claimed continents pay five times from here on: the income follows at once.
        UpdateAchieve();
    }
    PrefsStore* p = prefs();
    if (p && review && etc && keys::Review.Get(*p) != 1 && independenceCity >= kReviewWars &&
        !PopupManager::_checkStack(review))
        etc->OpenEtc(review);
}

void Achieve::Review() {
    PrefsStore* p = prefs();
    // Paid once: a second press (or a popup left over from before) finds the review given.
    if (!p || keys::Review.Get(*p) == 1) {
        PopupManager::_stackPop();
        return;
    }
    PayDiamonds(1);
    keys::Review.Set(*p, 1);
    PopupManager::_stackPop();
    if (!balance.storePage.empty()) engine().device.OpenLink(balance.storePage);
}

void Achieve::OnShowAchievement() {
    if (services) services->ShowAchievements();
}

void Achieve::FourthCityLabels() {
    const auto i = static_cast<std::size_t>(achieve_line::kFourthCity);
    const int k = fourthCityIndependence;
    if (k >= kSteps[achieve_line::kFourthCity]) {
        MaxLine(achieve_line::kFourthCity);
        return;
    }
    if (!mngLang) return;
    const int region = FourthCityRegion(k);
    if (k == 0) {
        if (rewardText[i]) rewardText[i]->content = mngLang->GetText(kTextFirstFourthReward);
        if (achieveText[i]) achieveText[i]->content = mngLang->GetText(kTextFirstFourthCity);
    } else {
        std::string liberated = mngLang->GetText(kTextLiberated);
        std::erase(liberated, '\n');
        if (achieveText[i] && map)
            achieveText[i]->content = fmt::format("{} {}", map->region[static_cast<std::size_t>(region)].regionName, liberated);
        if (rewardText[i] && cal) rewardText[i]->content = cal->ChangeNumber(balance.fourthCityIndependenceReward[static_cast<std::size_t>(k)]);
    }
    const bool won = map && map->region[static_cast<std::size_t>(region)].independence;
    if (slider[i]) slider[i]->SetValue(won ? 1.0f : 0.0f);
    if (sliderText[i]) sliderText[i]->content = won ? "1 / 1" : "0 / 1";
}

Routine Achieve::FourthCityWatcher() {
    for (;;) {
        if (fourthCityIndependence >= kSteps[achieve_line::kFourthCity]) {
            FourthCityLabels();
            co_return;
        }
        if (map && map->region[static_cast<std::size_t>(FourthCityRegion(fourthCityIndependence))].independence) {
            FourthCityLabels();
            Enable(achieve_line::kFourthCity, true);
            RefreshBadge();
        }
        co_await Seconds{1.0};
    }
}

void Achieve::StartAchieve() {
    live_ = true;
    for (int line = 0; line < kAchieveLines; ++line) Enable(line, false);
    FourthCityLabels();
    StopRoutine("FourthCityWatcher");
    StartRoutine("FourthCityWatcher", FourthCityWatcher());
    UpdateAchieve();
}

void Achieve::StopButtonInteractable() { StopRoutine("FourthCityWatcher"); }

void Achieve::LoadCounters(const PrefsStore& p, int& marker) {
    live_ = true;
    marker = 0;
    fourthCityIndependence = std::clamp(keys::fourthCityIndependence.Get(p), 0, kSteps[achieve_line::kFourthCity]);
    marker = 1;
    continentCount = std::clamp(keys::achieveContinentCount.Get(p), 0, kSteps[achieve_line::kContinent]);
    // The claimed continents pay five times from the first income the load works out, the
    // welcome back's included.
    if (main) main->continentAchieve = continentCount;
    marker = 2;
    economyCount = std::clamp(keys::achieveEconomyCount.Get(p), 0, kSteps[achieve_line::kEconomy]);
    marker = 3;
    trainingCount = std::clamp(keys::achieveTrainingCount.Get(p), 0, kSteps[achieve_line::kTraining]);
    training = std::max(0, keys::achieveTraining.Get(p));
    marker = 4;
    promotionCount = std::clamp(keys::achievePromotionCount.Get(p), 0, kSteps[achieve_line::kPromotion]);
    promotion = std::max(0, keys::achievePromotion.Get(p));
    marker = 5;
    firstPromotionCount = std::clamp(keys::achieveFirstPromotionCount.Get(p), 0, kSteps[achieve_line::kFirstPromotion]);
    firstPromotionFlag = keys::achieveFirstPromotionFlag.Get(p) == 1;
    marker = 6;
    independenceCityCount = std::clamp(keys::achieveIndependenceCityCount.Get(p), 0, kSteps[achieve_line::kIndependence]);
    independenceCity = std::max(0, keys::achieveIndependenceCity.Get(p));
}

}  // namespace idlefront
