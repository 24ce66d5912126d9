#pragma once
// One of the three premium buffs, bought with diamonds one unit at a time. Units of a buff
// queue up and run one after another from the first unit's start, also while the game is
// closed: the start second and the paid units left are saved, and the routine works off the
// units that ran out meanwhile, one per step. Free units (from the moving offers) run the same
// way but are not saved.
//
//   0  training twice as fast: the time per batch of the barracks and additional factories halves
//   1  gold income doubled
//   2  automatic training: every built barracks gets what 20 taps a second give

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "common/persistent.h"
#include "core/shop_item.h"
#include "platform/routine.h"

namespace idlefront {

class Barracks;
class FactoryAdd;
class Grants;
class LanguageMng;
class Node;
class PrefsStore;
struct Text;

class PremiumItem : public ShopItem, public Persistent {
public:
    std::array<Barracks*, 3> bar{};
    std::array<FactoryAdd*, 3> factoryAdd{};
    LanguageMng* mngLang = nullptr;
    double startBuffTime = 0.0;  // game-clock second at which the unit now running began
    double buffTime = 0.0;       // seconds of a paid unit
    double buffFreeTime = 0.0;   // seconds of a free unit
    // `count` (of ShopItem) is the paid units left, the running one included.
    int countFree = 0;  // free units left, the running one included; lost when the game ends
    int cost = 0;       // diamonds of a paid unit
    bool buff = false;  // the routine ends at its next step once this is false
    double buffCountTime = 0.0;  // seconds left of the unit(s) running now
    Text* buffCountTimeText = nullptr;  // the time left on the running buff's icon
    Text* shopTimeText = nullptr;       // the time left (or of one unit) on the shop's row
    Node* imgBuffIcon = nullptr;        // blinks through the last 30 seconds
    Node* buffImage = nullptr;          // shown while the buff runs
    Node* purchasedButton = nullptr;
    Text* costText = nullptr;
    int nTime = 0;  // seconds of the units queued after the running one
    bool isShow = true;  // blink phase
    std::string strSec, strMin;

    void Created() override;
    void Start() override;
    void FixedUpdate() override { FollowQuote(purchasedButton); }
    std::vector<std::string_view> Unwired() const override;

    Offer Quote(int option = 1) const override;
    // Buys one paid unit (the shop's button; the moving offer after it credited the price).
    void StartSkill() { Buy(); }
    // Adds one free unit (the moving offer).
    void StartSkill1Min();
    // Takes the grants of free units of this buff.
    void ReceiveGrants(Grants& grants);
    // Resumes the buff after its keys were read (the load) and at start.
    void RestartSkill();
    void LangInit();
    // Reads the paid units and the start second from the save and resumes (a load step).
    void LoadBuff(const PrefsStore& prefs, int& marker);

    // The buff comes back with the save, except after a rebirth: it kept running through it, and
    // restoring it would count its units again from the save.
    std::vector<Rank> LoadRanks() const override { return {{LoadStep::Buffs, 2}}; }
    void Load(const LoadPass& pass, int& marker) override {
        if (!pass.rebirth) LoadBuff(pass.prefs, marker);
    }
    // Another game's keys came in: the buff of this one stops, its factor goes, its free units too.
    void Reset(Fresh fresh) override;
    std::vector<keys::Entry> SavedKeys() const override {
        return {{&keys::premiumItemCount.info, itemNumber}, {&keys::premiumItemStartBuffTime.info, itemNumber}};
    }

    // Whether the buff's effect is on the game now.
    bool EffectApplied() const { return applied_; }
    bool Running() const { return count > 0 || countFree > 0; }
    // The game-clock second at which the last unit counted now ends.
    double EndsAt() const { return startBuffTime + RunningLength() + QueuedLength(); }
    // Seconds as the buff shows them: whole seconds below a minute, whole minutes above.
    std::string TimeText(double seconds) const;

protected:
    int Apply(int option) override;
    Shop Kind() const override { return Shop::Premium; }

private:
    std::string RoutineName() const;
    void StartBuffRoutine();
    // Seconds of the units running now, of those queued after them, and left of all of them.
    double RunningLength() const;
    double QueuedLength() const;
    double Remaining() const;
    Routine Buff();
    // The buff's factor in the training speeds or the income: put in, its end moved (units
    // bought while it runs), taken out.
    std::string_view FactorName() const;
    void ApplyEffect();
    void MoveEnd();
    void RemoveEffect();
    void ShowTime(double secondsLeft);
    void ShowIdle();
    void Blink(double secondsLeft);
    void SetIconShown(bool shown);
    void SaveState() const;
    double Now() const;

    Seconds wfsWait1{0.5};  // the step of buffs 0 and 1
    Seconds wfsWait2{0.2};  // the step of buff 2
    // Whether the effect is on the game: a restart of a running buff (the load, a rebirth, a unit
    // bought in the last half second) finds it on and leaves it.
    bool applied_ = false;
    int blinkSteps_ = 0;  // buff 2 blinks every second step
    Subscription freeUnits_;
};

}  // namespace idlefront
