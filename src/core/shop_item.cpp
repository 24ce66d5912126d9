#include "core/shop_item.h"

#include "core/main.h"
#include "platform/node.h"

namespace idlefront {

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
    if (count > maxCount - levels) return {price, currency, Offer::Why::AtMax};
    return PriceOffer(price, currency, rule);
}

bool ShopItem::Buy(int option) {
    const Offer offer = Quote(option);
    if (!offer.ok() || !main) return false;
    const Shop kind = Kind();
    if (!main->Spend(offer.currency, offer.price)) return false;
    const int level = Apply(option);
    if (events) events->purchased.Publish(Purchase{kind, itemNumber, level});
    return true;
}

bool ShopItem::ButtonOpen(int option) const {
    const Offer offer = Quote(option);
    return offer.ok() || (pressableWhenShort && offer.why == Offer::Why::Short);
}

void ShopItem::FollowQuote(Node* button, int option) const {
    if (button && button->button) button->button->enabled = ButtonOpen(option);
}

}  // namespace idlefront
