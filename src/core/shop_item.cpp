/*
 * Turns a price and a level into an offer, and an accepted offer into a purchase. `Buy` and the
 * button helpers ask the same `Quote`, so what a button shows and what a press does rest on one
 * rule.
 */
#include "core/shop_item.h"

#include <algorithm>
#include <string>

#include "common/save_keys.h"
#include "core/main.h"
#include "platform/engine.h"
#include "platform/node.h"

namespace idlefront {

// At a price equal to the balance, say 100 and 100, `Exceeds` refuses and the other rule accepts.
// A negative or NaN price is refused under both.
bool ShopItem::Pays(double balance, double price, Afford rule) {
    if (!(price >= 0.0)) return false;
    return rule == Afford::Exceeds ? balance > price : !(balance < price);
}

Offer ShopItem::PriceOffer(double price, Currency currency, Afford rule) const {
    Offer o{price, currency, Offer::Why::Ok};
    if (!main || !Pays(main->Balance(currency), price, rule)) o.why = Offer::Why::Short;
    return o;
}

Offer ShopItem::LevelOffer(int levels, double price, Currency currency, Afford rule) const {
    // The top level is tested before the price, so a finished item never reads as short. With a
    // maximum of 50 and 10 levels asked, 40 passes and 41 is `AtMax`.
    if (count > maxCount - levels) return {price, currency, Offer::Why::AtMax};
    return PriceOffer(price, currency, rule);
}

int ShopItem::LoadedLevel(const keys::IntKeys& key, const PrefsStore& prefs) const {
    const int stored = key.Get(prefs, itemNumber);
    // The inner `max` keeps the upper bound from falling below 0, which `std::clamp` does not
    // allow.
    const int level = std::clamp(stored, 0, std::max(maxCount, 0));
    if (level != stored)
        engine().Log("Load: \"" + key.info.Name(itemNumber) + "\" = " + std::to_string(stored) + " is outside 0 to " +
                     std::to_string(maxCount) + "; read as " + std::to_string(level));
    return level;
}

bool ShopItem::Buy(int option) {
    // The offer is kept from before `Apply`, so the event reports the price paid, not that of the
    // next level. Payment comes first: a refused one leaves the level alone.
    const Offer offer = Quote(option);
    if (!offer.ok() || !main) return false;
    const Shop kind = Kind();
    if (!main->Spend(offer.currency, offer.price)) return false;
    const int level = Apply(option);
    if (events) events->purchased.Publish(Purchase{kind, itemNumber, level, offer.currency, offer.price});
    return true;
}

int ShopItem::BuyMax(int most) {
    // Every `Buy` quotes afresh, so each level is paid at its own price and the first refusal ends
    // the run.
    int bought = 0;
    while (bought < most && Buy(1)) ++bought;
    return bought;
}

bool ShopItem::ButtonOpen(int option) const {
    const Offer offer = Quote(option);
    return offer.ok() || (pressableWhenShort && offer.why == Offer::Why::Short);
}

void ShopItem::ShowShort(Text* price, int option) const {
    // A soft brick that still reads on the olive button, as the infrastructure's prices.
    constexpr Color kShort = Color::Hex(0xffb4a2);
    constexpr Color kAffordable = Color::Hex(0xffffff);
    if (price) price->color = Quote(option).why == Offer::Why::Short ? kShort : kAffordable;
}

void ShopItem::FollowQuote(Node* button, int option) const {
    if (button && button->button) button->button->enabled = ButtonOpen(option);
}

}  // namespace idlefront
