#pragma once
// The designers' autoplay: a real game on its simulated clock, played by a scripted player —
// the active one (five taps a second, the cheapest useful purchase every ten seconds, a war as
// soon as the forecast says victory, diamonds on heroes, claims at once) or the idle one (three
// visits of two minutes a day, the game closed in between) — with an optional rebirth once a
// given number of regions is won. It records a time series and every decision.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace idlefront::autoplay {

enum class Style { Active, Idle };

struct Plan {
    Style style = Style::Active;
    double hours = 10;          // game time to play (the idle player: days × 24)
    int rebirthAtRegions = -1;  // rebirth as soon as this many regions are won and it is offered
    int runsAfterRebirth = 1;   // stop the second run once it has won as many regions as the first
    double sampleSeconds = 10;  // one row of the time series per this much game time
    std::filesystem::path dataDir;  // the save (a fresh folder)
    std::filesystem::path contentDir;
    double clockStart = 1767225600.0 - 1462093200.0;
};

struct Sample {
    double t = 0;  // game seconds since the new game
    int run = 0;   // 0, and 1 after the rebirth
    double gold = 0, income = 0;
    double armyPow = 0, adjustedPow = 0;  // A0 and A0 × r of the whole army
    int nextRegion = -1;                  // the weakest open region not yet won
    double nextEnemy = 0;
    int regions = 0;
    double medals = 0;
    int diamonds = 0;
    int heroLevels = 0;
    bool atWar = false;
};

struct Decision {
    double t = 0;
    int run = 0;
    std::string what;  // "buy BarrackItem0", "war 3", "won 3", "claim 1", "hero 7", "rebirth 16 medals"
};

// A region the player could first fight: the army's adjusted strength over the enemy's when the
// region was open, no war ran and the last purchase had been made.
struct FirstChance {
    int region = 0;
    int run = 0;
    double t = 0;
    double ratio = 0;
    double warStart = -1, warSeconds = 0;  // when and how long its war was fought (-1: not yet)
    bool won = false;
};

struct Record {
    std::vector<Sample> samples;
    std::vector<Decision> decisions;
    std::vector<FirstChance> chances;
    std::vector<double> runStart{0};  // game second each run began
};

// Plays `plan` and returns what happened. `progress`, when given, hears each game hour.
Record Play(const Plan& plan, const std::function<void(double hours)>& progress = {});

void WriteSamples(const Record& r, const std::filesystem::path& csv);
void WriteDecisions(const Record& r, const std::filesystem::path& csv);
void WriteChances(const Record& r, const std::filesystem::path& csv);

}  // namespace idlefront::autoplay
