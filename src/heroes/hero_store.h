#pragma once
// The hero shop: the 25 heroes and their tables, the three cards on offer and their renewals,
// the information popup, and the sums of the equipped heroes' abilities, which it pushes to the
// income, the barracks, the automatic factories and the war.

#include <array>
#include <string>
#include <vector>

#include "common/persistent.h"
#include "common/signal.h"
#include "heroes/hero.h"
#include "platform/component.h"
#include "platform/routine.h"

namespace idlefront {

class Barracks;
class Calculator;
class EquipHero;
class FactoryAdd;
class GameEvents;
class Grants;
class HeroItem;
class HeroSkill;
class LanguageMng;
class Main;
class Node;
class PaidRenewal;
class PrefsStore;
class War;
struct Figure;
struct Image;
struct Text;
namespace balance {
struct Heroes;
}

inline constexpr int kRenewalMax = 3;
inline constexpr double kRenewalSeconds = 1800.0;

// What the information popup is opened for.
namespace cost_type {
inline constexpr int Info = 0;       // a hero of the list that is not owned
inline constexpr int Diamonds = 1;   // a card's diamond price
inline constexpr int Medals = 2;     // a card's medal price
inline constexpr int Owned = 3;      // a hero of the list that is owned: equip or unequip
inline constexpr int FromSlot = 4;   // an equipment slot: unequip
}  // namespace cost_type

class HeroStore : public Component, public Persistent {
public:
    War* war = nullptr;
    std::vector<Hero> hero;
    std::vector<HeroCost> heroCost;
    std::vector<HeroAbility> heroAbility;
    std::vector<HeroSkillString> heroSkillString;
    std::array<Barracks*, 3> bar{};
    std::array<FactoryAdd*, 3> factoryAdd{};
    std::array<int, 3> choiceNumber{};
    Main* main = nullptr;
    Calculator* cal = nullptr;
    GameEvents* events = nullptr;
    std::array<HeroItem*, 3> heroItem{};
    std::array<EquipHero*, 4> equipHero{};
    std::array<HeroSkill*, 4> heroSkill{};
    std::string diamond = "icon_diamond", medal = "icon_medal";
    std::array<std::string, 4> popUpHeroGradeSprite{};
    Figure* aniPopupHero = nullptr;
    Image* popUpHeroGrade = nullptr;
    Text* popUpHeroLevelText = nullptr;
    Text* popUpHeroNameText = nullptr;
    std::array<Text*, 2> popUpHeroAbilityText{};
    std::array<Text*, 2> popUpHeroBuffTimeText{};
    std::array<Text*, 2> popUpHeroCoolTimeText{};
    Text* popUpHeroAbilityNameText = nullptr;
    Text* popUpHeroSkillNameText = nullptr;
    Text* popUpHeroSkillDescriptionText = nullptr;
    Text* diamondText = nullptr;
    Text* medalText = nullptr;
    std::array<Node*, 25> heroLevelText{};  // the level of each hero of the list (a text)
    std::array<Node*, 25> heroEnable{};
    Image* diaOrMedal = nullptr;
    Text* diaOrMedalText = nullptr;
    Node* shop = nullptr;        // the hero shop screen
    PaidRenewal* paidRenewal = nullptr;  // its renewal for a diamond
    Node* popUp = nullptr;       // the information popup's layer, under which its small popups open
    Node* popUpCard = nullptr;   // the information itself (hidden while only a renewal question shows)
    Node* purchasePopUp = nullptr;
    Node* equipHeroPopUp = nullptr;
    Node* warHeroPopUp = nullptr;
    Node* unequipHeroPopUp = nullptr;
    Node* adPopUp = nullptr;
    Node* confirmPopUp = nullptr;
    Node* btnEquip = nullptr;
    Node* popUpClose = nullptr;        // the information's own close button, for information only
    Node* equipFull = nullptr;         // the word that every slot is taken, on the equip popup
    Text* popUpThisLevelText = nullptr;  // the heading of the present level's column
    int costType = cost_type::Info;
    int heroCode = 0;
    double cost = 0.0;
    int itemNumber = 0;
    double attack = 0.0, training = 0.0, economy = 0.0, healing = 0.0;
    int renewalCount = 0;
    double renewalStartTime = 0.0;
    double renewalCountTime = 0.0;
    Text* renewalCountText = nullptr;
    Text* renewalTimeText = nullptr;
    Text* abilityText = nullptr;
    Node* objGradeS = nullptr;
    Node* objGradeA = nullptr;
    bool isHighGrade = false;
    int minute = 0;
    std::string s_second, s_count;
    Node* objTarget = nullptr;
    LanguageMng* mngLang = nullptr;
    int nSelect = 0;

    void Created() override;
    void Start() override;
    std::vector<std::string_view> Unwired() const override;
    void Listen(GameEvents& gameEvents);
    // Takes the grants of free renewals: they fill the free renewals up again.
    void ReceiveGrants(Grants& grants);

    // The authored records and tables (the scene hands them over before the game starts).
    void SetBalance(const balance::Heroes& balance);

    void LangInit();
    void SetHero_Language();
    void ChangeAbilityName();
    // Opens the shop (the heroes button) and brings it up to date.
    void OpenShop();
    void UpdateSellingHero();
    void UpdateHeroInfo();
    void UpdateHeroInfo(int nIdx);
    void ClickRenewal(int value);
    void ClickRenewalOk();
    void ClickRenewalFreeButton();
    void ClickRenewalPaidButton();
    void Renewal(int i);
    void OpenPurcahsePopUp();
    // The purchase popup's accept: the card buys the level it was opened for.
    void PurchasedHero();
    // A card's level bought: the hero one level up (its slot's sums moved by the difference),
    // the card's effect replayed, the card sold out, the cards refreshed, the level stored.
    // Returns the hero's new level.
    int LevelUp(HeroItem& card);
    // The three cards drawn again.
    void RenewCards();
    // The shop's diamonds and medals.
    void ShowPurses();
    // The free renewals filled up to three again (a gift).
    void FillFreeRenewals();
    void UpdateAbilityText();
    void EquipHeroConfirm();
    void UnequipHeroConfirm();

    // The hero that a draw of n (0 to 9999) picks: the first whose bound n does not exceed.
    static int HeroForDraw(int n);
    // The sums again from the filled slots, in slot order.
    void RecomputeSums();
    bool AtWar() const;
    // "Lv. 5" in the player's word for the level.
    std::string LevelLabel(int level) const;
    int FreeSlot() const;
    // Whether a card shows a grade A or S hero that is neither sold out nor at the top level.
    bool OfferHoldsHighGrade() const;

    // The load: the hero levels; the renewal count and its timer, never later than `now`; the
    // slots from their keys (a rebirth's reload keeps the slots as they are); the war's lock.
    void LoadLevels(const PrefsStore& prefs, int& marker);
    void LoadRenewal(const PrefsStore& prefs, double now);
    void LoadEquipment(const PrefsStore& prefs, int& marker, bool rebirth);
    void LockSlots(bool duringWar);
    // The heroes that wait for the war's end, as stored (none past the last hero, none twice).
    void LoadWaiting(const PrefsStore& prefs, int& marker);
    // The heroes bought while a war locked the slots: equipped as it ends, if a slot is free.
    const std::vector<int>& WaitingForTheWar() const { return waiting_; }

    // The heroes' part of the save: levels, prices, the shop's cards, the slots, the renewals and
    // the war's lock, each in its step.
    std::vector<Rank> LoadRanks() const override;
    void Load(const LoadPass& pass, int& marker) override;
    void Reset(Fresh fresh) override;
    std::vector<AwayRank> AwayRanks() const override { return {{AwayPart::Timers, 1}}; }
    void CatchUp(const Absence& away, AwayEarnings& earned, int& marker) override;
    std::vector<keys::Entry> SavedKeys() const override;

private:
    std::vector<int> waiting_;
    void SaveWaiting() const;
    Routine RenewalCharge();
    void StartRenewalCharge();
    void SaveRenewal();
    void ShowRenewal(double remaining);
    std::string AbilityValue(int abilityIndex, int level) const;

    Subscription warStarted_, warSettled_, freeRenewals_;
};

}  // namespace idlefront
