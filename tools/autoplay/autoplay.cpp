/*
 * Plays the game by itself through simulated time and records how the economy and the wars went.
 * Play picks one of two loops: one long session, or three short visits a day that each start the
 * game again on the same save. Both let a Player decide every ten game seconds through a Session,
 * which owns the running game and steps it frame by frame. The Player's own state and the Record
 * outlive the sessions, so notes and samples from all visits form one history. The Write functions
 * turn that finished Record into CSV tables.
 */
#include "autoplay/autoplay.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>

#include "app/game.h"
#include "core/main.h"
#include "heroes/hero_item.h"
#include "heroes/hero_store.h"
#include "persistence/save_load_rebirth.h"
#include "production/barrack_item.h"
#include "production/factory.h"
#include "production/item_upgrade_barracks.h"
#include "production/soldier_and_weapon.h"
#include "progression/achieve.h"
#include "upgrades/infrastructure.h"
#include "upgrades/item_upgrade.h"
#include "upgrades/system_upgrade.h"
#include "war/map.h"
#include "war/war.h"

namespace idlefront::autoplay {
namespace {

constexpr double kStep = 0.2;  // five taps a second, one a frame
constexpr double kDecisionSeconds = 10;
constexpr double kVisitSeconds = 120;
// Hours counted from plan.clockStart, so they are hours of the day only when the plan starts at
// midnight.
constexpr std::array<double, 3> kVisitHours{8, 13, 20};

// The open regions: those of the first continent, and of every continent whose predecessor is won.
bool IsOpen(const Map& map, int r) {
    const int c = Map::ContinentOf(r);
    if (c == 0) return true;
    // Only the continent directly before is checked. The whole region list is scanned, so nothing
    // here depends on how regions are numbered within a continent.
    for (int i = 0; i < kRegionCount; ++i)
        if (Map::ContinentOf(i) == c - 1 && !map.region[static_cast<std::size_t>(i)].independence) return false;
    return true;
}

int Won(const Map& map) {
    return static_cast<int>(std::count_if(map.region.begin(), map.region.end(), [](const Region& r) { return r.independence; }));
}

// One session of the game: the program started on the save at a clock second, ended on leaving.
class Session {
public:
    // Every session starts with the same seed and locale, so neither varies between visits or
    // plans. The two frames run before any caller touches the scene.
    Session(const Plan& plan, double clockSecond) {
        GameConfig c;
        c.dataDir = plan.dataDir;
        c.contentDir = plan.contentDir;
        c.clockStart = clockSecond;
        c.seed = 7;
        c.locale = "en_US.UTF-8";
        game_ = std::make_unique<Game>(c);
        game_->Frames(2);
    }
    Game& game() { return *game_; }
    GameScene& s() { return game_->scene(); }
    double Now() { return game_->engine().clock().Now(); }

    // False when the node is absent or the click is refused. After a click that went through, two
    // frames pass so that its effect is in place before the next path is looked up.
    bool PressIfThere(const std::string& path) {
        Node* n = game_->engine().Find(path);
        if (!n) return false;
        if (!game_->engine().Click(*n).Ok()) return false;
        game_->Frames(2);
        return true;
    }

    // Whatever stands over the play: the story, the tutorial, the war result, the welcome back.
    void PutAwayOverlays() {
        // Each path is tried once, in this order, so a button that appears only after an earlier
        // press is still caught if it stands later in the list: Skip comes before Continue for
        // that reason.
        for (const char* p : {"Canvas/Story/Bubble/Skip", "Canvas/Tutorial/Speech/Skip", "Canvas/Tutorial/Speech/End",
                              "Canvas/Story/Episode/Close", "Canvas/Story/Ending0/Skip", "Canvas/Story/Ending0/Continue",
                              "Canvas/Story/Ending1/Skip", "Canvas/Story/Ending1/Continue", "Canvas/WarResult/Close",
                              "Canvas/ETCCanvas/LoginReward/Close", "Canvas/ETCCanvas/Review/Later"})
            PressIfThere(p);
    }

    // The press must be set before the frame that is to read it. One press per 0.2 s frame gives
    // the five taps a second.
    void Step(bool tap) {
        if (tap) {
            s().main->screenPressed = true;
            s().main->screenPresses = 1;
        }
        game_->Frame(kStep);
    }

private:
    std::unique_ptr<Game> game_;
};

// Keeps what has to survive from one Session to the next. It takes the Session as an argument each
// time and holds no pointer into the scene, because idle play destroys the game after every visit.
class Player {
public:
    Player(const Plan& plan, Record& record) : plan_(plan), rec_(record) {}

    // One turn of play. Heroes come before Fight so that a hero just bought is equipped before the
    // forecasts are made, and the rebirth comes last, after the purchases.
    void Decide(Session& ses, double t) {
        GameScene& s = ses.s();
        ses.PutAwayOverlays();
        for (int line = 0; line < kAchieveLines; ++line)
            while (s.achieve->Claimable(line)) {
                // A line may be claimable several times over, so it is asked again after each
                // claim, with one frame in between.
                s.achieve->Claim(line);
                Note(t, "claim " + std::to_string(line));
                ses.game().Frames(1);
            }
        Heroes(ses, t);
        if (!s.war->Running()) Fight(ses, t);
        // The active player buys once every ten seconds; the idle one spends what the absence
        // brought while it is there, the cheapest first.
        for (int n = plan_.style == Style::Idle ? 1000 : 1; n > 0 && Purchase(ses, t); --n) {
        }
        // The rebirth is offered once the first continent is won (the second opens then).
        if (plan_.rebirthAtRegions >= 0 && run_ == 0 && Won(*s.map) >= plan_.rebirthAtRegions && !s.war->Running() &&
            IsOpen(*s.map, 16)) {
            // Counted before Rebirth, which clears the regions the note reports.
            const int regions = Won(*s.map);
            s.slr->RebirthCheck();
            const double medals = s.slr->rebirthMedal;
            s.slr->Rebirth();
            // Success is read from the state. The open second continent proved that regions were
            // won, so a count of zero now means the reset took place.
            if (s.slr->rebirthMedal == medals && Won(*s.map) == 0) {
                ++run_;
                rec_.runStart.push_back(t);
                Note(t, "rebirth " + std::to_string(static_cast<int>(std::trunc(medals))) + " medals @" +
                           std::to_string(regions));
                // Forget the first run. A target of -1 makes even the same region count as new,
                // lastSent_ of 0 lets its first chance come at once, and won_ must drop or the
                // early wins of this run would go unnoted.
                target_ = -1;
                pending_ = false;
                lastSent_ = 0;
                won_ = 0;
                ses.game().Frames(2);
                ses.PutAwayOverlays();
            }
        }
    }

    // Adds one row to the record. Inside Player the bare name Sample means this method, so the
    // row's type is written in full.
    void Sample(Session& ses, double t) {
        GameScene& s = ses.s();
        // A settled war is a reward the player sees: say so once per region won.
        if (const int won = Won(*s.map); won != won_) {
            // The number is the total won so far, and t is the time of the sample, not of the
            // war's end.
            if (won > won_) Note(t, "won " + std::to_string(won));
            won_ = won;
        }
        ::idlefront::autoplay::Sample row;
        row.t = t;
        row.run = run_;
        row.gold = s.main->gold;
        row.income = s.main->autoGold;
        row.medals = s.main->medal;
        row.diamonds = s.main->diamond;
        row.regions = Won(*s.map);
        row.atWar = s.war->Running();
        for (const Hero& h : s.heroStore->hero) row.heroLevels += h.heroLevel;
        // With no open region left this is -1: the row then takes the plain army power and leaves
        // the adjusted and enemy strengths at their defaults.
        const int next = Weakest(*s.map);
        row.nextRegion = next;
        if (next >= 0) {
            const WarForecast f = s.war->Forecast(next, s.saw->soldierPop);
            row.armyPow = f.armyPow;
            row.adjustedPow = f.totalPow;
            row.nextEnemy = f.enemyPow;
        } else {
            row.armyPow = s.saw->Power();
        }
        rec_.samples.push_back(row);
    }

    int run() const { return run_; }

    // The second run is over once it stands where the first stood at its rebirth.
    bool SecondRunDone(Session& ses) const {
        // Run 1 is the one after the rebirth. A negative rebirthAtRegions turns off both the
        // rebirth and this early end.
        return plan_.rebirthAtRegions >= 0 && run_ == 1 && Won(*ses.s().map) >= plan_.rebirthAtRegions;
    }

private:
    void Note(double t, std::string what) { rec_.decisions.push_back({t, run_, std::move(what)}); }

    // The open, unwon region with the lowest defence, or -1 if there is none. On a tie the lower
    // number stays: defences 40, 25, 25 give index 1.
    static int Weakest(const Map& map) {
        int best = -1;
        for (int r = 0; r < kRegionCount; ++r) {
            const Region& g = map.region[static_cast<std::size_t>(r)];
            if (g.independence || !IsOpen(map, r)) continue;
            if (best < 0 || g.enemyDefensivePow < map.region[static_cast<std::size_t>(best)].enemyDefensivePow) best = r;
        }
        return best;
    }

    void Fight(Session& ses, double t) {
        GameScene& s = ses.s();
        Map& map = *s.map;
        const int next = Weakest(map);
        if (next < 0) return;
        // A new weakest region arms one first chance, which is recorded at most once and even when
        // no war follows.
        if (next != target_) {
            target_ = next;
            pending_ = true;
        }
        // The first chance at the next region: once the army at home is again as large as the
        // one that won the last war (the cheapest army the player knows to be sensible), or
        // sooner if the forecast already says victory.
        if (pending_) {
            const WarForecast f = s.war->Forecast(next, s.saw->soldierPop);
            // With lastSent_ at 800, an army of 500 without a forecast victory waits. At 800 the
            // chance is noted, and a total of 900 against 1000 enemies gives a ratio of 0.9.
            if (f.victory() || f.armyPow >= lastSent_) {
                rec_.chances.push_back({next, run_, t, f.enemyPow > 0 ? f.totalPow / f.enemyPow : 0});
                pending_ = false;
            }
        }
        // Of the open regions it can beat, the one paying most for its defenders.
        int pick = -1;
        double best = 0;
        for (int r = 0; r < kRegionCount; ++r) {
            const Region& g = map.region[static_cast<std::size_t>(r)];
            if (g.independence || !IsOpen(map, r)) continue;
            const WarForecast f = s.war->Forecast(r, s.saw->soldierPop);
            if (!f.victory()) continue;
            // Economy 50 behind 100 defenders is worth 0.5, economy 30 behind 40 is worth 0.75, so
            // the second is attacked. The floor of 1e-9 keeps an undefended region from dividing
            // by zero.
            const double worth = g.economy / std::max(f.enemyPow, 1e-9);
            if (pick < 0 || worth > best) pick = r, best = worth;
        }
        if (pick < 0) return;
        // StartWar takes no region; the choice is handed over through the map's selection, which
        // has to be set first.
        map.continent = Map::ContinentOf(pick);
        map.regionNumber = Map::ButtonOf(pick);
        s.war->StartWar();
        if (!s.war->Running()) return;
        lastSent_ = s.war->playerBasePow;
        // Newest first, and matched by run as well, since the same region can come up again after
        // the rebirth. If the attacked region never was the target, no entry changes. Duration and
        // victory are read as the war begins.
        for (auto it = rec_.chances.rbegin(); it != rec_.chances.rend(); ++it)
            if (it->region == pick && it->run == run_) {
                it->warStart = t;
                it->warSeconds = s.war->battleTime;
                it->won = s.war->victory;
                break;
            }
        Note(t, "war " + std::to_string(pick) + " " + std::to_string(static_cast<int>(s.war->battleTime)) + "s");
    }

    void Heroes(Session& ses, double t) {
        GameScene& s = ses.s();
        HeroStore& store = *s.heroStore;
        // The cheapest diamond card the purse holds.
        HeroItem* pick = nullptr;
        double price = std::numeric_limits<double>::max();
        for (HeroItem* card : store.heroItem) {
            if (!card) continue;
            const Offer o = card->Quote(cost_type::Diamonds);
            if (o.ok() && o.price < price) pick = card, price = o.price;
        }
        if (pick) {
            // Taken before Buy, so the note names the right hero even if the purchase changes the
            // card.
            const int code = pick->heroCode;
            if (pick->Buy(cost_type::Diamonds)) Note(t, "hero " + std::to_string(code));
        }
        // Three cards sold: the free renewal when one is there, else a diamond's.
        const bool allSold = std::all_of(store.heroItem.begin(), store.heroItem.end(),
                                         [](const HeroItem* c) { return !c || c->soldOut; });
        // Empty slots count as sold. The paid renewal is tried only when no free one is left, and
        // Buy stands last in its condition so that it runs only once the other checks have passed.
        if (allSold && store.renewalCount >= 1) {
            store.ClickRenewalFreeButton();
            Note(t, "renewal free");
        } else if (allSold && s.main->diamond > 20 && store.paidRenewal && store.paidRenewal->Buy()) {
            Note(t, "renewal paid");
        }
        if (s.war->Running()) return;
        for (std::size_t code = 0; code < store.hero.size(); ++code) {
            if (!store.hero[code].Owned()) continue;
            // EquipHeroConfirm takes no argument: it is told the hero through heroCode, which is
            // left at the last owned hero after the loop.
            store.heroCode = static_cast<int>(code);
            store.EquipHeroConfirm();
        }
    }

    // Buys the best-ranked offer on sale and returns false when there is none or the buy is
    // refused, which ends the buying loop in Decide.
    bool Purchase(Session& ses, double t) {
        GameScene& s = ses.s();
        struct Choice {
            ShopItem* item = nullptr;
            int option = 1;
            std::string name;
        };
        std::vector<Choice> all;
        for (std::size_t i = 0; i < 3; ++i) {
            all.push_back({s.barrackItems[i], 1, "BarrackItem" + std::to_string(i)});
            all.push_back({s.factoryItems[i], 1, "FactoryItem" + std::to_string(i)});
            all.push_back({s.factoryAdds[i], 1, "FactoryAdd" + std::to_string(i)});
            all.push_back({s.factories[i], 1, "Factory" + std::to_string(i)});
        }
        for (std::size_t i = 0; i < s.iub.size(); ++i) all.push_back({s.iub[i], 1, "ItemUpgradeBarracks" + std::to_string(i)});
        for (std::size_t i = 0; i < s.itemUpgrades.size(); ++i)
            all.push_back({s.itemUpgrades[i], 1, "ItemUpgrade" + std::to_string(i)});
        // Here the option is the index of the item inside the building, counted from 0; the other
        // entries use option 1.
        for (std::size_t i = 0; i < s.infrastructure.size(); ++i)
            for (int item = 0; item < kInfraItems; ++item)
                all.push_back({s.infrastructure[i], item, "Infrastructure" + std::to_string(i) + "/Item" + std::to_string(item)});
        for (std::size_t i = 0; i < s.systemUpgrades.size(); ++i)
            all.push_back({s.systemUpgrades[i], 1, "SystemUpgrade" + std::to_string(i)});
        const Choice* pick = nullptr;
        double price = std::numeric_limits<double>::max();
        for (const Choice& c : all) {
            if (!c.item) continue;
            const Offer o = c.item->Quote(c.option);
            // Diamonds are left to Heroes, which spends them on cards and renewals.
            if (!o.ok() || o.currency == Currency::Diamond) continue;
            // Medals first: they are worth nothing unspent.
            const double rank = o.currency == Currency::Medal ? -1.0 / (1.0 + o.price) : o.price;
            if (rank < price) pick = &c, price = rank;
        }
        if (!pick || !pick->item->Buy(pick->option)) return false;
        Note(t, "buy " + pick->name);
        return true;
    }

    // Both are references: the plan and the record must outlive the Player.
    const Plan& plan_;
    Record& rec_;
    int run_ = 0;
    int target_ = -1;
    // True from the moment a new target is seen until its first chance is recorded.
    bool pending_ = false;
    double lastSent_ = 0;  // the strength of the army the last war took along
    int won_ = 0;
};

// The end is tested before anything else, so the last row shows the final state without another
// decision. Elsewhere a sample follows the decision of the same moment and includes its purchases.
void PlayActive(const Plan& plan, Record& rec, const std::function<void(double)>& progress) {
    Session ses(plan, plan.clockStart);
    Player player(plan, rec);
    const double start = ses.Now();
    double nextDecision = 0, nextSample = 0, nextHour = 3600;
    for (;;) {
        const double t = ses.Now() - start;
        if (t >= plan.hours * 3600 || player.SecondRunDone(ses)) {
            player.Sample(ses, t);
            break;
        }
        if (t >= nextDecision) {
            player.Decide(ses, t);
            // Advanced by a fixed step rather than from t, so a late frame does not shift the
            // later decisions.
            nextDecision += kDecisionSeconds;
        }
        if (t >= nextSample) {
            player.Sample(ses, t);
            nextSample += plan.sampleSeconds;
        }
        if (progress && t >= nextHour) {
            progress(t / 3600);
            nextHour += 3600;
        }
        ses.Step(true);
    }
}

void PlayIdle(const Plan& plan, Record& rec, const std::function<void(double)>& progress) {
    Player player(plan, rec);
    // Part of a day counts as a whole one: 30 hours give 2 days, so 6 visits.
    const int days = static_cast<int>(std::ceil(plan.hours / 24));
    for (int day = 0; day < days; ++day) {
        for (double hour : kVisitHours) {
            const double visit = day * 86400.0 + hour * 3600.0;
            // Progress passes between visits through the save in dataDir. The Session lives inside
            // the loop body, so one game is closed before the next opens on the same save. Day 1
            // at hour 13 starts 133200 s into the plan.
            Session ses(plan, plan.clockStart + visit);
            const double start = ses.Now();
            double nextDecision = 0;
            for (double t = 0; t < kVisitSeconds; t = ses.Now() - start) {
                if (t >= nextDecision) {
                    player.Decide(ses, visit + t);
                    nextDecision += kDecisionSeconds;
                }
                ses.Step(true);
            }
            // A last turn before leaving spends what the visit brought in, and the visit's only
            // sample is taken after it.
            player.Decide(ses, visit + kVisitSeconds);
            player.Sample(ses, visit + kVisitSeconds);
        }
        if (progress) progress((day + 1) * 24.0);
    }
}

std::ofstream Csv(const std::filesystem::path& p) {
    std::ofstream out(p);
    // Ten significant digits: at the default of six, 1234567 would be written as 1.23457e+06.
    out.precision(10);
    return out;
}

}  // namespace

// The callback may be empty. It receives the hours played, once per game hour in active play and
// once per day in idle play.
Record Play(const Plan& plan, const std::function<void(double)>& progress) {
    Record rec;
    if (plan.style == Style::Active)
        PlayActive(plan, rec, progress);
    else
        PlayIdle(plan, rec, progress);
    return rec;
}

void WriteSamples(const Record& r, const std::filesystem::path& csv) {
    auto out = Csv(csv);
    // The column names must stay in the order of the fields streamed below.
    out << "t,run,gold,income,army,adjusted,next_region,next_enemy,regions,medals,diamonds,hero_levels,at_war\n";
    for (const Sample& s : r.samples)
        out << s.t << ',' << s.run << ',' << s.gold << ',' << s.income << ',' << s.armyPow << ',' << s.adjustedPow << ','
            << s.nextRegion << ',' << s.nextEnemy << ',' << s.regions << ',' << s.medals << ',' << s.diamonds << ','
            << s.heroLevels << ',' << (s.atWar ? 1 : 0) << '\n';
}

void WriteDecisions(const Record& r, const std::filesystem::path& csv) {
    auto out = Csv(csv);
    out << "t,run,decision\n";
    // The text is written without quotes, so a note must not contain a comma.
    for (const Decision& d : r.decisions) out << d.t << ',' << d.run << ',' << d.what << '\n';
}

// The war columns keep their defaults for a chance that was not followed by a war on that region
// in the same run.
void WriteChances(const Record& r, const std::filesystem::path& csv) {
    auto out = Csv(csv);
    out << "region,run,t,ratio,war_start,war_seconds,won\n";
    for (const FirstChance& c : r.chances)
        out << c.region << ',' << c.run << ',' << c.t << ',' << c.ratio << ',' << c.warStart << ',' << c.warSeconds << ','
            << (c.won ? 1 : 0) << '\n';
}

}  // namespace idlefront::autoplay
