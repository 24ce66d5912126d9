#pragma once
// The two barracks upgrades, shared by all three barracks: item 0 shortens the time per batch
// (and per weapon of an automatic factory), item 1 raises the chance of the upper grades.

#include <array>

#include "core/bulk_upgrade.h"

namespace idlefront {

class Barracks;
class FactoryAdd;

class ItemUpgradeBarracks : public BulkUpgrade {
public:
    std::array<Barracks*, 3> bar{};
    std::array<FactoryAdd*, 3> factoryAdd{};

    void UpdateEffect() override { UpdateItemEffect(); }
    void UpdateItemEffect();
    std::vector<Rank> LoadRanks() const override { return {{LoadStep::Army, 0}}; }

protected:
    const keys::IntKeys& LevelKey() const override;
    Shop Kind() const override { return Shop::BarracksUpgrade; }
};

}  // namespace idlefront
