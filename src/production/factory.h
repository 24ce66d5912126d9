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

#include "platform/component.h"
#include "platform/routine.h"

namespace idlefront {

class Calculator;
class FactoryAdd;
class FactoryItem;
class HeroStore;
class ItemUpgradeBarracks;
class LanguageMng;
class Main;
class Node;
class ProgressBar;
class SoldierAndWeapon;
struct Image;
struct Text;

inline constexpr int kFactoryQueue = 5;

class Factory : public Component {
public:
    Main* main = nullptr;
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
    int itemNumber = 0;
    int count = 0;  // 1 once built
    Node* weapon = nullptr;  // flashed on each automatic delivery
    Text* numberText = nullptr;
    Node* trainingProgress = nullptr;  // the automatic progress, shown from the switch on
    LanguageMng* mngLang = nullptr;
    Text* costText = nullptr;  // the price of a queued weapon, on the order button

    void Created() override;
    void Start() override { ShowPrice(); }
    void FixedUpdate() override { ButtonInteractable(); }

    bool CanOrder() const;
    void PurchasedItem();
    void ButtonInteractable();
    void StartTrainingWeapon();
    void StopTrainingWeapon();
    void StartTrainingSpaceWeapon();
    void ProduceWeapon();
    int RestartGameTrainingWeapon();
    void ImageSetActiveFalse();
    bool Automatic() const;

private:
    void ShowPrice();
    Routine QueueRoutine();
    Routine AutomaticRoutine();
    void DeliverOne();
    void ShowQueue();
    void SaveQueue();
    void AddWeapons(long long n);

    Seconds wait_{0.3};
    std::string numberTextBuilder;
};

class FactoryItem : public Component {
public:
    Main* main = nullptr;
    SoldierAndWeapon* saw = nullptr;
    Calculator* cal = nullptr;
    LanguageMng* mngLang = nullptr;
    Factory* fac = nullptr;
    std::string coin = "icon_gold", diamond = "icon_diamond";  // price icons
    Image* coinDiamond = nullptr;
    std::string count0String, count1String;
    int count1_Id = 0, count2_Id = 0;
    int count = 0;         // 1 once built
    int factoryLevel = 0;  // 0 to 2
    int factoryType = 14;  // the weapon's population slot
    std::array<double, 3> cost{};  // gold to build, diamonds for levels 1 and 2
    int itemNumber = 0;
    int basePow = 1;
    Node* purchasedButton = nullptr;  // build
    Node* levelButton = nullptr;      // weapon levels
    Text* costText = nullptr;       // the build price
    Text* levelCostText = nullptr;  // the price of the next weapon level (the build price's text if none)
    Text* increaseEffectText = nullptr;
    Node* factory = nullptr;  // the factory building on the base

    void Created() override;
    void Start() override;
    void FixedUpdate() override { InteractableButton_Factory(); }

    bool CanBuild() const;
    bool CanLevel() const;
    void PurchasedFactory();
    void UpdateEffect();
    void CalculateWeaponPow();
    void InteractableButton_Factory();
    void LangInit();
};

class FactoryAdd : public Component {
public:
    Main* main = nullptr;
    Calculator* cal = nullptr;
    LanguageMng* mngLang = nullptr;
    FactoryItem* factoryItem = nullptr;
    Factory* factory = nullptr;
    ItemUpgradeBarracks* iub = nullptr;
    HeroStore* heroStore = nullptr;
    int factoryNumber = 0;
    int maxCount = 70;
    int count = 0;
    std::vector<double> cost;
    float heroSkillEffect = 1.0f;
    Text* txtName = nullptr;
    Text* costText = nullptr;
    Text* countText = nullptr;
    Text* effectText = nullptr;
    Node* purchasedButton = nullptr;

    void Created() override;
    void Start() override;
    void FixedUpdate() override { InteractableButton_Barracks(); }

    bool CanBuild() const;
    void BuildAdditionalFactories();
    void UpdateItemEffect();
    void UpdateEffect();
    void InteractableButton_Barracks();
    void LangInit();
};

}  // namespace idlefront
