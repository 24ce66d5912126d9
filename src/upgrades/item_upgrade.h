#pragma once
// A war upgrade: one of thirteen gold items, each raising one battle quantity of the army by
// giving its effect to the war's battle factors, which the war reads as `itemEffect`.

#include "core/bulk_upgrade.h"

namespace idlefront {

class War;

inline constexpr int kItemUpgrades = 13;

class ItemUpgrade : public BulkUpgrade {
public:
    War* war = nullptr;

    void UpdateEffect() override;
    std::vector<Rank> LoadRanks() const override { return {{LoadStep::WarUpgrades}}; }
    std::vector<std::string_view> Unwired() const override {
        auto out = BulkUpgrade::Unwired();
        for (std::string_view n : Missing({{"war", war}})) out.push_back(n);
        return out;
    }
    // The effect of `count` levels: items 5 and 6 add up (healing fractions); the others
    // compound per block of 100 levels.
    static double Effect(int itemNumber, double effectPerLevel, int count);

protected:
    const keys::IntKeys& LevelKey() const override;
    Shop Kind() const override { return Shop::WarUpgrade; }
};

}  // namespace idlefront
