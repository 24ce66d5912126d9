/*
 * Holds the hero records and runs what surrounds them: levels and prices, card draws and renewals,
 * the hero popup, the equipment slots and their part of the save. SetBalance builds the records, a
 * level comes from the save or a purchase, and UpdateHeroInfo turns it into prices and factors.
 * Equipped slots lend their factors to RecomputeSums, and UpdateAbilityText passes the sums on to
 * income, training and battle. The slots are locked during a war, so a hero bought then waits
 * until LockSlots lets it in. Loading must follow the same chain: levels, then factors, then cards
 * and equipment.
 */
#include "heroes/hero_store.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "common/balance_heroes.h"
#include "common/game_events.h"
#include "common/number_format.h"
#include "common/random_number.h"
#include "common/save_keys.h"
#include "core/grant.h"
#include "core/main.h"
#include "heroes/equip_hero.h"
#include "heroes/hero_item.h"
#include "heroes/hero_skill.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "platform/prefs_store.h"
#include "production/barracks.h"
#include "production/factory.h"
#include "text/calculator.h"
#include "text/language_mng.h"
#include "ui/popup_manager.h"
#include "war/war.h"

namespace idlefront {

namespace {

constexpr int kTextAttack = 97, kTextEconomy = 98, kTextTraining = 99, kTextHealing = 100;
constexpr int kTextCount = 411;
constexpr int kTextSecond = 223;
constexpr int kTextLevelWord = 639;
constexpr int kDraws = 10000;

// The last n of each hero's share of the draws 0 to 9999; past the last bound comes hero 24.
constexpr std::array<int, 24> kDrawBounds{1170, 2340, 3510, 4680, 5850, 7020, 7420, 7820, 8220, 8620, 9020, 9120,
                                          9220, 9320, 9420, 9520, 9620, 9720, 9820, 9850, 9880, 9910, 9940, 9970};

// Each group of texts lies in two runs: hero names at 106 to 122 and from 418 for code 17 on,
// skill names at 123 to 128 and from 426, descriptions at 129 to 134 and from 431. The runs touch,
// so one more hero or skill type would read into the neighbouring group unless these formulas
// change too.
int NameText(int code) { return code <= 16 ? 106 + code : 401 + code; }
int SkillNameText(int type) { return type <= 5 ? 123 + type : 420 + type; }
int SkillDescriptionText(int type) { return type <= 5 ? 129 + type : 425 + type; }

// Any other kind counts as economy, as it does in RecomputeSums. The two switches must agree, or a
// card would name one ability while the factor went into another sum.
int AbilityNameText(int kind) {
    switch (kind) {
        case kAbilityAttack: return kTextAttack;
        case kAbilityTraining: return kTextTraining;
        case kAbilityHealing: return kTextHealing;
        default: return kTextEconomy;
    }
}

void SetShown(Node* n, bool shown) {
    if (n) n->SetActive(shown);
}

std::string SecondsText(double s) { return FormatGeneral15(s); }

// Letters, not bytes, of a UTF-8 text.
std::size_t Characters(const std::string& text) {
    std::size_t n = 0;
    // In UTF-8 a byte of the form 10xxxxxx continues a letter, so only the other bytes are
    // counted: an é of two bytes adds 1.
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

// What stands where there is no value: a dash.
void Dash(std::string& text) { text.assign(1, '-'); }

}  // namespace

// The last entry of each array stands for its whole row here; the loops over these arrays test
// each entry for null.
std::vector<std::string_view> HeroStore::Unwired() const {
    return Missing({{"war", war},
                    {"main", main},
                    {"cal", cal},
                    {"events", events},
                    {"mngLang", mngLang},
                    {"bar", bar[2]},
                    {"factoryAdd", factoryAdd[2]},
                    {"heroItem", heroItem[2]},
                    {"equipHero", equipHero[3]},
                    {"heroSkill", heroSkill[3]},
                    {"shop", shop},
                    {"paidRenewal", paidRenewal},
                    {"popUp", popUp}});
}

void HeroStore::Created() {
    if (mngLang) mngLang->AddObserver(this, [this] { LangInit(); });
}

void HeroStore::Start() {
    LangInit();
    isHighGrade = false;
    UpdateAbilityText();
}

// The start of a war locks the slots; its settlement frees them and lets in the heroes that were
// bought meanwhile.
void HeroStore::Listen(GameEvents& gameEvents) {
    events = &gameEvents;
    warStarted_ = events->warStarted.Connect([this](int) { LockSlots(true); }, listen::kHeroes);
    warSettled_ = events->warSettled.Connect([this](const WarSettled&) { LockSlots(false); }, listen::kHeroes);
}

void HeroStore::ReceiveGrants(Grants& grants) {
    freeRenewals_ = grants.Receive(GrantKind::HeroRenewal, [this](const Grant&) {
        FillFreeRenewals();
        return true;
    });
}

// renewalStartTime can stay as it is: it is set anew when a renewal is next spent from the full
// count. A charge routine still running sees the full count at its next pass and ends.
void HeroStore::FillFreeRenewals() {
    renewalCount = kRenewalMax;
    SaveRenewal();
    ShowRenewal(0.0);
}

void HeroStore::SetBalance(const balance::Heroes& b) {
    // The records start afresh, unowned and unequipped, so this has to come before the levels are
    // loaded.
    hero.assign(b.heroes.size(), Hero{});
    for (std::size_t i = 0; i < b.heroes.size(); ++i) {
        const balance::HeroLine& line = b.heroes[i];
        Hero& h = hero[i];
        const std::string n = std::to_string(i);
        h.heroCode = static_cast<int>(i);
        h.heroAnimator = fmt::format("hero_{}", n);
        h.heroSprite = fmt::format("hero_{}", n);
        h.heroIconSprite = fmt::format("hero_icon_{}", n);
        h.heroGrade = line.grade;
        h.heroAbilityCode = line.abilityCode;
        h.heroAbilityDataType = line.abilityDataType;
        // A factor of 1 changes nothing; the real one arrives with UpdateHeroInfo. The names get
        // their places now, since ChangeAbilityName only fills places that exist.
        h.heroAbility.assign(line.abilityCode.size(), 1.0);
        h.heroAbilityName.assign(line.abilityCode.size(), std::string());
        h.skillCode = line.skillCode;
        h.skillCoolTime.assign(line.skillCoolTime.begin(), line.skillCoolTime.end());
        h.buffTime.assign(line.buffTime.begin(), line.buffTime.end());
    }
    heroCost.clear();
    for (const balance::HeroPrices& p : b.heroCost)
        heroCost.push_back({{p.medalPrice.begin(), p.medalPrice.end()}, {p.diaPrice.begin(), p.diaPrice.end()}});
    heroAbility.clear();
    for (const balance::LevelTable& row : b.heroAbility) heroAbility.push_back({{row.begin(), row.end()}});
    // Only the places are made here. The texts stay empty until SetHero_Language fills them.
    heroSkillString.assign(balance::kSkillTypes, HeroSkillString{});
    for (std::size_t g = 0; g < popUpHeroGradeSprite.size(); ++g) popUpHeroGradeSprite[g] = fmt::format("hero_grade_{}", g);
}

std::string HeroStore::LevelLabel(int level) const {
    return fmt::format("{} {}", mngLang ? mngLang->GetText(kTextLevelWord) : std::string("Lv."), level);
}

void HeroStore::LangInit() {
    if (!mngLang) return;
    if (abilityText) abilityText->font = mngLang->fontUsed;
    const std::string& second = mngLang->GetText(kTextSecond);
    // A unit longer than one letter reads better on a line of its own in the narrow columns.
    s_second = Characters(second) > 1 ? fmt::format("\n{}", second) : second;
    SetHero_Language();
    UpdateAbilityText();
}

void HeroStore::SetHero_Language() {
    if (!mngLang) return;
    s_count = mngLang->GetText(kTextCount);
    for (Hero& h : hero) h.heroName = mngLang->GetText(NameText(h.heroCode));
    // The list's levels read in the level word of the language as well.
    for (std::size_t i = 0; i < hero.size() && i < heroLevelText.size(); ++i)
        if (heroLevelText[i] && heroLevelText[i]->text) heroLevelText[i]->text->content = LevelLabel(hero[i].heroLevel);
    for (std::size_t t = 0; t < heroSkillString.size(); ++t) {
        heroSkillString[t].skillName = mngLang->GetText(SkillNameText(static_cast<int>(t)));
        heroSkillString[t].skillDescription = mngLang->GetText(SkillDescriptionText(static_cast<int>(t)));
    }
    ChangeAbilityName();
    for (Text* t : {popUpHeroNameText, popUpHeroSkillNameText, popUpHeroSkillDescriptionText, popUpHeroCoolTimeText[0],
                    popUpHeroCoolTimeText[1]})
        if (t) t->font = mngLang->fontUsed;
    // The cards copy names, abilities and skills out of the records, so they are shown again only
    // after all of those are in the new language.
    for (HeroItem* card : heroItem)
        if (card) card->Show();
    if (renewalCountText) renewalCountText->content = fmt::format("{}{}", renewalCount, s_count);
}

void HeroStore::ChangeAbilityName() {
    if (!mngLang) return;
    for (Hero& h : hero)
        for (std::size_t a = 0; a < h.heroAbilityCode.size() && a < h.heroAbilityName.size(); ++a)
            h.heroAbilityName[a] = mngLang->GetText(AbilityNameText(h.heroAbilityCode[a]));
}

// More than a label: this is where the sums take effect in the game. Each sum holds only what lies
// above 1, so two heroes with attack factors 1.2 and 1.3 give 0.5, a battle factor of 1.5 and the
// text 50.0%. Call it after the sums change.
void HeroStore::UpdateAbilityText() {
    if (main) main->incomeFactors.Set(factor::kHeroes, economy + 1.0);
    for (Barracks* b : bar)
        if (b) b->trainingSpeed.Set(factor::kHeroes, training + 1.0);
    for (FactoryAdd* a : factoryAdd)
        if (a) a->trainingSpeed.Set(factor::kHeroes, training + 1.0);
    if (war) {
        war->battleFactors.Set(factor::kHeroAttack, 1.0 + attack);
        // Healing is the one sum that lowers its factor: 0.1 gives 0.9.
        war->battleFactors.Set(factor::kHeroHealing, 1.0 - healing);
    }
    if (abilityText && mngLang)
        abilityText->content = fmt::format("{} : {:.1f}%   {} : {:.1f}%\n{} : {:.1f}%   {} : {:.1f}%",
                                           mngLang->GetText(kTextAttack), attack * 100.0, mngLang->GetText(kTextTraining),
                                           training * 100.0, mngLang->GetText(kTextEconomy), economy * 100.0,
                                           mngLang->GetText(kTextHealing), healing * 100.0);
}

// The sums are built from zero out of what each slot has counted, so rounding errors do not pile
// up over many changes of equipment. Parts are added, not multiplied: 1.2 and 1.3 make 0.5 and not
// 0.56. An empty slot brings empty lists and adds nothing.
void HeroStore::RecomputeSums() {
    attack = training = economy = healing = 0.0;
    for (const EquipHero* slot : equipHero) {
        if (!slot) continue;
        const auto& kinds = slot->CountedKinds();
        const auto& factors = slot->CountedFactors();
        for (std::size_t a = 0; a < kinds.size() && a < factors.size(); ++a) {
            const double part = factors[a] - 1.0;
            switch (kinds[a]) {
                case kAbilityAttack: attack += part; break;
                case kAbilityTraining: training += part; break;
                case kAbilityHealing: healing += part; break;
                default: economy += part; break;
            }
        }
    }
}

bool HeroStore::AtWar() const { return war && war->Running(); }

// The lowest empty slot, or −1 when all are taken. A slot that is not wired does not count as
// free.
int HeroStore::FreeSlot() const {
    for (std::size_t s = 0; s < equipHero.size(); ++s)
        if (equipHero[s] && equipHero[s]->heroCode < 0) return static_cast<int>(s);
    return -1;
}

void HeroStore::UpdateHeroInfo() {
    int current = 0;
    try {
        for (std::size_t i = 0; i < hero.size(); ++i) {
            current = static_cast<int>(i);
            UpdateHeroInfo(current);
            // The link to a slot is cleared for each hero, so on a load this must run before
            // LoadEquipment, which sets the links again from the save.
            hero[i].nEquipIdx = -1;
        }
    } catch (const std::exception& e) {
        engine().Log(fmt::format("Load Error 4 Hero : {} (hero {})", e.what(), current));
        throw;  // the load tries the step again
    }
}

// Derives everything that depends on the level, so it must follow each change of heroLevel. A hero
// of level 0 gets price entry 0, which buys level 1.
void HeroStore::UpdateHeroInfo(int nIdx) {
    if (nIdx < 0 || static_cast<std::size_t>(nIdx) >= hero.size()) return;
    const auto at = static_cast<std::size_t>(nIdx);
    Hero& h = hero[at];
    h.heroLevel = std::clamp(h.heroLevel, 0, balance::kHeroMaxLevel);
    const auto level = static_cast<std::size_t>(h.heroLevel);
    // heroEnable is shown while the hero is not owned; the level text is shown only once it is.
    if (at < heroEnable.size()) SetShown(heroEnable[at], h.heroLevel == 0);
    if (at < heroLevelText.size() && heroLevelText[at]) {
        heroLevelText[at]->SetActive(h.heroLevel > 0);
        if (heroLevelText[at]->text) heroLevelText[at]->text->content = LevelLabel(h.heroLevel);
    }
    if (static_cast<std::size_t>(h.heroGrade) < heroCost.size()) {
        const HeroCost& c = heroCost[static_cast<std::size_t>(h.heroGrade)];
        // A price table without an entry for this level leaves the earlier price standing.
        if (level < c.medalPrice.size()) h.heroMedalPrice = c.medalPrice[level];
        if (level < c.diaPrice.size()) h.heroDiaPrice = c.diaPrice[level];
    }
    for (std::size_t a = 0; a < h.heroAbilityDataType.size() && a < h.heroAbility.size(); ++a) {
        const auto row = static_cast<std::size_t>(h.heroAbilityDataType[a]);
        // Unlike a missing price, a missing factor stops the update, so no hero goes on with the
        // factor of another level. The load logs which hero it was.
        if (row >= heroAbility.size() || level >= heroAbility[row].abilityData.size())
            throw std::out_of_range(fmt::format("hero {} has no factor at level {}", nIdx, h.heroLevel));
        h.heroAbility[a] = heroAbility[row].abilityData[level];
    }
}

void HeroStore::ShowPurses() {
    if (!main) return;
    if (diamondText) diamondText->content = FormatN0(main->diamond);
    if (medalText && cal) medalText->content = cal->ChangeNumber(main->medal);
}

void HeroStore::OpenShop() {
    if (shop && !PopupManager::_checkStack(shop)) PopupManager::_stackPush(shop);
    UpdateSellingHero();
}

void HeroStore::UpdateSellingHero() {
    ShowPurses();
    for (HeroItem* card : heroItem)
        if (card) card->UpdateData();
    const double now = engine().clock().Now();
    // If the clock was set back, the stored start lies in the future and the wait would be longer
    // than a full period; it begins now instead.
    if (renewalStartTime > now) renewalStartTime = now;
    // Pays out the periods that passed while nothing counted them. The start moves by whole
    // periods, which keeps the rest: after 2.5 periods, with two places free, the count rises by 2
    // and half a period of the next is already done. Time beyond a full count earns nothing.
    if (now - renewalStartTime > kRenewalSeconds)
        while (renewalCount < kRenewalMax && now - renewalStartTime >= kRenewalSeconds) {
            renewalStartTime += kRenewalSeconds;
            renewalCount += 1;
        }
    SaveRenewal();
    if (renewalCount < kRenewalMax) {
        ShowRenewal(renewalStartTime + kRenewalSeconds - now);
        StartRenewalCharge();
    } else {
        ShowRenewal(0.0);
    }
}

void HeroStore::SaveRenewal() {
    if (PrefsStore* prefs = engine().prefs) {
        keys::renewalCount.Set(*prefs, renewalCount);
        keys::renewalStartTime.Set(*prefs, ClockSecond(renewalStartTime));
    }
}

// 754 seconds left read 12 : 34. A full count has no next renewal to wait for and shows a dash.
void HeroStore::ShowRenewal(double remaining) {
    if (renewalCountText) renewalCountText->content = fmt::format("{}{}", renewalCount, s_count);
    if (!renewalTimeText) return;
    if (renewalCount >= kRenewalMax) {
        Dash(renewalTimeText->content);
        return;
    }
    const int left = std::max(0, static_cast<int>(remaining));
    minute = left / 60;
    renewalTimeText->content = fmt::format("{:02} : {:02}", minute, left % 60);
}

// Called each time the shop opens or a renewal is spent from the full count; a charge already
// running is left alone, so there is one countdown at most.
void HeroStore::StartRenewalCharge() {
    if (!IsRoutineRunning("RenewalCharge")) StartRoutine("RenewalCharge", RenewalCharge());
}

Routine HeroStore::RenewalCharge() {
    for (;;) {
        if (renewalCount >= kRenewalMax) {
            ShowRenewal(0.0);
            co_return;
        }
        const double now = engine().clock().Now();
        renewalCountTime = kRenewalSeconds - (now - renewalStartTime);
        if (renewalCountTime <= 0.0) {
            // The start moves on by one period instead of to the present, so the delay of a late
            // pass is not lost. One pass grants one renewal; if several are due, the following
            // passes grant the others, a second apart.
            renewalStartTime += kRenewalSeconds;
            renewalCount += 1;
            renewalCountTime = renewalStartTime + kRenewalSeconds - now;
            SaveRenewal();
        }
        ShowRenewal(renewalCountTime);
        co_await Seconds{1.0};
    }
}

// Tells whether a renewal would throw away something rare: an unsold card with a hero of grade A
// or S that can still rise.
bool HeroStore::OfferHoldsHighGrade() const {
    for (const HeroItem* card : heroItem) {
        if (!card || card->soldOut || card->heroCode < 0 || static_cast<std::size_t>(card->heroCode) >= hero.size())
            continue;
        const Hero& h = hero[static_cast<std::size_t>(card->heroCode)];
        if (h.heroGrade > 1 && h.heroLevel < balance::kHeroMaxLevel) return true;
    }
    return false;
}

// 0 asks for the free renewal, 1 for the paid one. The order matters: what cannot be had is turned
// away first, so the player is never asked to confirm a renewal that would then fail for lack of
// one or of a diamond.
void HeroStore::ClickRenewal(int value) {
    isHighGrade = false;
    if (value == 0 && renewalCount < 1) {
        // The popup is shared with the hero details, whose card is hidden so that only the message
        // shows.
        SetShown(popUpCard, false);
        PopupManager::_stackPush(popUp);
        PopupManager::_stackPush(adPopUp);
        return;
    }
    if (value == 1 && (!paidRenewal || !paidRenewal->CanBuy())) return;
    if (OfferHoldsHighGrade()) {
        isHighGrade = true;
        // ClickRenewalOk has no argument of its own and reads the choice from here.
        nSelect = value;
        SetShown(popUpCard, false);
        PopupManager::_stackPush(popUp);
        PopupManager::_stackPush(confirmPopUp);
        return;
    }
    value == 0 ? ClickRenewalFreeButton() : ClickRenewalPaidButton();
}

// Between the question and this answer the count or the balance may have changed; both paths check
// their own again.
void HeroStore::ClickRenewalOk() {
    if (PopupManager::_checkTopStack(confirmPopUp)) PopupManager::_stackPop();
    nSelect == 0 ? ClickRenewalFreeButton() : ClickRenewalPaidButton();
}

void HeroStore::ClickRenewalFreeButton() {
    if (renewalCount < 1) return;
    const double now = engine().clock().Now();
    renewalCount -= 1;
    // Only leaving the full count starts the clock. If kRenewalMax were 5, going from 5 to 4 would
    // start a period now, while going from 4 to 3 leaves the running one as it is.
    if (renewalCount == kRenewalMax - 1) {
        renewalStartTime = now;
        StartRenewalCharge();
    }
    SaveRenewal();
    ShowRenewal(renewalStartTime + kRenewalSeconds - now);
    RenewCards();
}

// The cards are not renewed here: Buy does it through PaidRenewal::Apply, and only after the
// diamond is paid.
void HeroStore::ClickRenewalPaidButton() {
    if (paidRenewal) paidRenewal->Buy();
}

// Each card is drawn on its own, so two cards can offer the same hero, and a hero at the top level
// can come up too. The sold-out flag is cleared before UpdateData, which saves it and sets it
// again if the code names no hero.
void HeroStore::RenewCards() {
    for (std::size_t i = 0; i < heroItem.size(); ++i) {
        HeroItem* card = heroItem[i];
        if (!card) continue;
        card->soldOut = false;
        Renewal(static_cast<int>(i));
        card->heroCode = choiceNumber[i];
        SetShown(card->objGet, false);
        SetShown(card->objLvUP, false);
        card->UpdateData();
    }
}

// The bounds belong to their hero: 1170 is still hero 0 and 1171 already hero 1. Hero 6 holds 7021
// to 7420, which is 400 draws in 10000, and hero 24 holds what is left from 9971 to 9999, 29
// draws.
int HeroStore::HeroForDraw(int n) {
    for (std::size_t k = 0; k < kDrawBounds.size(); ++k)
        if (n <= kDrawBounds[k]) return static_cast<int>(k);
    return static_cast<int>(kDrawBounds.size());
}

void HeroStore::Renewal(int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= choiceNumber.size()) return;
    choiceNumber[static_cast<std::size_t>(i)] = HeroForDraw(Random::RandomNumber(engine().random, kDraws));
}

// A factor of 1.25 reads 25.0%. An ability the hero does not have gives an empty text, one without
// a value at this level a dash. heroCode must already be known to be in range, as
// OpenPurcahsePopUp makes sure.
std::string HeroStore::AbilityValue(int abilityIndex, int level) const {
    const Hero& h = hero[static_cast<std::size_t>(heroCode)];
    const auto a = static_cast<std::size_t>(abilityIndex);
    if (a >= h.heroAbilityDataType.size()) return {};
    const auto row = static_cast<std::size_t>(h.heroAbilityDataType[a]);
    const auto l = static_cast<std::size_t>(level);
    if (row >= heroAbility.size() || l >= heroAbility[row].abilityData.size()) return "-";
    return fmt::format("{:.1f}%", (heroAbility[row].abilityData[l] - 1.0) * 100.0);
}

// Fills the shared popup from the record of heroCode and then lays the panel that fits costType
// over it. The caller sets both fields first. Nothing is bought or equipped here; the panel's
// buttons do that.
void HeroStore::OpenPurcahsePopUp() {
    if (heroCode < 0 || static_cast<std::size_t>(heroCode) >= hero.size()) return;
    const Hero& h = hero[static_cast<std::size_t>(heroCode)];
    const int level = h.heroLevel;
    const bool top = level >= balance::kHeroMaxLevel;
    const auto t = static_cast<std::size_t>(h.skillCode);
    if (aniPopupHero) aniPopupHero->animationSet = h.heroAnimator;
    if (popUpHeroNameText) popUpHeroNameText->content = h.heroName;
    if (popUpHeroLevelText) popUpHeroLevelText->content = LevelLabel(level);
    if (popUpThisLevelText) popUpThisLevelText->content = LevelLabel(level);
    if (t < heroSkillString.size()) {
        if (popUpHeroSkillNameText) popUpHeroSkillNameText->content = heroSkillString[t].skillName;
        if (popUpHeroSkillDescriptionText) popUpHeroSkillDescriptionText->content = heroSkillString[t].skillDescription;
    }
    const bool two = h.heroAbilityName.size() > 1;
    if (popUpHeroAbilityNameText)
        popUpHeroAbilityNameText->content =
            h.heroAbilityName.empty() ? std::string()
                                      : two ? fmt::format("{}\n{}", h.heroAbilityName[0], h.heroAbilityName[1])
                                            : h.heroAbilityName[0];
    // Column 0 shows the present level and column 1 the next, so a hero of level 3 compares
    // entries 3 and 4. At the top level the second column holds dashes.
    for (int c = 0; c < 2; ++c) {
        const auto col = static_cast<std::size_t>(c);
        const int l = level + c;
        if (c == 1 && top) {
            for (Text* txt : {popUpHeroAbilityText[1], popUpHeroCoolTimeText[1], popUpHeroBuffTimeText[1]})
                if (txt) Dash(txt->content);
            continue;
        }
        const auto li = static_cast<std::size_t>(l);
        if (popUpHeroAbilityText[col])
            popUpHeroAbilityText[col]->content =
                two ? fmt::format("{}\n{}", AbilityValue(0, l), AbilityValue(1, l)) : AbilityValue(0, l);
        if (popUpHeroCoolTimeText[col] && li < h.skillCoolTime.size())
            popUpHeroCoolTimeText[col]->content = fmt::format("{}{}", SecondsText(h.skillCoolTime[li]), s_second);
        if (popUpHeroBuffTimeText[col] && li < h.buffTime.size()) {
            std::string& out = popUpHeroBuffTimeText[col]->content;
            // The buff time means something else for two skills: the lump shows the gold it would
            // pay at the present income, and the diamond skill has no duration worth showing.
            if (h.skillCode == skill::IncomeLump)
                out = cal && main ? cal->ChangeNumber(main->autoGold * static_cast<double>(h.buffTime[li])) : std::string();
            else if (h.skillCode == skill::Diamond)
                Dash(out);
            else
                out = fmt::format("{}{}", SecondsText(h.buffTime[li]), s_second);
        }
    }
    if (popUpHeroGrade && static_cast<std::size_t>(h.heroGrade) < popUpHeroGradeSprite.size())
        popUpHeroGrade->picture = popUpHeroGradeSprite[static_cast<std::size_t>(h.heroGrade)];
    SetShown(objGradeA, h.heroGrade == 2);
    SetShown(objGradeS, h.heroGrade == 3);
    SetShown(popUpCard, true);
    SetShown(popUpClose, costType == cost_type::Info);
    // The panel pushed below must lie above the popup, so the popup goes on the stack first,
    // unless it is there already.
    if (!PopupManager::_checkStack(popUp)) PopupManager::_stackPush(popUp);
    switch (costType) {
        case cost_type::Diamonds:
            if (diaOrMedal) diaOrMedal->picture = diamond;
            cost = h.heroDiaPrice;
            PopupManager::_stackPush(purchasePopUp);
            break;
        case cost_type::Medals:
            if (diaOrMedal) diaOrMedal->picture = medal;
            cost = h.heroMedalPrice;
            PopupManager::_stackPush(purchasePopUp);
            break;
        case cost_type::Owned:
            // The war comes before the slot: while one runs an owned hero can be neither equipped
            // nor taken out, so only the notice appears.
            if (AtWar()) {
                PopupManager::_stackPush(warHeroPopUp);
            } else if (h.nEquipIdx < 0) {
                // With all slots taken the panel still opens, but its button is closed and the
                // full notice explains why.
                if (btnEquip && btnEquip->button) btnEquip->button->enabled = FreeSlot() >= 0;
                SetShown(equipFull, FreeSlot() < 0);
                PopupManager::_stackPush(equipHeroPopUp);
            } else {
                PopupManager::_stackPush(unequipHeroPopUp);
            }
            break;
        // No war test is needed to open this panel, as UnequipHeroConfirm makes it before taking
        // the hero out.
        case cost_type::FromSlot: PopupManager::_stackPush(unequipHeroPopUp); break;
        default: break;
    }
    if (diaOrMedalText && cal) diaOrMedalText->content = cal->ChangeNumber(cost);
}

// Accepts the purchase the card's button prepared in itemNumber, heroCode and costType. Either way
// exactly one panel is taken off the stack: here when nothing was bought, otherwise in
// EquipHeroConfirm. Equipping comes second because it asks for a hero that is already owned.
void HeroStore::PurchasedHero() {
    objTarget = nullptr;
    HeroItem* card = itemNumber >= 0 && static_cast<std::size_t>(itemNumber) < heroItem.size()
                         ? heroItem[static_cast<std::size_t>(itemNumber)]
                         : nullptr;
    // The card sells the hero the popup was opened for, once: a second press of a popup left
    // open buys nothing more, and nothing bought equips nothing.
    if (!card || card->heroCode != heroCode || !card->Buy(costType)) {
        PopupManager::_stackPop();
        return;
    }
    EquipHeroConfirm();
}

// Reached through HeroItem::Apply once the price is paid; the card's quote has already ruled out a
// bad code and the top level.
int HeroStore::LevelUp(HeroItem& card) {
    Hero& h = hero[static_cast<std::size_t>(card.heroCode)];
    ShowPurses();
    if (h.nEquipIdx >= 0 && static_cast<std::size_t>(h.nEquipIdx) < equipHero.size() &&
        equipHero[static_cast<std::size_t>(h.nEquipIdx)]) {
        // The slot takes the old factors out and puts the new ones in: the sums move by the
        // difference.
        const int slotIndex = h.nEquipIdx;
        EquipHero& slot = *equipHero[static_cast<std::size_t>(slotIndex)];
        slot.Unequip();
        h.heroLevel += 1;
        UpdateHeroInfo(card.heroCode);
        // The link is put back from the copy before Equip, so the hero and the slot point at each
        // other when the new factors are counted.
        h.nEquipIdx = slotIndex;
        slot.Equip();
    } else {
        h.heroLevel += 1;
        UpdateHeroInfo(card.heroCode);
    }
    // Reaching level 1 means the hero has just been won, any higher level that it was improved.
    // Both marks are hidden before the right one is shown, in case one is left from before.
    objTarget = h.heroLevel == 1 ? card.objGet : card.objLvUP;
    SetShown(card.objGet, false);
    SetShown(card.objLvUP, false);
    SetShown(objTarget, true);
    // Set before the cards are updated, since UpdateData saves the flag and closes the buttons by
    // it. The other cards are updated as well, because one may offer the same hero and must show
    // its new level and price.
    card.soldOut = true;
    for (HeroItem* c : heroItem)
        if (c) c->UpdateData();
    if (PrefsStore* prefs = engine().prefs) keys::heroLevel.Set(*prefs, card.heroCode, h.heroLevel);
    return h.heroLevel;
}

// Used by the equip button and after each purchase. A hero already in a slot, one not owned, or
// one for whom no slot is free changes nothing, and the panel simply closes; the hero stays owned.
void HeroStore::EquipHeroConfirm() {
    const bool known = heroCode >= 0 && static_cast<std::size_t>(heroCode) < hero.size();
    const bool held = std::any_of(equipHero.begin(), equipHero.end(),
                                  [this](const EquipHero* s) { return s && s->heroCode == heroCode; });
    // The slots are locked while a war runs: the hero waits for its end (the purchase says so).
    if (known && !held && hero[static_cast<std::size_t>(heroCode)].Owned() && AtWar()) {
        // No more can wait than there are slots to take.
        if (std::find(waiting_.begin(), waiting_.end(), heroCode) == waiting_.end() &&
            static_cast<int>(waiting_.size()) < keys::heroWaiting.info.count) {
            waiting_.push_back(heroCode);
            SaveWaiting();
        }
    } else if (known && !held && hero[static_cast<std::size_t>(heroCode)].Owned()) {
        const int s = FreeSlot();
        if (s >= 0) {
            EquipHero& slot = *equipHero[static_cast<std::size_t>(s)];
            // The slot's code and the hero's index are two ends of one link. Both are set before
            // UpdateEquipInfo, so the slot never works with half of it.
            slot.heroCode = heroCode;
            hero[static_cast<std::size_t>(heroCode)].nEquipIdx = s;
            slot.UpdateEquipInfo();
        }
    }
    PopupManager::_stackPop();
}

// During a war the slots stay as they are and the press only closes the panel. Otherwise the
// hero's end of the link is cleared before the slot empties itself; a hero sits in one slot at
// most, so the search stops there.
void HeroStore::UnequipHeroConfirm() {
    if (!AtWar())
        for (EquipHero* slot : equipHero)
            if (slot && slot->heroCode == heroCode && heroCode >= 0) {
                hero[static_cast<std::size_t>(heroCode)].nEquipIdx = -1;
                slot->UpdateUnequipInfo();
                break;
            }
    PopupManager::_stackPop();
}

void HeroStore::LoadLevels(const PrefsStore& prefs, int& marker) {
    for (std::size_t i = 0; i < hero.size(); ++i) {
        // The marker is moved before each read, so it still names the entry being worked on if the
        // read fails: hero 7 leaves 107.
        marker = 100 + static_cast<int>(i);
        hero[i].heroLevel = std::clamp<int>(keys::heroLevel.Get(prefs, static_cast<int>(i)), 0, balance::kHeroMaxLevel);
    }
}

void HeroStore::LoadRenewal(const PrefsStore& prefs, double now) {
    renewalCount = std::clamp<int>(keys::renewalCount.Get(prefs), 0, kRenewalMax);
    // A start later than now, as after the clock was set back, is brought to the present so that
    // the wait is never longer than one period.
    renewalStartTime = std::min(static_cast<double>(keys::renewalStartTime.Get(prefs)), now);
}

// Rebuilds the links between heroes and slots, which UpdateHeroInfo has cleared. Saved codes 3, 7,
// 3 give slots 3, 7 and none. Load has already replaced codes outside the known range, which keeps
// the index into `seen` valid.
void HeroStore::LoadEquipment(const PrefsStore& prefs, int& marker, bool rebirth) {
    std::array<bool, balance::kHeroCount> seen{};
    for (std::size_t s = 0; s < equipHero.size(); ++s) {
        marker = 100 + static_cast<int>(s);
        EquipHero* slot = equipHero[s];
        if (!slot) continue;
        int code = keys::equipHeroCode.Get(prefs, static_cast<int>(s));
        if (code >= static_cast<int>(hero.size())) code = -1;
        // A hero sits in one slot only: a save that names it twice keeps the first.
        const bool doubled = code >= 0 && seen[static_cast<std::size_t>(code)];
        if (doubled) {
            code = -1;
            if (!rebirth) engine().Log(fmt::format("Load: equipHeroCode{} names a hero of an earlier slot; the slot is emptied", s));
        }
        if (code >= 0) {
            seen[static_cast<std::size_t>(code)] = true;
            // Done on a rebirth as well: the slots keep their heroes then, but the hero records
            // have lost their indices.
            hero[static_cast<std::size_t>(code)].nEquipIdx = static_cast<int>(s);
        }
        if (rebirth) continue;  // the slots stay as they are, and so do their sums
        if (code < 0) {
            slot->UpdateUnequipInfo();
            if (doubled) slot->SaveCode();
            continue;
        }
        slot->heroCode = code;
        slot->UpdateEquipInfo();
    }
}

// All places are written, with −1 past the end of the list, so a hero that has left it does not
// linger in the save: a list of one hero, 4, is stored as 4 and then −1 throughout.
void HeroStore::SaveWaiting() const {
    PrefsStore* prefs = engine().prefs;
    if (!prefs) return;
    for (int i = 0; i < keys::heroWaiting.info.count; ++i) {
        const auto at = static_cast<std::size_t>(i);
        keys::heroWaiting.Set(*prefs, i, at < waiting_.size() ? waiting_[at] : -1);
    }
}

// The saved order is kept, since it decides who gets a slot first. Ownership is not asked here;
// LockSlots does so when it lets the heroes in.
void HeroStore::LoadWaiting(const PrefsStore& prefs, int& marker) {
    waiting_.clear();
    for (int i = 0; i < keys::heroWaiting.info.count; ++i) {
        marker = 200 + i;
        const int code = keys::heroWaiting.Get(prefs, i);
        if (code < 0 || code >= static_cast<int>(hero.size()) ||
            std::find(waiting_.begin(), waiting_.end(), code) != waiting_.end())
            continue;
        waiting_.push_back(code);
    }
}

namespace {

// Hero codes are 0 to 24, −1 for none: anything else is put right in the save as none.
bool IsHeroCode(int code) { return code >= -1 && code < balance::kHeroCount; }

}  // namespace

std::vector<Rank> HeroStore::LoadRanks() const {
    return {{LoadStep::HeroLevels}, {LoadStep::HeroInfo}, {LoadStep::Levels, 2},
            {LoadStep::Equipment},  {LoadStep::Timers, 1}, {LoadStep::WarInProgress, 1}};
}

// Each step builds on earlier ones: prices and factors need the levels, and the cards and slots
// need the prices and factors. Slots and cards mark their progress from 100, the waiting heroes
// from 200, so the marker also tells the two lists of the equipment step apart.
void HeroStore::Load(const LoadPass& pass, int& marker) {
    PrefsStore& p = pass.prefs;
    switch (pass.step) {
        case LoadStep::HeroLevels: LoadLevels(p, marker); break;
        case LoadStep::HeroInfo: UpdateHeroInfo(); break;
        case LoadStep::Levels:
            // Put right in the save before the cards read it, because LoadCard takes the code as
            // it stands.
            for (int i = 0; i < keys::heroItemCode.info.count; ++i) {
                marker = 100 + i;
                if (!IsHeroCode(keys::heroItemCode.Get(p, i))) keys::heroItemCode.Set(p, i, -1);
            }
            for (HeroItem* card : heroItem)
                if (card) card->LoadCard(p, marker);
            break;
        case LoadStep::Equipment:
            for (int s = 0; s < keys::equipHeroCode.info.count; ++s) {
                marker = 100 + s;
                if (!IsHeroCode(keys::equipHeroCode.Get(p, s))) keys::equipHeroCode.Set(p, s, -1);
            }
            for (int i = 0; i < keys::heroWaiting.info.count; ++i) {
                marker = 200 + i;
                if (!IsHeroCode(keys::heroWaiting.Get(p, i))) keys::heroWaiting.Set(p, i, -1);
            }
            LoadEquipment(p, marker, pass.rebirth);
            // Read before the war's step: a war that ended while the game was closed lets them in
            // as it settles, one still running keeps them waiting.
            LoadWaiting(p, marker);
            break;
        case LoadStep::Timers: LoadRenewal(p, pass.timeNow); break;
        // With no war running this also gives the waiting heroes their slots, so it has to come
        // after the equipment and the waiting list are read.
        case LoadStep::WarInProgress: LockSlots(AtWar()); break;
        default: break;
    }
}

// Records made by SetBalance still have prices of 0 and factors of 1, and a new game has no load
// step to fill them, so it is done here.
void HeroStore::Reset(Fresh fresh) {
    // The heroes' prices and factors of level 0, before the first card is shown.
    if (fresh == Fresh::NewGame) UpdateHeroInfo();
    // Another game's keys came in: the skills of this one end with their factors, before the
    // slots are filled from the new keys.
    if (fresh == Fresh::Replaced)
        for (EquipHero* slot : equipHero)
            if (slot && slot->heroSkill) slot->heroSkill->StopSkill();
    waiting_.clear();  // the war they waited for is gone with the run
}

// Only the stored count and start are taken up again. The renewals earned during the absence are
// granted later, by UpdateSellingHero when the shop opens or by a charge that is still running.
void HeroStore::CatchUp(const Absence& away, AwayEarnings&, int& marker) {
    if (away.part != AwayPart::Timers) return;
    marker = 1;
    LoadRenewal(away.prefs, away.timeNow);
}

// Lists each index of the keys kept by the store, its cards and its slots. A new saved key of
// theirs belongs here too.
std::vector<keys::Entry> HeroStore::SavedKeys() const {
    std::vector<keys::Entry> out;
    for (const keys::Info* info : {&keys::heroItemCode.info, &keys::heroItemSoldOut.info, &keys::equipHeroCode.info,
                                   &keys::heroLevel.info, &keys::renewalCount.info, &keys::renewalStartTime.info,
                                   &keys::heroWaiting.info})
        for (const keys::Entry& e : EveryIndex(*info)) out.push_back(e);
    return out;
}

// Waiting heroes go in before the slots are told that the war is over, so the loop below treats
// them like the others.
void HeroStore::LockSlots(bool duringWar) {
    if (!duringWar && !waiting_.empty()) {
        // The list is emptied before the first hero is equipped, so each one gets a single try.
        // With 4 and 9 waiting and one slot free, 4 takes it, and 9 stays owned but unequipped and
        // no longer waits.
        for (const int code : std::exchange(waiting_, {})) {
            const auto c = static_cast<std::size_t>(code);
            const bool held = std::any_of(equipHero.begin(), equipHero.end(),
                                          [code](const EquipHero* s) { return s && s->heroCode == code; });
            // Asked again for each hero, since the one before may have taken the last free slot.
            const int s = FreeSlot();
            if (held || s < 0 || c >= hero.size() || !hero[c].Owned()) continue;
            EquipHero& slot = *equipHero[static_cast<std::size_t>(s)];
            slot.heroCode = code;
            hero[c].nEquipIdx = s;
            slot.UpdateEquipInfo();
        }
        SaveWaiting();
    }
    for (EquipHero* slot : equipHero) {
        if (!slot) continue;
        if (slot->heroCode < 0) {
            slot->EndWar();  // an empty slot carries no war label
            continue;
        }
        duringWar ? slot->StartWar() : slot->EndWar();
    }
}

}  // namespace idlefront
