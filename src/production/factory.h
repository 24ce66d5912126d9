#pragma once
// The three weapon factories. A factory is built once with gold; until the north is won it
// makes weapons from a paid queue of up to five, one every `trainingTime` seconds of the game
// clock (so the queue keeps working while the game is closed); after that it produces by
// itself, by training points, faster with every additional factory.
//
// Factory: the production. FactoryItem: building it and its two weapon levels (diamonds).
// FactoryAdd: the additional factories (gold).

#include <array>
#include <string>
#include <vector>

#include "common/factor_set.h"
#include "common/persistent.h"
#include "common/signal.h"
#include "core/shop_item.h"
#include "platform/routine.h"

namespace idlefront {

class Calculator;
class FactoryAdd;
class FactoryItem;
class ItemUpgradeBarracks;
class LanguageMng;
class Node;
class PrefsStore;
class ProgressBar;
class SoldierAndWeapon;
struct Image;
struct Text;

inline constexpr int kFactoryQueue = 5;

// The factory's shop item is the weapon order: one weapon queued for gold; its `count` is 1 once
// the factory is built.
class Factory : public ShopItem, public Persistent {
public:
    SoldierAndWeapon* saw = nullptr;
    Calculator* cal = nullptr;
    FactoryAdd* factoryAdd = nullptr;
    std::string factoryOn, factoryOff;  // pictures: producing, idle
    Image* factoryImage = nullptr;
    Node* trainingButton = nullptr;
    int waiting = 0;
    double trainingTime = 1.0;
    double trainingPoint = 0.0;
    double trainingPoint_Max = 1.0;
    ProgressBar* trainingProgressBar = nullptr;
    std::array<Node*, kFactoryQueue> weaponImage{};
    Node* lockImage = nullptr;
    Node* autoImage = nullptr;
    Text* txtAuto = nullptr;
    double timeNow = 0.0;
    double startTrainingTime = 0.0;
    double cost = 0.0;
    int weaponType = 14;
    Node* weapon = nullptr;  // flashed on each automatic delivery
    Text* numberText = nullptr;
    Node* trainingProgress = nullptr;  // the automatic progress, shown from the switch on
    LanguageMng* mngLang = nullptr;
    Text* costText = nullptr;  // the price of a queued weapon, on the order button

    void Created() override;
    void Start() override { LangInit(); }
    void FixedUpdate() override { ButtonInteractable(); }
    std::vector<std::string_view> Unwired() const override {
        auto out = ShopItem::Unwired();
        for (std::string_view n : Missing({{"saw", saw}, {"cal", cal}, {"factoryAdd", factoryAdd}})) out.push_back(n);
        return out;
    }

    // Follows the world stage: from the north won on, the factory produces by itself.
    void Listen(GameEvents& gameEvents);
    Offer Quote(int weapons = 1) const override;
    bool CanOrder() const { return CanBuy(); }
    void PurchasedItem() { Buy(); }
    void ButtonInteractable();
    void StartTrainingWeapon();
    void StopTrainingWeapon();
    void StartTrainingSpaceWeapon();
    void ProduceWeapon();
    int RestartGameTrainingWeapon();
    void ImageSetActiveFalse();
    bool Automatic() const;
    // The rebirth takes the factory down: no queue, no production, the order button back.
    void TearDown();
    // The queue and the start of its production as the save has them, never later than `now`
    // (the offline catch-up).
    void LoadQueue(const PrefsStore& prefs, double now);
    // The queue's production jumps `seconds` ahead (a hero's skill); the start is saved with it.
    void AdvanceQueue(double seconds);
    void LangInit();

    // The queue is the factory's part of the save (its build is its shop item's): automatic
    // production starts again at the end of the load and after an absence, and pays what it
    // made while away; the rebirth, or another key set, takes the factory down.
    std::vector<Rank> LoadRanks() const override { return {{LoadStep::Production, 0}}; }
    void Load(const LoadPass& pass, int& marker) override;
    void Reset(Fresh fresh) override;
    std::vector<AwayRank> AwayRanks() const override { return {{AwayPart::Stage, 1}, {AwayPart::Earnings, 1}}; }
    void CatchUp(const Absence& away, AwayEarnings& earned, int& marker) override;
    std::vector<keys::Entry> SavedKeys() const override;

protected:
    int Apply(int weapons) override;
    Shop Kind() const override { return Shop::FactoryOrder; }

private:
    void ShowPrice();
    Routine QueueRoutine();
    Routine AutomaticRoutine();
    void DeliverOne();
    void ShowQueue();
    void SaveQueue();

    Seconds wait_{0.3};
    std::string numberTextBuilder;
    int stage_ = 0;
    Subscription stageChanged_;
};

// Two purchases in one row: building the factory (gold), then its two weapon levels (diamonds).
class FactoryItem : public ShopItem, public Persistent {
public:
    SoldierAndWeapon* saw = nullptr;
    Calculator* cal = nullptr;
    LanguageMng* mngLang = nullptr;
    Factory* fac = nullptr;
    std::string coin = "icon_gold", diamond = "icon_diamond";  // price icons
    Image* coinDiamond = nullptr;
    std::string count0String, count1String;
    int count1_Id = 0, count2_Id = 0;
    int factoryLevel = 0;          // 0 to 2; `count` is 1 once built
    int factoryType = 14;          // the weapon's population slot
    std::array<double, 3> cost{};  // gold to build, diamonds for levels 1 and 2
    int basePow = 1;
    Node* purchasedButton = nullptr;  // build
    Node* levelButton = nullptr;      // weapon levels
    Text* costText = nullptr;         // the build price
    Text* levelCostText = nullptr;    // the price of the next weapon level (the build price's text if none)
    Text* increaseEffectText = nullptr;
    Node* factory = nullptr;  // the factory building on the base

    void Created() override;
    void Start() override;
    void FixedUpdate() override { InteractableButton_Factory(); }
    std::vector<std::string_view> Unwired() const override {
        auto out = ShopItem::Unwired();
        for (std::string_view n : Missing({{"saw", saw}, {"cal", cal}, {"mngLang", mngLang}, {"fac", fac}}))
            out.push_back(n);
        return out;
    }

    // The build before the factory stands, the next weapon level after.
    Offer Quote(int option = 1) const override;
    void PurchasedFactory() { Buy(); }
    void UpdateEffect();
    void CalculateWeaponPow();
    // The build button follows its quote; the level button stays pressable while a level is
    // left, and a press without the diamonds buys nothing.
    void InteractableButton_Factory();
    void LangInit();
    // Restores the weapon level from the save and applies its power (the load).
    void LoadLevel(const PrefsStore& prefs, int& marker);
    // Restores the build level from the save (the offline catch-up reads it).
    void LoadBuild(const PrefsStore& prefs);
    // The rebirth takes the factory down; its weapon level stays.
    void TearDown();

    // The weapon level loads with the levels; the build comes back with the factory's queue in
    // the catch-up, which delivers what the queue made meanwhile.
    std::vector<Rank> LoadRanks() const override { return {{LoadStep::Levels, 0}}; }
    void Load(const LoadPass& pass, int& marker) override { LoadLevel(pass.prefs, marker); }
    void Reset(Fresh fresh) override;
    std::vector<AwayRank> AwayRanks() const override { return {{AwayPart::Timers, 2}}; }
    void CatchUp(const Absence& away, AwayEarnings& earned, int& marker) override;
    std::vector<keys::Entry> SavedKeys() const override;

protected:
    int Apply(int option) override;
    Shop Kind() const override { return count == 0 ? Shop::Factory : Shop::FactoryLevel; }
};

class FactoryAdd : public ShopItem, public Persistent {
public:
    Calculator* cal = nullptr;
    LanguageMng* mngLang = nullptr;
    FactoryItem* factoryItem = nullptr;
    Factory* factory = nullptr;
    ItemUpgradeBarracks* iub = nullptr;
    // What makes the automatic factory faster, read into `heroTraining` and `heroSkillEffect` at
    // every change, as for the barracks.
    FactorSet trainingSpeed;
    double heroTraining = 0.0;  // the equipped heroes' training bonus, as a fraction
    int factoryNumber = 0;
    std::vector<double> cost;
    float heroSkillEffect = 1.0f;  // the running skills and buffs, on the time per weapon
    Text* txtName = nullptr;
    Text* costText = nullptr;
    Text* countText = nullptr;
    Text* effectText = nullptr;
    Node* purchasedButton = nullptr;

    FactoryAdd();
    void Created() override;
    void Start() override;
    void FixedUpdate() override { InteractableButton_Barracks(); }
    std::vector<std::string_view> Unwired() const override {
        auto out = ShopItem::Unwired();
        for (std::string_view n : Missing({{"cal", cal},
                                           {"mngLang", mngLang},
                                           {"factoryItem", factoryItem},
                                           {"factory", factory},
                                           {"iub", iub}}))
            out.push_back(n);
        return out;
    }

    // Sold once the factory works by itself, to a balance strictly above the price.
    Offer Quote(int option = 1) const override;
    bool CanBuild() const { return CanBuy(); }
    void BuildAdditionalFactories() { Buy(); }
    void UpdateItemEffect();
    void UpdateEffect();
    void InteractableButton_Barracks();
    void LangInit();
    // Restores the count from the save (the load).
    void LoadCount(const PrefsStore& prefs, int& marker);

    std::vector<Rank> LoadRanks() const override { return {{LoadStep::AdditionalFactories, 0}}; }
    void Load(const LoadPass& pass, int& marker) override { LoadCount(pass.prefs, marker); }
    void Reset(Fresh fresh) override;
    std::vector<keys::Entry> SavedKeys() const override { return {{&keys::FactoryAddCount.info, factoryNumber}}; }
    void Tops(keys::Limits& tops) const override { tops.Most(keys::FactoryAddCount.info, factoryNumber, maxCount); }

protected:
    int Apply(int option) override;
    Shop Kind() const override { return Shop::FactoryAdd; }
};

}  // namespace idlefront
