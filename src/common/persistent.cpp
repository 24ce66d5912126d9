/*
 * Files the owners of saved keys into sorted places and runs the staged load, the reset and the
 * catch-up over them; it also moves key values between the save and the cloud record. Join asks an
 * owner for its ranks once and keeps them in three lists, so ranks that change later have no
 * effect. The passes just walk those lists. The registry holds plain pointers, so an owner has to
 * stay alive as long as the registry is used.
 */
#include "common/persistent.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace idlefront {

namespace {

// The joining number breaks ties, so owners of equal step and order run in the order they joined.
bool Before(const auto& a, const auto& b) {
    if (a.step != b.step) return a.step < b.step;
    if (a.order != b.order) return a.order < b.order;
    return a.joined < b.joined;
}

// Inserting behind equal places keeps the list sorted without a separate sort. An owner that names
// the same step and order twice gets two places and is called twice.
template <class Places>
void Insert(Places& places, typename Places::value_type place) {
    places.insert(std::upper_bound(places.begin(), places.end(), place,
                                   [](const auto& a, const auto& b) { return Before(a, b); }),
                  place);
}

bool SameEntry(const keys::Entry& a, const keys::Entry& b) { return a.info == b.info && a.index == b.index; }

}  // namespace

std::vector<keys::Entry> EveryIndex(const keys::Info& info) {
    if (!info.Indexed()) return {{&info, -1}};
    std::vector<keys::Entry> out;
    out.reserve(static_cast<std::size_t>(info.count));
    for (int i = 0; i < info.count; ++i) out.push_back({&info, i});
    return out;
}

void Persistent::WriteRecord(const PrefsStore& prefs, CloudRecord& record) const {
    for (const keys::Entry& e : SavedKeys())
        if (e.info->cloud == keys::Cloud::Carried) record.push_back({e, keys::ReadNumber(prefs, *e.info, e.index)});
}

// A carried key that the record lacks keeps the value the save already holds, so a shorter record
// does no harm.
void Persistent::ReadRecord(const CloudRecord& record, PrefsStore& prefs, double now) const {
    for (const keys::Entry& e : SavedKeys()) {
        switch (e.info->cloud) {
            case keys::Cloud::Carried: {
                // Entries match by the address of their key info and by index; if the record holds
                // a key twice, the first value wins.
                const auto it = std::find_if(record.begin(), record.end(),
                                             [&e](const RecordValue& v) { return SameEntry(v.entry, e); });
                if (it != record.end()) keys::WriteNumber(prefs, *e.info, e.index, it->value);
                break;
            }
            case keys::Cloud::Now: keys::WriteNumber(prefs, *e.info, e.index, std::trunc(now)); break;
            case keys::Cloud::Zero: keys::WriteNumber(prefs, *e.info, e.index, 0.0); break;
            case keys::Cloud::Fresh: keys::WriteNumber(prefs, *e.info, e.index, e.info->fresh); break;
            case keys::Cloud::Layout:  // the reader sets it from the record's length
            case keys::Cloud::Left: break;
        }
    }
}

void PersistentRegistry::Join(Persistent& owner) {
    if (std::find(owners_.begin(), owners_.end(), &owner) != owners_.end())
        throw std::logic_error("an owner of the save joined twice");
    // Taken before the owner is added, so the first owner gets 0.
    const int joined = static_cast<int>(owners_.size());
    owners_.push_back(&owner);
    const std::vector<Rank> ranks = owner.LoadRanks();
    for (const Rank& r : ranks) Insert(load_, {static_cast<int>(r.step), r.order, joined, &owner});
    for (const AwayRank& r : owner.AwayRanks()) Insert(away_, {static_cast<int>(r.part), r.order, joined, &owner});
    if (ranks.empty()) {
        // kLoadSteps is 20, one past Finish at 19, which sorts owners without load ranks behind
        // the others.
        Insert(reset_, {kLoadSteps, 0, joined, &owner});
    } else {
        // The ranks may come in any order: from {Buffs, 0} and {Levels, 1} the second is chosen,
        // because step 6 comes before step 12 whatever the orders are.
        const Rank first = *std::min_element(ranks.begin(), ranks.end(), [](const Rank& a, const Rank& b) {
            return a.step != b.step ? a.step < b.step : a.order < b.order;
        });
        Insert(reset_, {static_cast<int>(first.step), first.order, joined, &owner});
    }
}

// An exception from one owner leaves the remaining owners of the step unrun; the marker then still
// shows the last index set.
void PersistentRegistry::Load(LoadStep step, const LoadPass& pass, int& marker) const {
    for (const Place& p : load_)
        if (p.step == static_cast<int>(step)) p.owner->Load(pass, marker);
}

void PersistentRegistry::Reset(Fresh fresh) const {
    for (const Place& p : reset_) p.owner->Reset(fresh);
}

void PersistentRegistry::CatchUp(const Absence& away, AwayEarnings& earned, int& marker) const {
    for (const Place& p : away_)
        if (p.step == static_cast<int>(away.part)) p.owner->CatchUp(away, earned, marker);
}

keys::Limits PersistentRegistry::Tops() const {
    keys::Limits tops;
    for (const Persistent* owner : owners_) owner->Tops(tops);
    return tops;
}

CloudRecord PersistentRegistry::WriteRecord(const PrefsStore& prefs) const {
    CloudRecord record;
    for (const Persistent* owner : owners_) owner->WriteRecord(prefs, record);
    return record;
}

void PersistentRegistry::ReadRecord(const CloudRecord& record, PrefsStore& prefs, double now) const {
    for (const Persistent* owner : owners_) owner->ReadRecord(record, prefs, now);
}

}  // namespace idlefront
