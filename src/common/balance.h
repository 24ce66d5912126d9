#pragma once
// The game's balance: prices, effects, maxima, times and strengths, authored as JSON files in
// content/balance/. Read once when the scene is built; a missing or malformed value stops the
// start with a message naming the file and the field.

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace idlefront::balance {

// A price per level, indexed by the level being bought.
using Prices = std::vector<double>;

struct BarracksLine {
    int barrackType = 0;
    float baseTrainingPoint = 1.0f;  // seconds (training points) per batch before any bonus
    float baseRate = 0.0f;           // chance of each upper grade per level of the grade upgrade
    int maxCount = 0;
    Prices cost;  // gold for levels 1 .. maxCount
};

struct Upgrade {
    double effectPerLevel = 0.0;
    int maxCount = 0;
    Prices cost;
};

struct FactoryLine {
    int weaponType = 14;       // the population slot of its weapon
    double trainingTime = 1;   // seconds per weapon
    double cost = 0;           // gold per queued weapon
    double buildCost = 0;      // gold to build the factory
    std::array<double, 2> levelDiamonds{};  // diamonds for weapon levels 1 and 2
    int basePow = 1;           // power of one weapon at level 0
    int addMaxCount = 0;       // additional factories
    Prices addCost;            // gold per additional factory
};

struct Production {
    std::array<BarracksLine, 3> barracks;
    std::array<int, 21> soldierPow{};  // power per unit of the soldier slots (weapon slots 0 here)
    std::array<FactoryLine, 3> factories;
    std::array<Upgrade, 2> barracksUpgrades;  // training speed, grade chance
};

struct WarUpgrades {
    std::array<Upgrade, 13> items;
};

// The base combat constants, the same for both sides of every war.
struct Combat {
    double pow = 10, def = 1, accuracy = 1, attackSpeed = 1, stamina = 1;
};

struct RegionLine {
    double economy = 0;            // gold per second while independent
    double enemyDefensivePow = 1;  // the defenders' strength
    double infraCost = 0;          // base price of the region's infrastructure
};

struct World {
    Combat combat;
    std::array<RegionLine, 216> regions;
};

// Throws std::runtime_error naming the file and the field on anything missing or malformed.
Production LoadProduction(const std::filesystem::path& contentDir);
WarUpgrades LoadWarUpgrades(const std::filesystem::path& contentDir);
World LoadWorld(const std::filesystem::path& contentDir);

}  // namespace idlefront::balance
