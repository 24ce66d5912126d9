#pragma once
// Every key of the saved game, declared once. Each key says its name, its type, its index
// range, what a missing key reads as, what a new game holds and whether the new-game save
// writes it, what a rebirth does to it and how the cloud record carries it. Writers and readers
// go through the typed accessors below; no key name is spelled anywhere else.
//
//   keys::gold.Set(prefs, main.gold);            // a fixed key
//   keys::soldierPop.Set(prefs, slot, count);    // an indexed key: "soldierPop" + slot
//   bar.count = keys::barrackItemCount.Get(prefs, i);

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace idlefront {

class PrefsStore;

namespace keys {

enum class Type { Int, Float, Text };

// An inclusive range of indices; `last` < `first` is empty.
struct Span {
    int first = 0;
    int last = -1;
    constexpr bool Empty() const { return last < first; }
    constexpr bool Contains(int i) const { return i >= first && i <= last; }
};
inline constexpr Span kNone{0, -1};
inline constexpr Span kFixed{0, 0};  // a key without index: the one value
constexpr Span Upto(int last) { return {0, last}; }

// What the rebirth does to a key.
enum class Rebirth {
    Keep,     // left alone: it survives the rebirth
    Reset,    // written with its new-game value
    Current,  // written again with the value in memory
};

// How the cloud record carries a key.
enum class Cloud {
    Carried,  // its value travels in the record
    Now,      // not carried: the reader sets it to the present clock second
    Zero,     // not carried: the reader sets it to 0
    Fresh,    // not carried: the reader sets it to its new-game value
    Layout,   // the layout flag, set by the reader from the record's length
    Left,     // not carried and left alone
};

// The description of one key, or of one family of indexed keys.
struct Info {
    std::string_view name;
    Type type = Type::Int;
    int count = 0;         // 0: a fixed key; else the indices 0 .. count - 1
    double missing = 0.0;  // what a missing key reads as (a text key: the number of its text)
    double fresh = 0.0;    // what a new game holds
    Span newGame = kFixed;  // which indices the new-game save writes
    Rebirth rebirth = Rebirth::Keep;
    Span rebirthSpan = kFixed;  // the indices the rebirth writes (Reset or Current)
    Cloud cloud = Cloud::Carried;
    // The new-game save and a `Current` rebirth write the value the game holds, which its owner
    // provides (`Sources`); every other key gets `fresh`, or for `Current` what is stored.
    bool fromMemory = false;
    // The values the game can use: the load holds a stored value to them (a count below 0, a
    // level past its table, a queue longer than the queue), and says so.
    double least = -std::numeric_limits<double>::infinity();
    double most = std::numeric_limits<double>::infinity();
    // What a value outside the range reads as, where that is not the nearest end of it (a hero
    // code past the last is no hero, not the last hero); NaN: the nearest end.
    double outside = std::numeric_limits<double>::quiet_NaN();

    constexpr bool Indexed() const { return count > 0; }
    // The stored name: the base, or the base followed by the index in decimal.
    std::string Name(int index) const;
    // Every stored name of the key (one for a fixed key).
    std::vector<std::string> Names() const;
};

class IntKey {
public:
    Info info;
    std::int32_t Get(const PrefsStore& prefs) const;
    void Set(PrefsStore& prefs, std::int32_t value) const;
};

class FloatKey {
public:
    Info info;
    float Get(const PrefsStore& prefs) const;
    void Set(PrefsStore& prefs, float value) const;
};

// Gold and medals: a double kept as text in the general format with 15 significant digits,
// with a fixed "." on both sides, so a save moves between machines unchanged.
class NumberTextKey {
public:
    Info info;
    // The text last written for a key written every frame, formatted again only once the
    // number changed.
    class Written {
        friend class NumberTextKey;
        std::uint64_t bits_ = 0;
        bool any_ = false;
        std::string text_;
    };
    // A text that does not parse reads as the largest finite double.
    double Get(const PrefsStore& prefs) const;
    void Set(PrefsStore& prefs, double value) const;
    void Set(PrefsStore& prefs, double value, Written& written) const;
    // The stored text as it is ("0" when missing), for the load's record of odd values.
    std::string Text(const PrefsStore& prefs) const;
};

class IntKeys {
public:
    Info info;
    std::int32_t Get(const PrefsStore& prefs, int index) const;
    void Set(PrefsStore& prefs, int index, std::int32_t value) const;
    bool Has(const PrefsStore& prefs, int index) const;
};

// A flag is 1 for true and 0 for false; only exactly 1 reads as true, and the load repairs any
// other value to 0 (false), with its report.
class FlagKeys {
public:
    Info info;
    bool Get(const PrefsStore& prefs, int index) const;
    void Set(PrefsStore& prefs, int index, bool value) const;
};

// ---- Start-up and saving -------------------------------------------------------------------
inline constexpr IntKey FirstGame{{.name = "FirstGame", .newGame = kNone, .cloud = Cloud::Left}};
inline constexpr IntKey season2{{.name = "season2", .fresh = 1, .newGame = kNone, .cloud = Cloud::Layout}};

// ---- Game state ----------------------------------------------------------------------------
inline constexpr IntKey timeNow{{.name = "timeNow", .cloud = Cloud::Now, .fromMemory = true}};
inline constexpr NumberTextKey gold{{.name = "gold", .type = Type::Text, .rebirth = Rebirth::Reset, .fromMemory = true, .least = 0}};
inline constexpr NumberTextKey medal{
    {.name = "medal", .type = Type::Text, .rebirth = Rebirth::Current, .fromMemory = true, .least = 0}};
inline constexpr IntKey diamond{{.name = "diamond", .rebirth = Rebirth::Current, .fromMemory = true, .least = 0}};
inline constexpr IntKey space{{.name = "space", .newGame = kNone, .rebirth = Rebirth::Reset, .least = 0, .most = 2}};

// ---- Soldiers and production ---------------------------------------------------------------
inline constexpr IntKeys barrackItemCount{
    {.name = "barrackItemCount", .count = 3, .newGame = Upto(2), .rebirth = Rebirth::Reset, .rebirthSpan = Upto(2), .least = 0}};
inline constexpr IntKeys iubCount{
    {.name = "iubCount", .count = 2, .newGame = Upto(1), .rebirth = Rebirth::Reset, .rebirthSpan = Upto(1), .least = 0}};
inline constexpr IntKeys factoryItemCount{
    {.name = "factoryItemCount", .count = 3, .newGame = Upto(2), .rebirth = Rebirth::Reset, .rebirthSpan = Upto(2), .least = 0, .most = 1}};
inline constexpr IntKeys factoryItemLevel{
    {.name = "factoryItemLevel", .count = 3, .newGame = Upto(2), .rebirth = Rebirth::Current, .rebirthSpan = Upto(2), .least = 0, .most = 2}};
inline constexpr IntKeys factoryWaiting{
    {.name = "factoryWaiting", .count = 3, .newGame = Upto(2), .rebirth = Rebirth::Reset, .rebirthSpan = Upto(2), .least = 0, .most = 5}};
// The new-game save writes a start time only for a factory with weapons waiting, which a new
// game never has.
inline constexpr IntKeys factoryStartTrainingTime{{.name = "factoryStartTrainingTime",
                                                   .count = 3,
                                                   .newGame = kNone,
                                                   .rebirth = Rebirth::Reset,
                                                   .rebirthSpan = Upto(2),
                                                   .cloud = Cloud::Now}};
inline constexpr IntKeys FactoryAddCount{
    {.name = "FactoryAddCount", .count = 3, .newGame = kNone, .rebirth = Rebirth::Reset, .rebirthSpan = Upto(2), .least = 0}};
inline constexpr IntKeys soldierPop{
    {.name = "soldierPop", .count = 21, .newGame = Upto(20), .rebirth = Rebirth::Reset, .rebirthSpan = Upto(20), .least = 0}};

// ---- Upgrades and income -------------------------------------------------------------------
inline constexpr IntKeys itemUpgradeCount{
    {.name = "itemUpgradeCount", .count = 13, .newGame = Upto(12), .rebirth = Rebirth::Reset, .rebirthSpan = Upto(12), .least = 0}};
// Medal upgrades survive the rebirth; the rebirth writes the first six again as they stand.
inline constexpr IntKeys systemUpgradeCount{{.name = "systemUpgradeCount",
                                             .count = 8,
                                             .newGame = Upto(5),
                                             .rebirth = Rebirth::Current,
                                             .rebirthSpan = Upto(5), .least = 0}};
inline constexpr FlagKeys infrastructure{{.name = "infrastructure",
                                          .count = 864,
                                          .newGame = Upto(415),
                                          .rebirth = Rebirth::Reset,
                                          .rebirthSpan = Upto(863),
                                          .least = 0,
                                          .most = 1,
                                          .outside = 0}};
inline constexpr IntKeys premiumItemCount{
    {.name = "premiumItemCount", .count = 3, .newGame = Upto(2), .cloud = Cloud::Zero, .least = 0}};
inline constexpr IntKeys premiumItemStartBuffTime{
    {.name = "premiumItemStartBuffTime", .count = 3, .newGame = Upto(2), .cloud = Cloud::Zero}};

// ---- World map and war ---------------------------------------------------------------------
inline constexpr FlagKeys independence{{.name = "independence",
                                        .count = 216,
                                        .newGame = Upto(103),
                                        .rebirth = Rebirth::Reset,
                                        .rebirthSpan = Upto(215),
                                        .least = 0,
                                        .most = 1,
                                        .outside = 0}};
inline constexpr IntKeys popBefore{
    {.name = "popBefore", .count = 21, .newGame = Upto(20), .rebirth = Rebirth::Reset, .rebirthSpan = Upto(20), .least = 0}};
inline constexpr IntKey warOver{{.name = "warOver", .rebirth = Rebirth::Reset, .least = 0, .most = 1}};
inline constexpr IntKey warRegion{{.name = "warRegion", .least = 0, .most = 215}};
// A war value that is no finite number reads as 0: the war then works out its ratio (at least 1)
// and its rate again from the army it sent.
inline constexpr FloatKey adjustedAttackerRatio{{.name = "adjustedAttackerRatio", .type = Type::Float, .least = 0}};
inline constexpr FloatKey constantTimeValue{{.name = "constantTimeValue", .type = Type::Float, .least = 0}};
inline constexpr IntKey startBattleTime{{.name = "startBattleTime", .rebirth = Rebirth::Reset, .cloud = Cloud::Now}};

// ---- Heroes --------------------------------------------------------------------------------
// Hero codes are 0 to 24, −1 for none; any other code is none.
inline constexpr IntKeys heroItemCode{{.name = "heroItemCode",
                                       .count = 3,
                                       .newGame = Upto(2),
                                       .rebirth = Rebirth::Current,
                                       .rebirthSpan = Upto(2),
                                       .least = -1,
                                       .most = 24,
                                       .outside = -1}};
inline constexpr FlagKeys heroItemSoldOut{
    {.name = "heroItemSoldOut", .count = 3, .newGame = Upto(2), .least = 0, .most = 1, .outside = 0}};
// −1 is an empty slot. (Saves of the older layout wrote 0 for an empty slot; the load migrates.)
inline constexpr IntKeys equipHeroCode{{.name = "equipHeroCode",
                                        .count = 4,
                                        .missing = -1,
                                        .fresh = -1,
                                        .newGame = Upto(3),
                                        .least = -1,
                                        .most = 24,
                                        .outside = -1}};
inline constexpr IntKeys heroLevel{{.name = "heroLevel", .count = 25, .newGame = Upto(16), .least = 0, .most = 20}};
inline constexpr IntKey renewalCount{{.name = "renewalCount", .least = 0, .most = 3}};
inline constexpr IntKey renewalStartTime{{.name = "renewalStartTime", .cloud = Cloud::Now}};
// The heroes bought while a war locked the slots, in the order bought (−1 for none): they take
// the free slots when that war ends, after a quit too. The cloud record's layout has no room for
// them, so a game from the cloud starts with none waiting.
inline constexpr IntKeys heroWaiting{{.name = "heroWaiting",
                                      .count = 4,
                                      .missing = -1,
                                      .fresh = -1,
                                      .newGame = Upto(3),
                                      .rebirth = Rebirth::Reset,
                                      .rebirthSpan = Upto(3),
                                      .cloud = Cloud::Fresh,
                                      .least = -1,
                                      .most = 24,
                                      .outside = -1}};

// ---- Progression ---------------------------------------------------------------------------
// The story's first screen sets the progress to 1 before the new-game save writes it.
// The last episode of the second season leaves it at 12.
inline constexpr IntKey storyCount{{.name = "storyCount", .fresh = 1, .least = 0, .most = 12}};
inline constexpr IntKey fourthCityIndependence{{.name = "fourthCityIndependence", .rebirth = Rebirth::Reset, .least = 0, .most = 6}};
inline constexpr IntKey achieveEconomyCount{{.name = "achieveEconomyCount", .least = 0, .most = 10}};
inline constexpr IntKey achieveContinentCount{{.name = "achieveContinentCount", .rebirth = Rebirth::Reset, .least = 0, .most = 14}};
inline constexpr IntKey achieveTrainingCount{{.name = "achieveTrainingCount", .least = 0, .most = 8}};
inline constexpr IntKey achieveTraining{{.name = "achieveTraining", .least = 0}};
inline constexpr IntKey achievePromotionCount{{.name = "achievePromotionCount", .least = 0, .most = 8}};
inline constexpr IntKey achievePromotion{{.name = "achievePromotion", .least = 0}};
inline constexpr IntKey achieveFirstPromotionCount{{.name = "achieveFirstPromotionCount", .least = 0, .most = 14}};
inline constexpr IntKey achieveFirstPromotionFlag{{.name = "achieveFirstPromotionFlag", .least = 0, .most = 1}};
inline constexpr IntKey achieveIndependenceCityCount{{.name = "achieveIndependenceCityCount", .least = 0, .most = 9}};
inline constexpr IntKey achieveIndependenceCity{{.name = "achieveIndependenceCity", .least = 0}};
inline constexpr IntKey Review{{.name = "Review", .newGame = kNone, .cloud = Cloud::Left}};
// The statistics page's figures, by `stat::Figure`: this run's (the rebirth sets them to 0) and
// the whole game's; the gold and medals earned as numbers of any size. Written as they change;
// the cloud record leaves them to the device that counted them.
inline constexpr IntKeys statRun{{.name = "statRun", .count = 10, .newGame = kNone, .rebirth = Rebirth::Reset,
                                  .rebirthSpan = Upto(9), .cloud = Cloud::Left, .least = 0}};
inline constexpr IntKeys statTotal{{.name = "statTotal", .count = 10, .newGame = kNone, .cloud = Cloud::Left, .least = 0}};
inline constexpr NumberTextKey statGoldRun{{.name = "statGoldRun", .type = Type::Text, .newGame = kNone,
                                            .rebirth = Rebirth::Reset, .cloud = Cloud::Left, .least = 0}};
inline constexpr NumberTextKey statGoldTotal{
    {.name = "statGoldTotal", .type = Type::Text, .newGame = kNone, .cloud = Cloud::Left, .least = 0}};
inline constexpr NumberTextKey statMedalRun{{.name = "statMedalRun", .type = Type::Text, .newGame = kNone,
                                             .rebirth = Rebirth::Reset, .cloud = Cloud::Left, .least = 0}};
inline constexpr NumberTextKey statMedalTotal{
    {.name = "statMedalTotal", .type = Type::Text, .newGame = kNone, .cloud = Cloud::Left, .least = 0}};

// ---- Services ------------------------------------------------------------------------------
// A new game starts with the music on; a save from before the setting existed reads as off.
inline constexpr IntKey volume{{.name = "volume", .fresh = 1, .cloud = Cloud::Left, .least = 0, .most = 1}};
inline constexpr IntKey facebook{{.name = "facebook", .least = 0, .most = 1}};
// Inverted: 0 = the offline-reward reminder is on.
inline constexpr IntKey LocalOffReward{{.name = "LocalOffReward", .newGame = kNone, .cloud = Cloud::Left}};
// 1 = numbers in scientific notation (1.23e15); a device's taste, like the music: no cloud.
inline constexpr IntKey notation{{.name = "notation", .newGame = kNone, .cloud = Cloud::Left, .least = 0, .most = 1}};

// ---- The tables, one per subsystem ---------------------------------------------------------
inline constexpr std::array kStartupKeys{&FirstGame.info, &season2.info};
inline constexpr std::array kGameStateKeys{&timeNow.info, &gold.info, &medal.info, &diamond.info, &space.info};
inline constexpr std::array kProductionKeys{&barrackItemCount.info, &iubCount.info,         &factoryItemCount.info,
                                            &factoryItemLevel.info, &factoryWaiting.info,   &factoryStartTrainingTime.info,
                                            &FactoryAddCount.info,  &soldierPop.info};
inline constexpr std::array kUpgradeKeys{&itemUpgradeCount.info, &systemUpgradeCount.info, &infrastructure.info,
                                         &premiumItemCount.info, &premiumItemStartBuffTime.info};
inline constexpr std::array kWarKeys{&independence.info,           &popBefore.info,         &warOver.info,
                                     &warRegion.info,              &adjustedAttackerRatio.info,
                                     &constantTimeValue.info,      &startBattleTime.info};
inline constexpr std::array kHeroKeys{&heroItemCode.info, &heroItemSoldOut.info, &equipHeroCode.info,
                                      &heroLevel.info,    &renewalCount.info,    &renewalStartTime.info,
                                      &heroWaiting.info};
inline constexpr std::array kProgressionKeys{&storyCount.info,
                                             &fourthCityIndependence.info,
                                             &achieveEconomyCount.info,
                                             &achieveContinentCount.info,
                                             &achieveTrainingCount.info,
                                             &achieveTraining.info,
                                             &achievePromotionCount.info,
                                             &achievePromotion.info,
                                             &achieveFirstPromotionCount.info,
                                             &achieveFirstPromotionFlag.info,
                                             &achieveIndependenceCityCount.info,
                                             &achieveIndependenceCity.info,
                                             &Review.info};
inline constexpr std::array kStatisticsKeys{&statRun.info,        &statTotal.info,    &statGoldRun.info,
                                            &statGoldTotal.info,  &statMedalRun.info, &statMedalTotal.info};
inline constexpr std::array kServiceKeys{&volume.info, &facebook.info, &LocalOffReward.info, &notation.info};

// Every declared key, table by table.
std::vector<const Info*> All();

// One stored value: a key and its index (−1 for a fixed key).
struct Entry {
    const Info* info = nullptr;
    int index = -1;
};
// The order the whole-save writers go in (the new-game save, the rebirth, the cloud record):
// the game's own order for the keys it has always saved, then any other declared key, table by
// table, so a new key needs no place here.
const std::vector<Entry>& SaveOrder();

// Any key's value as a number (a text key parsed; a missing key reads as `missing`), and its
// writing from a number in the key's own type.
double ReadNumber(const PrefsStore& prefs, const Info& info, int index);
void WriteNumber(PrefsStore& prefs, const Info& info, int index, double value);

// The values of the keys marked `fromMemory`, each provided by the component that holds it.
class Sources {
public:
    using Value = std::function<double()>;
    void Provide(const Info& info, int index, Value value);
    void Provide(const Info& info, Value value) { Provide(info, -1, std::move(value)); }
    std::optional<double> Get(const Info& info, int index) const;

private:
    std::map<std::pair<const Info*, int>, Value> values_;
};

// A stored value the load cannot use as it stands, and what it is read as instead.
struct Fix {
    Entry entry;
    std::string stored;  // the stored value as text, as the dump shows it
    double value = 0.0;  // what the game reads instead
    std::string why;     // "is outside 0 to 2", "holds a text where a whole number belongs", …
    // The report line: the key, what it held, why, and what it is read as.
    std::string Line() const;
};
// The tops of levels that the balance tables set (a barracks' last level), known once the
// content is read; each narrows its key's declared range.
class Limits {
public:
    void Most(const Info& info, int index, double most) { most_[{&info, index}] = most; }
    std::optional<double> MostOf(const Info& info, int index) const;

private:
    std::map<std::pair<const Info*, int>, double> most_;
};

// Every declared key in the store whose value is of another type than its declaration, or
// outside its range (narrowed by `limits`), with the value the game reads instead, and every row
// of a declared key the store could not read. A gold or medal text that does not parse is listed
// too (it reads as the largest finite double, as it always has).
std::vector<Fix> Check(const PrefsStore& prefs, const Limits& limits = {});
// Writes the values of `fixes` in place of the stored ones.
void Apply(PrefsStore& prefs, const std::vector<Fix>& fixes);

// The new-game save: every key over its `newGame` span, from memory or fresh.
void WriteNewGame(PrefsStore& prefs, const Sources& sources);
// The rebirth's part of the save: `Reset` keys to their new-game value, `Current` keys again
// with the value in memory, each over its `rebirthSpan`.
void WriteRebirth(PrefsStore& prefs, const Sources& sources);
// The key a stored name belongs to, with its index (−1 for a fixed key); null if undeclared.
const Info* Lookup(std::string_view storedName, int* index = nullptr);

}  // namespace keys
}  // namespace idlefront
