#pragma once
// What the game core asks of the world without knowing its parts: the income the conquests
// bring, and the clock of the war in progress. The map and the war answer; the scene wires them.

namespace idlefront {

class IncomeSource {
public:
    // The base income per second of the conquered regions and their infrastructure; the regions
    // of the first `continentsComplete` continents pay five times.
    virtual double BaseIncome(int continentsComplete) const = 0;

protected:
    ~IncomeSource() = default;
};

class WarClock {
public:
    virtual bool Running() const = 0;
    // Whole seconds left at clock second `now` (negative once the time is over).
    virtual int LeftSeconds(double now) const = 0;
    // How much of the war has passed at `now`, 0 to 1.
    virtual double Progress(double now) const = 0;
    // True once a running war's time is up at `now`: the settlement is due.
    virtual bool TimeUp(double now) const = 0;
    // Settles the war as its time ran out.
    virtual void Survive() = 0;

protected:
    ~WarClock() = default;
};

}  // namespace idlefront
