#include "progression/statistics.h"

#include <algorithm>
#include <climits>

#include "common/game_events.h"
#include "common/save_keys.h"
#include "core/main.h"
#include "platform/engine.h"
#include "platform/prefs_store.h"

namespace idlefront {

namespace {

std::int32_t Stored(long long n) { return static_cast<std::int32_t>(std::clamp<long long>(n, 0, INT32_MAX)); }

}  // namespace

void Statistics::Listen(GameEvents& gameEvents) {
    events = &gameEvents;
    tapped_ = events->tapped.Connect([this] { Add(stat::Taps, 1); }, listen::kAchievements);
    trained_ = events->batchTrained.Connect([this](const BatchTrained& b) { Add(stat::Trained, b.soldiers); },
                                            listen::kAchievements);
    promoted_ = events->promoted.Connect(
        [this](const SlotCounts& counts) {
            long long n = 0;
            for (const std::int32_t c : counts) n += std::max(0, c);
            Add(stat::Promoted, n);
        },
        listen::kAchievements);
    settled_ = events->warSettled.Connect([this](const WarSettled& w) { Add(w.victory ? stat::WarsWon : stat::WarsLost, 1); },
                                          listen::kAchievements);
    freed_ = events->regionFreed.Connect([this](int) { Add(stat::RegionsFreed, 1); }, listen::kAchievements);
    // What a purchase paid leaves the purse without being a loss of earnings.
    purchased_ = events->purchased.Connect(
        [this](const Purchase& p) {
            switch (p.currency) {
                case Currency::Gold: spentGold_ += p.price; break;
                case Currency::Medal: spentMedal_ += p.price; break;
                case Currency::Diamond:
                    spentDiamond_ += static_cast<int>(p.price);
                    Add(stat::DiamondsSpent, static_cast<long long>(p.price));
                    break;
            }
        },
        listen::kAchievements);
}

void Statistics::Add(stat::Figure f, long long n) {
    if (n <= 0) return;
    run_[f] = std::min<long long>(run_[f] + n, INT32_MAX);
    total_[f] = std::min<long long>(total_[f] + n, INT32_MAX);
    if (PrefsStore* prefs = engine().prefs) {
        keys::statRun.Set(*prefs, f, Stored(run_[f]));
        keys::statTotal.Set(*prefs, f, Stored(total_[f]));
    }
}

void Statistics::Update() {
    if (!main || !watching_) return;
    WatchThePurse();
    playSeconds_ += engine().time.deltaTime;
    // The play time and the earnings are written once a second, not at every frame.
    if (playSeconds_ - writtenAt_ >= 1.0) {
        const auto whole = static_cast<long long>(playSeconds_ - writtenAt_);
        writtenAt_ += static_cast<double>(whole);
        Add(stat::PlayTime, whole);
        WriteEarnings();
    }
}

void Statistics::WatchThePurse() {
    // Gained beyond what was spent since the last look is earned; a purse that fell by more than
    // it paid (a rebirth's reset) earned nothing.
    const double gold = main->gold, medal = main->medal;
    const int diamond = main->diamond;
    if (const double earned = gold - lastGold_ + spentGold_; earned > 0) {
        goldRun_ += earned;
        goldTotal_ += earned;
    }
    if (const double earned = medal - lastMedal_ + spentMedal_; earned > 0) {
        medalRun_ += earned;
        medalTotal_ += earned;
    }
    Add(stat::DiamondsEarned, static_cast<long long>(diamond) - lastDiamond_ + spentDiamond_);
    lastGold_ = gold;
    lastMedal_ = medal;
    lastDiamond_ = diamond;
    spentGold_ = spentMedal_ = 0;
    spentDiamond_ = 0;
}

void Statistics::WriteEarnings() {
    PrefsStore* prefs = engine().prefs;
    if (!prefs) return;
    keys::statGoldRun.Set(*prefs, goldRun_);
    keys::statGoldTotal.Set(*prefs, goldTotal_);
    keys::statMedalRun.Set(*prefs, medalRun_);
    keys::statMedalTotal.Set(*prefs, medalTotal_);
}

void Statistics::Load(const LoadPass& pass, int& marker) {
    for (int f = 0; f < stat::kFigures; ++f) {
        marker = f;
        run_[static_cast<std::size_t>(f)] = keys::statRun.Get(pass.prefs, f);
        total_[static_cast<std::size_t>(f)] = keys::statTotal.Get(pass.prefs, f);
    }
    // A damaged text reads as the largest double: a figure is never shown above what it can be.
    const auto earned = [&pass](const keys::NumberTextKey& key) {
        const double v = key.Get(pass.prefs);
        return v >= 0 && v < 1e300 ? v : 0.0;
    };
    goldRun_ = earned(keys::statGoldRun);
    goldTotal_ = earned(keys::statGoldTotal);
    medalRun_ = earned(keys::statMedalRun);
    medalTotal_ = earned(keys::statMedalTotal);
    // The purse as loaded is where the counting starts: what the save held was earned before.
    if (main) {
        lastGold_ = main->gold;
        lastMedal_ = main->medal;
        lastDiamond_ = main->diamond;
    }
    spentGold_ = spentMedal_ = 0;
    spentDiamond_ = 0;
    watching_ = true;
}

void Statistics::Reset(Fresh fresh) {
    watching_ = false;
    playSeconds_ = writtenAt_ = 0;  // the seconds not yet written belong to the game that ends here
    if (fresh == Fresh::NewGame) {
        // A new game's purse is its start, not an earning.
        if (main) {
            lastGold_ = main->gold;
            lastMedal_ = main->medal;
            lastDiamond_ = main->diamond;
        }
        watching_ = true;
        return;
    }
    if (fresh != Fresh::Rebirth) {
        // Another key set comes in: its own figures are read by the load.
        run_.fill(0);
        total_.fill(0);
        goldRun_ = goldTotal_ = medalRun_ = medalTotal_ = 0;
        return;
    }
    WatchThePurse();  // what was earned up to the rebirth counts to the run it ends
    WriteEarnings();
    Add(stat::Rebirths, 1);
    run_.fill(0);
    goldRun_ = medalRun_ = 0;
}

std::vector<keys::Entry> Statistics::SavedKeys() const {
    std::vector<keys::Entry> out;
    for (int f = 0; f < stat::kFigures; ++f) {
        out.push_back({&keys::statRun.info, f});
        out.push_back({&keys::statTotal.info, f});
    }
    for (const keys::Info* info :
         {&keys::statGoldRun.info, &keys::statGoldTotal.info, &keys::statMedalRun.info, &keys::statMedalTotal.info})
        out.push_back({info, -1});
    return out;
}

}  // namespace idlefront
