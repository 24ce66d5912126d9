#pragma once
// A quantity that several parts of the game raise at once: the training speed of a barracks or
// an additional factory, the income. Each source keeps its own named factor in its owner's set
// and adds, replaces or removes only that one; the owner reads what it needs from the set and is
// told of every change, so that its rates and texts follow. No source multiplies the owner's
// fields, so a source that ends takes away exactly its own part, whatever else came and went.
//
// A factor is lasting (the heroes' equipment, an upgrade: it counts as long as it is there) or
// running (a hero skill, a premium buff: it came on at some point and goes again). A running
// factor says how it counts while the game is away: until the second it ends, or not at all.

#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace idlefront {

class FactorSet {
public:
    // How a running factor counts in the time the game was away.
    struct Away {
        double endsAt = std::numeric_limits<double>::infinity();  // game-clock second it ends
        bool counted = true;  // false: the absence is paid as though it had not run at all
    };

    // The owner's reaction to every change: it recomputes what it reads from the set.
    void OnChange(std::function<void()> recompute) { changed_ = std::move(recompute); }

    // Adds or replaces the lasting factor `name`.
    void Set(std::string_view name, double value);
    // Adds or replaces the running factor `name`, with how it counts away.
    void Run(std::string_view name, double value, Away away);
    // The running factor `name` now ends at `endsAt` (units bought on a running buff): the rates
    // stay what they are, so the owner is not told.
    void Until(std::string_view name, double endsAt);
    // Takes the factor `name` away; nothing when it is not there.
    void Remove(std::string_view name);

    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    // The factor `name`; 1 while it is not there.
    double Value(std::string_view name) const;
    // The product of the running factors, in the order they came on.
    double Running() const;
    // How many times the running factors raise the rates above what the time the game was away
    // earned, over the `seconds` it counts from `from`: a factor not counted away is taken out
    // whole, one that ended in between for the share of those seconds it no longer ran.
    double AwayExcess(double from, double seconds) const;

private:
    struct Factor {
        std::string name;
        double value = 1.0;
        bool running = false;
        Away away;
    };
    const Factor* Find(std::string_view name) const;
    void Put(std::string_view name, double value, bool running, Away away);
    void Changed() const {
        if (changed_) changed_();
    }

    std::vector<Factor> factors_;
    std::function<void()> changed_;
};

// The lasting factor of the equipped heroes, 1 + their summed ability (training, economy), which
// the training speeds and the income read by name because their formulas fix where it stands.
// Running factors are named by their sources ("buff.training", "skill.hero7"); the other names an
// owner reads stand with it.
namespace factor {
inline constexpr std::string_view kHeroes = "heroes";
}  // namespace factor

}  // namespace idlefront
