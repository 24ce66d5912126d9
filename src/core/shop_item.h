#pragma once
// Everything bought with gold, medals or diamonds. An item quotes what an option costs and
// whether it can be had now (`Quote`, pure); `Buy` asks the same quote, pays through `Main`,
// applies the purchase (the item raises its level, writes its keys and refreshes itself) and
// tells the game. Buttons ask the same quote (`ButtonOpen`), so a button is enabled exactly
// when pressing it buys, save for the items that stay pressable with a short balance.
//
//   Offer BarrackItem::Quote(int) const { return LevelOffer(1, PriceAt(cost, count), Currency::Gold); }
//   int BarrackItem::Apply(int) { count += 1; keys::barrackItemCount.Set(prefs, itemNumber, count); …; return count; }
//   button->onClick = [&item] { item.Buy(); };

#include "common/game_events.h"
#include "platform/component.h"

namespace idlefront {

class Main;
class Node;
class PrefsStore;
struct Text;
namespace keys {
class IntKeys;
}

// How a price compares with the balance: most items sell once the balance reaches the price,
// a few only to a balance strictly above it.
enum class Afford { Reaches, Exceeds };

struct Offer {
    enum class Why {
        Ok,
        AtMax,    // nothing left to buy
        Locked,   // a requirement of the item is not met yet
        Short,    // the balance does not cover the price
        NoOffer,  // the option is not on sale (an offer that is not shown)
    };
    double price = 0.0;
    Currency currency = Currency::Gold;
    Why why = Why::Ok;

    bool ok() const { return why == Why::Ok; }
};

class ShopItem : public Component {
public:
    Main* main = nullptr;
    GameEvents* events = nullptr;
    int count = 0;  // the level bought
    int maxCount = 0;
    int itemNumber = 0;
    // A few items keep their button pressable while the balance is short (their price turns
    // to a warning colour instead); a press then buys nothing.
    bool pressableWhenShort = false;

    // What buying `option` costs now (`option` is the item's own: levels, an item of a panel).
    virtual Offer Quote(int option = 1) const = 0;
    bool CanBuy(int option = 1) const { return Quote(option).ok(); }
    // Whether the button of `option` is pressable: its quote, or only a short balance against it
    // for an item that stays pressable.
    bool ButtonOpen(int option = 1) const;
    std::vector<std::string_view> Unwired() const override { return Missing({{"main", main}, {"events", events}}); }
    // Buys `option` if its quote allows: pays, applies and publishes the purchase. False, and
    // nothing changed, otherwise.
    bool Buy(int option = 1);
    // Buys one level after another while the quote allows, each paid and told as a purchase of
    // its own; at most `most`. Returns the levels bought.
    int BuyMax(int most = 10000);

    // The price rule on its own: whether `balance` pays `price` under `rule`. A negative or
    // unknown price is never paid.
    static bool Pays(double balance, double price, Afford rule);

protected:
    // The level `key` holds for this item, held to 0 .. maxCount (a damaged save, or a table made
    // shorter since), with a line in the log when it had to be.
    int LoadedLevel(const keys::IntKeys& key, const PrefsStore& prefs) const;
    // Raises the level, writes the item's keys, refreshes its texts and effects; returns the
    // level the item reached.
    virtual int Apply(int option) = 0;
    // What the purchase about to be made buys (asked before it is applied).
    virtual Shop Kind() const = 0;
    // The quote of `levels` more levels at `price`.
    Offer LevelOffer(int levels, double price, Currency currency, Afford rule = Afford::Reaches) const;
    // The quote of `price` in `currency`, with the requirements already checked.
    Offer PriceOffer(double price, Currency currency, Afford rule = Afford::Reaches) const;
    // Enables a button as `ButtonOpen` says.
    void FollowQuote(Node* button, int option = 1) const;
    // A button that stays pressable while short shows its price in the warning colour meanwhile,
    // so it never looks affordable when it is not.
    void ShowShort(Text* price, int option = 1) const;
};

}  // namespace idlefront
