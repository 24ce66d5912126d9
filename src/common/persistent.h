#pragma once
// The persistent role: every component that owns saved keys restores them in the staged load,
// goes back to a fresh state for a new game, a rebirth or another key set, catches up the time
// the game was away, and carries its keys in the cloud record. It names its ranks itself (the
// load steps it takes part in and its order in each, its places in the catch-up); the scene
// joins it to the one registry, which the staged load, the rebirth and a key set loaded into the
// running game all run.
//
//   std::vector<Rank> BarrackItem::LoadRanks() const { return {{LoadStep::Levels, 1}}; }
//   void BarrackItem::Load(const LoadPass& pass, int& marker) { LoadLevel(pass.prefs, marker); }
//   std::vector<keys::Entry> BarrackItem::SavedKeys() const { return {{&keys::barrackItemCount.info, itemNumber}}; }

#include <array>
#include <vector>

#include "common/save_keys.h"

namespace idlefront {

class PrefsStore;

// The twenty steps of the staged load, in the order they run. Each restores one group of keys
// into their owners; a step is guarded on its own and tried again on a later frame if it fails.
enum class LoadStep : int {
    Clock,           // when the game last ran, and the clock of the load
    Resources,       // the story's progress, gold, medals, diamonds
    Conquests,       // the free regions
    Achievements,    // the achievement counters
    HeroLevels,      // the heroes' levels
    HeroInfo,        // the heroes' prices and factors from their levels
    Levels,          // weapon levels, barracks levels, the hero shop's cards
    Equipment,       // the hero slots
    WarUpgrades,     // the thirteen war upgrades
    Army,            // barracks and medal upgrades, the army, the conquests and infrastructure
    Income,          // the income, and the infrastructure list it pays for
    Timers,          // the war's start and flag, the hero shop's renewals
    Buffs,           // the badges on the levels just loaded, the premium buffs
    Options,         // sound and the community reward
    WorldArt,        // nothing of its own today: the stage's art follows the stage
    WarInProgress,   // the war that was running, and the slots it locks
    Stage,           // the world stage and the load's clock
    AdditionalFactories,  // the additional factories, then the catch-up of the absence
    Production,      // automatic production, the army's texts, the load's second
    Finish,          // the layout flag, the achievements started
};
inline constexpr int kLoadSteps = 20;

// An owner's place in the load: the step, and its order among the owners of that step (owners
// of one order run in the order they joined).
struct Rank {
    LoadStep step = LoadStep::Clock;
    int order = 0;
};

// What a load step hands its owners.
struct LoadPass {
    LoadStep step;
    PrefsStore& prefs;     // the hero codes are put right in the save as they load
    double timeNow = 0.0;  // the clock when the load began
    bool rebirth = false;  // the reload after a rebirth: the slots and the buffs stay as they run
};

// What an owner is reset for.
enum class Fresh {
    NewGame,   // the first start: the values a new game holds take effect
    Rebirth,   // the run is traded for medals: what the reload does not read is taken down
    Replaced,  // another whole key set came into the running game: what the load does not read
               // goes back to what a start holds before its load
};

// The parts of the catch-up of an absence, in the order they run.
enum class AwayPart {
    Timers,    // what kept running comes back, never later than the return (guarded as one)
    Stage,     // what the world stage starts again
    Earnings,  // what was made while away, at a third of the rate, for the welcome back
};

struct AwayRank {
    AwayPart part = AwayPart::Timers;
    int order = 0;
};

// The absence: from the last frame before it to the return.
struct Absence {
    // From this many seconds on the welcome back stops counting: it pays as much as at six hours,
    // 7,200 seconds at the full rate (21,600 at a third).
    static constexpr double kLong = 21601.0;
    static constexpr double kLongPays = 7200.0;

    AwayPart part = AwayPart::Timers;
    const PrefsStore& prefs;
    double time = 0.0;     // the clock second the game last ran
    double timeNow = 0.0;  // the clock at the return
    double Seconds() const { return timeNow - time; }
    // The seconds the reward counts: all of a short absence, the first six hours of a long one.
    // A running factor is paid for the share of them it ran.
    double Counted() const { return Seconds() < kLong ? Seconds() : kLongPays * 3.0; }
};

// What the absence brought, owner by owner: the welcome back's rows.
struct AwayEarnings {
    std::array<int, 11> soldiers{};  // population slots 0 to 10, the three barracks' lines
    std::array<int, 3> weapons{};    // per factory
};

// One value of the cloud record: a key with its index, and its value as a number (gold and
// medals parsed from their texts).
struct RecordValue {
    keys::Entry entry;
    double value = 0.0;
};
using CloudRecord = std::vector<RecordValue>;

class Persistent {
public:
    virtual ~Persistent() = default;

    // The load steps the owner restores keys in, each with its order within the step.
    virtual std::vector<Rank> LoadRanks() const = 0;
    // Copies the owner's stored keys of `pass.step` into it and refreshes what shows them;
    // `marker` is the step's progress marker, set to the index being read. It only copies and
    // refreshes, so running it again after a failure is harmless.
    virtual void Load(const LoadPass& pass, int& marker) = 0;
    // Back to a fresh state in memory; the keys are the whole-save writers' and the load's.
    virtual void Reset(Fresh) {}

    // Where the owner catches up an absence, part by part.
    virtual std::vector<AwayRank> AwayRanks() const { return {}; }
    virtual void CatchUp(const Absence&, AwayEarnings&, int& /*marker*/) {}

    // The keys the owner writes and the load restores into it.
    virtual std::vector<keys::Entry> SavedKeys() const = 0;
    // The highest value its balance table lets a stored level reach: a save holding more is
    // repaired with the other values out of their range.
    virtual void Tops(keys::Limits&) const {}
    // Its part of the cloud record, and that part read back into the save, by the cloud rule of
    // each key (carried, set to the present second, set to 0, or left alone).
    virtual void WriteRecord(const PrefsStore& prefs, CloudRecord& record) const;
    virtual void ReadRecord(const CloudRecord& record, PrefsStore& prefs, double now) const;

protected:
    Persistent() = default;
    Persistent(const Persistent&) = default;
    Persistent& operator=(const Persistent&) = default;
};

// Every index of an indexed key (or the one value of a fixed key), for `SavedKeys`.
std::vector<keys::Entry> EveryIndex(const keys::Info& info);

// The owners of the save, in their ranks.
class PersistentRegistry {
public:
    // Joins an owner with the ranks it names. An owner joins once.
    void Join(Persistent& owner);

    // The owners of one load step, in their order.
    void Load(LoadStep step, const LoadPass& pass, int& marker) const;
    // Every owner, in the order of its first load rank (owners without one last, as they joined).
    void Reset(Fresh fresh) const;
    // The owners of one part of the catch-up, in their order.
    void CatchUp(const Absence& away, AwayEarnings& earned, int& marker) const;

    // The tops of every owner's stored levels.
    keys::Limits Tops() const;
    CloudRecord WriteRecord(const PrefsStore& prefs) const;
    void ReadRecord(const CloudRecord& record, PrefsStore& prefs, double now) const;

    const std::vector<Persistent*>& Owners() const { return owners_; }

private:
    struct Place {
        int step = 0;
        int order = 0;
        int joined = 0;
        Persistent* owner = nullptr;
    };
    std::vector<Persistent*> owners_;
    std::vector<Place> load_;   // sorted by step, order, joining
    std::vector<Place> away_;   // the same, with the part for the step
    std::vector<Place> reset_;  // by the first load rank
};

}  // namespace idlefront
