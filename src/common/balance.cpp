/*
 * Turns the JSON balance files into plain structs, one loader per file. A loader opens its
 * document through File, copies the values it needs into a default-made struct with a range check
 * on the way, and hands the struct back by value. The first bad value throws out of the loader, so
 * a caller gets either a complete struct or none. Rules that tie several fields together are
 * tested once the fields they compare have been read. The loaders share no state and may run in
 * any order.
 */
#include "common/balance.h"

#include <cmath>
#include <fstream>
#include <stdexcept>

#include "common/balance_file.h"

namespace idlefront::balance {

namespace {

using Json = nlohmann::json;

std::string Index(const std::string& list, std::size_t i) { return File::Index(list, i); }

// The soldier slots, in rank order: the weapon slots 14, 18 and 20 are left out.
constexpr std::array<int, 18> kSoldierSlots{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 19};
// With kSoldierSlots this covers the 21 population slots, each exactly once.
constexpr std::array<int, 3> kWeaponSlots{14, 18, 20};

}  // namespace

Production LoadProduction(const std::filesystem::path& contentDir) {
    const File f(contentDir, "production.json");
    Production p;
    const Json& barracks = f.List(f.root(), "", "barracks", 3);
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string field = Index("barracks", i);
        BarracksLine& b = p.barracks[i];
        // The type is the position in the list, so the order of the barracks in the file matters.
        b.barrackType = static_cast<int>(i);
        b.baseTrainingPoint = static_cast<float>(f.Number(barracks[i], field, "baseTrainingPoint", 0.01, 1e6));
        b.baseRate = static_cast<float>(f.Number(barracks[i], field, "baseRate", 0, 1));
        b.maxCount = f.Whole(barracks[i], field, "maxCount", 1, 100000);
        // maxCount has to be read before this, because it sets the length of the price table.
        b.cost = f.PriceTable(barracks[i], field, "cost", b.maxCount);
    }
    const Json& pow = f.List(f.root(), "", "soldierPow", kSoldierSlots.size());
    for (std::size_t r = 0; r < kSoldierSlots.size(); ++r) {
        // List entries have no key, so Whole cannot read them. The comparison is done in long
        // long, which turns away 3000000000 before get<int>() could cut it down.
        if (!pow[r].is_number_integer() || pow[r].get<long long>() < 1 || pow[r].get<long long>() > 1'000'000'000)
            f.Fail(Index("soldierPow", r), "must be a whole number from 1 to 1000000000");
        // The file lists 18 values without gaps and this spreads them over 21 slots: entry 13 goes
        // to slot 13, entry 14 to slot 15 and entry 17 to slot 19. The weapon slots keep their 0.
        p.soldierPow[static_cast<std::size_t>(kSoldierSlots[r])] = pow[r].get<int>();
    }
    const Json& factories = f.List(f.root(), "", "factories", 3);
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string field = Index("factories", i);
        const Json& j = factories[i];
        FactoryLine& fl = p.factories[i];
        // The range alone still admits 15, 16, 17 and 19; the next test narrows it to the three
        // weapon slots.
        fl.weaponType = f.Whole(j, field, "weaponType", 14, 20);
        if (fl.weaponType != kWeaponSlots[0] && fl.weaponType != kWeaponSlots[1] && fl.weaponType != kWeaponSlots[2])
            f.Fail(field + ".weaponType", "must be one of the weapon slots 14, 18 and 20");
        // Looks back only at factories already read, which compares each pair once. Three
        // factories with three different slots mean that every weapon slot has its factory.
        for (std::size_t k = 0; k < i; ++k)
            if (p.factories[k].weaponType == fl.weaponType) f.Fail(field + ".weaponType", "is used by another factory");
        fl.trainingTime = f.Number(j, field, "trainingTime", 0.1, 1e7);
        fl.cost = f.Number(j, field, "cost", 0, 1e300);
        fl.buildCost = f.Number(j, field, "buildCost", 0, 1e300);
        const Json& levels = f.List(j, field, "levelDiamonds", 2);
        for (std::size_t k = 0; k < 2; ++k) {
            if (!levels[k].is_number_integer() || levels[k].get<long long>() < 0 || levels[k].get<long long>() > 1'000'000)
                f.Fail(Index(field + ".levelDiamonds", k), "must be a whole number of diamonds");
            fl.levelDiamonds[k] = levels[k].get<double>();
        }
        fl.basePow = f.Whole(j, field, "basePow", 1, 250'000'000);
        fl.addMaxCount = f.Whole(j, field, "addMaxCount", 0, 70);
        // With addMaxCount 0 the table is empty, but the file must still give addCost with its
        // "first" and "ratio".
        fl.addCost = f.PriceTable(j, field, "addCost", fl.addMaxCount);
    }
    const Json& upgrades = f.List(f.root(), "", "barracksUpgrades", 2);
    for (std::size_t i = 0; i < 2; ++i) p.barracksUpgrades[i] = f.ReadUpgrade(upgrades[i], Index("barracksUpgrades", i), 1);
    // The training-speed upgrade shortens the time per batch linearly: at its top level the time
    // must still be above zero.
    const Upgrade& speed = p.barracksUpgrades[0];
    // Example: 0.05 per level passes with 19 levels (0.95) and is refused with 20 (1.0).
    if (speed.effectPerLevel * speed.maxCount >= 1.0)
        f.Fail("barracksUpgrades[0]", "effectPerLevel x maxCount must stay below 1, or a batch would take no time");
    return p;
}

WarUpgrades LoadWarUpgrades(const std::filesystem::path& contentDir) {
    const File f(contentDir, "war_upgrades.json");
    WarUpgrades w;
    const Json& items = f.List(f.root(), "", "items", w.items.size());
    for (std::size_t i = 0; i < w.items.size(); ++i) {
        // Items 5 and 6 are healing fractions that add up: together they must stay below 1.
        const bool fraction = i == 5 || i == 6;
        // A healing item may give at most 1 per level, the other items up to 10.
        w.items[i] = f.ReadUpgrade(items[i], Index("items", i), fraction ? 1.0 : 10.0);
        if (fraction && w.items[i].effectPerLevel * w.items[i].maxCount >= 1.0)
            f.Fail(Index("items", i), "effectPerLevel x maxCount must stay below 1 for a healing item");
    }
    return w;
}

World LoadWorld(const std::filesystem::path& contentDir) {
    const File f(contentDir, "world.json");
    World w;
    const Json& c = f.At(f.root(), "", "combat");
    // The lower bound of 1e-9 keeps this above zero; of the five constants only def may be 0.
    w.combat.pow = f.Number(c, "combat", "pow", 1e-9, 1e9);
    w.combat.def = f.Number(c, "combat", "def", 0, 1e9);
    w.combat.accuracy = f.Number(c, "combat", "accuracy", 1e-9, 1e9);
    w.combat.attackSpeed = f.Number(c, "combat", "attackSpeed", 1e-9, 1e9);
    w.combat.stamina = f.Number(c, "combat", "stamina", 1e-9, 1e9);
    // The defence bonus raises the factor on the defence towards 5: the attack must stay above
    // it, or the defenders' rate turns negative and the war has no solution.
    if (!(w.combat.pow > 5 * w.combat.def)) f.Fail("combat.pow", "must be more than 5 x combat.def");
    const Json& regions = f.List(f.root(), "", "regions", w.regions.size());
    for (std::size_t i = 0; i < w.regions.size(); ++i) {
        const std::string field = Index("regions", i);
        w.regions[i].economy = f.Number(regions[i], field, "economy", 0, 1e300);
        // Unlike the economy and the infrastructure price, the defenders' strength may not be 0.
        w.regions[i].enemyDefensivePow = f.Number(regions[i], field, "enemyDefensivePow", 1e-9, 1e300);
        w.regions[i].infraCost = f.Number(regions[i], field, "infraCost", 0, 1e300);
    }
    return w;
}

}  // namespace idlefront::balance
