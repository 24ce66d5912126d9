#pragma once
// The statistics page's figures, this run's and the whole game's: play time, taps, soldiers
// trained and promoted, wars won and lost, regions freed, gold and medals earned, rebirths,
// diamonds earned and spent. Counted from the game's events and from the purse as it moves, and
// kept in keys of their own.

#include <array>

#include "common/persistent.h"
#include "common/signal.h"
#include "platform/component.h"

namespace idlefront {

class GameEvents;
class Main;

namespace stat {
// The figures kept as whole numbers, in the order of their keys' indices.
enum Figure : int {
    PlayTime,  // seconds the game ran
    Taps,
    Trained,
    Promoted,
    WarsWon,
    WarsLost,
    RegionsFreed,
    Rebirths,
    DiamondsEarned,
    DiamondsSpent,
    kFigures,
};
}  // namespace stat

class Statistics : public Component, public Persistent {
public:
    Main* main = nullptr;
    GameEvents* events = nullptr;

    void Listen(GameEvents& gameEvents);
    std::vector<std::string_view> Unwired() const override { return Missing({{"main", main}, {"events", events}}); }
    void Update() override;

    long long Run(stat::Figure f) const { return run_[f]; }
    long long Total(stat::Figure f) const { return total_[f]; }
    double GoldRun() const { return goldRun_; }
    double GoldTotal() const { return goldTotal_; }
    double MedalRun() const { return medalRun_; }
    double MedalTotal() const { return medalTotal_; }

    // Last in the load: the purse it watches is loaded by then.
    std::vector<Rank> LoadRanks() const override { return {{LoadStep::Finish, 9}}; }
    void Load(const LoadPass& pass, int& marker) override;
    // The rebirth counts itself and starts the run's figures again; a replaced key set is read anew.
    void Reset(Fresh fresh) override;
    std::vector<keys::Entry> SavedKeys() const override;

private:
    void Add(stat::Figure f, long long n);
    // The purse moved: what it gained beyond what was spent is earned.
    void WatchThePurse();
    void WriteEarnings();

    std::array<long long, stat::kFigures> run_{}, total_{};
    double goldRun_ = 0, goldTotal_ = 0, medalRun_ = 0, medalTotal_ = 0;
    double lastGold_ = 0, lastMedal_ = 0, spentGold_ = 0, spentMedal_ = 0;
    int lastDiamond_ = 0, spentDiamond_ = 0;
    bool watching_ = false;  // the purse's last look is a loaded one
    double playSeconds_ = 0, writtenAt_ = 0;
    Subscription tapped_, trained_, promoted_, settled_, freed_, purchased_;
};

}  // namespace idlefront
