#include "common/factor_set.h"

#include <algorithm>
#include <utility>

namespace idlefront {

const FactorSet::Factor* FactorSet::Find(std::string_view name) const {
    const auto it = std::find_if(factors_.begin(), factors_.end(), [name](const Factor& f) { return f.name == name; });
    return it == factors_.end() ? nullptr : &*it;
}

void FactorSet::Put(std::string_view name, double value, bool running, Away away) {
    const auto it = std::find_if(factors_.begin(), factors_.end(), [name](const Factor& f) { return f.name == name; });
    if (it == factors_.end())
        factors_.push_back({std::string(name), value, running, away});
    else
        *it = {std::string(name), value, running, away};
    // Every source's write reaches the owner, also one that changes nothing: the owner's texts
    // are refreshed on the same occasions as its rates.
    Changed();
}

void FactorSet::Set(std::string_view name, double value) { Put(name, value, false, {}); }

void FactorSet::Run(std::string_view name, double value, Away away) { Put(name, value, true, away); }

void FactorSet::Until(std::string_view name, double endsAt) {
    for (Factor& f : factors_)
        if (f.name == name && f.running) f.away.endsAt = endsAt;
}

void FactorSet::Remove(std::string_view name) {
    const auto it = std::find_if(factors_.begin(), factors_.end(), [name](const Factor& f) { return f.name == name; });
    if (it == factors_.end()) return;
    factors_.erase(it);
    Changed();
}

double FactorSet::Value(std::string_view name) const {
    const Factor* f = Find(name);
    return f ? f->value : 1.0;
}

double FactorSet::Running() const {
    double product = 1.0;
    for (const Factor& f : factors_)
        if (f.running) product *= f.value;
    return product;
}

double FactorSet::AwayExcess(double from, double seconds) const {
    double notCounted = 1.0;
    // The counted factors by the share of the seconds they ran, shortest first.
    std::vector<std::pair<double, double>> counted;
    for (const Factor& f : factors_) {
        if (!f.running) continue;
        if (!f.away.counted) {
            notCounted *= f.value;
            continue;
        }
        const double share = seconds > 0.0 ? std::clamp((f.away.endsAt - from) / seconds, 0.0, 1.0) : 1.0;
        counted.emplace_back(share, f.value);
    }
    std::stable_sort(counted.begin(), counted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Up to the first end all of them ran, then all but the first, and so on: the mean over the
    // seconds is 1 plus, for each end, its share times what the factors still running lost there.
    std::vector<double> still(counted.size() + 1, 1.0);
    for (std::size_t k = counted.size(); k-- > 0;) still[k] = counted[k].second * still[k + 1];
    double mean = 1.0;
    for (std::size_t k = counted.size(); k-- > 0;) mean += counted[k].first * (still[k] - still[k + 1]);
    return notCounted * (still[0] / mean);
}

}  // namespace idlefront
