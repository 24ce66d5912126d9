#pragma once
// The one rule of paying: a price is paid only when the balance covers it, and then in full.

#include <cmath>
#include <cstddef>
#include <vector>

namespace idlefront {

// Takes `price` from `balance` and returns true when the balance covers it; otherwise changes
// nothing and returns false. A price that is negative or not a number is never paid: a table
// error must not hand the player money.
template <class T>
bool SpendIfEnough(T& balance, T price) {
    if (!(price >= T{}) || balance < price) return false;
    balance -= price;
    return true;
}

// The price of the next level from a price table indexed by the current level; 0 past the end,
// where there is no next level to buy.
inline double PriceAt(const std::vector<double>& cost, int level) {
    return level >= 0 && static_cast<std::size_t>(level) < cost.size() ? cost[static_cast<std::size_t>(level)] : 0.0;
}

// The question a buy button asks at every fixed step, without paying.
template <class T>
bool CanAfford(T balance, T price) {
    return price >= T{} && !(balance < price);
}

}  // namespace idlefront
