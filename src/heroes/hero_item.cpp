/*
 * Runs the hero shop's cards, its paid renewal and the entries of the hero list, all acting
 * through the hero store. A card's price button buys nothing yet: it records the card, the hero
 * and the currency in the store and opens the popup. Accepting there comes back as Buy on the same
 * card, which quotes, pays and ends in Apply, where the store raises the level and has the cards
 * save and show themselves again. A code that names no hero turns a card into an empty, sold-out
 * place.
 */
#include "heroes/hero_item.h"

#include "common/balance_heroes.h"
#include "common/save_keys.h"
#include "heroes/hero_store.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "platform/prefs_store.h"
#include "text/calculator.h"
#include "text/language_mng.h"

namespace idlefront {

namespace {

void SetShown(Node* n, bool shown) {
    if (n) n->SetActive(shown);
}

std::vector<std::string_view> Join(std::vector<std::string_view> a, const std::vector<std::string_view>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

std::vector<std::string_view> HeroItem::Unwired() const {
    return Join(ShopItem::Unwired(), Missing({{"heroStore", heroStore}, {"cal", cal}}));
}

// LevelUp shows one of these two marks on the card just bought. Hiding both here keeps an old
// purchase from being celebrated again when the shop is next opened.
void HeroItem::OnDisable() {
    SetShown(objGet, false);
    SetShown(objLvUP, false);
}

// The balance can move while the card is on screen, so the buttons are compared with their quotes
// on each fixed step and not only when the card is drawn.
void HeroItem::FixedUpdate() { FollowQuotes(); }

void HeroItem::FollowQuotes() {
    FollowQuote(purchasedHero_DiaButton, cost_type::Diamonds);
    FollowQuote(purchasedHero_MedalButton, cost_type::Medals);
}

// Null when the store is not wired or the code names no hero. The pointer leads into the store's
// vector, so use it at once and do not keep it: SetBalance fills that vector anew.
const Hero* HeroItem::OfferedHero() const {
    if (!heroStore || heroCode < 0 || static_cast<std::size_t>(heroCode) >= heroStore->hero.size()) return nullptr;
    return &heroStore->hero[static_cast<std::size_t>(heroCode)];
}

Offer HeroItem::Quote(int option) const {
    const Currency currency = option == cost_type::Medals ? Currency::Medal : Currency::Diamond;
    const Hero* h = OfferedHero();
    // The line above gives an unknown option the diamond currency, so it has to be refused here,
    // before a price is picked for it.
    if (!h || (option != cost_type::Diamonds && option != cost_type::Medals))
        return {0.0, currency, Offer::Why::NoOffer};
    const double price = currency == Currency::Medal ? h->heroMedalPrice : h->heroDiaPrice;
    // A card sells one level, so the sold-out flag closes it even when its hero could rise
    // further; RenewCards opens it again. This comes before the balance is asked, so a full purse
    // still reads AtMax.
    if (soldOut || h->heroLevel >= balance::kHeroMaxLevel) return {price, currency, Offer::Why::AtMax};
    return PriceOffer(price, currency);
}

// The option no longer matters: Buy has already paid in the quoted currency, and both currencies
// buy the same level.
int HeroItem::Apply(int) { return heroStore->LevelUp(*this); }

std::vector<std::string_view> PaidRenewal::Unwired() const {
    return Join(ShopItem::Unwired(), Missing({{"heroStore", heroStore}, {"button", button}}));
}

// Runs once the diamond is paid, so the purses show the new balance. A renewal has no level to
// report, hence 0.
int PaidRenewal::Apply(int) {
    heroStore->ShowPurses();
    heroStore->RenewCards();
    return 0;
}

// The fields must be set before the popup opens, which picks the price by costType. PurchasedHero
// reads them again on accept and refuses if the card shows another hero by then.
void HeroItem::PurchasedHero_Dia() {
    if (!heroStore || heroCode < 0) return;
    heroStore->itemNumber = itemNumber;
    heroStore->costType = cost_type::Diamonds;
    heroStore->heroCode = heroCode;
    heroStore->OpenPurcahsePopUp();
}

void HeroItem::PurchasedHero_Medal() {
    if (!heroStore || heroCode < 0) return;
    heroStore->itemNumber = itemNumber;
    heroStore->costType = cost_type::Medals;
    heroStore->heroCode = heroCode;
    heroStore->OpenPurcahsePopUp();
}

void HeroItem::LoadCard(const PrefsStore& prefs, int& marker) {
    marker = 100 + itemNumber;
    heroCode = keys::heroItemCode.Get(prefs, itemNumber);
    soldOut = keys::heroItemSoldOut.Get(prefs, itemNumber);
    UpdateData();
}

void HeroItem::UpdateData() {
    // Corrected before the keys are written, so the save and the card agree that an empty place
    // has nothing to sell.
    if (heroStore && (heroCode < 0 || static_cast<std::size_t>(heroCode) >= heroStore->hero.size())) soldOut = true;
    if (PrefsStore* prefs = engine().prefs) {
        keys::heroItemCode.Set(*prefs, itemNumber, heroCode);
        keys::heroItemSoldOut.Set(*prefs, itemNumber, soldOut);
    }
    Show();
}

void HeroItem::Show() {
    if (!heroStore || heroCode < 0 || static_cast<std::size_t>(heroCode) >= heroStore->hero.size()) {
        // No hero on this card (an old save's empty place): nothing to sell until a renewal.
        if (heroNameText) heroNameText->content.clear();
        if (heroDescriptionText) heroDescriptionText->content.clear();
        if (heroLevelText) heroLevelText->content.clear();
        if (aniHero) aniHero->animationSet.clear();
        SetShown(objGradeA, false);
        SetShown(objGradeS, false);
        SetShown(soldOutMark, true);
        // Without a hero the quote is NoOffer, which closes both buttons.
        FollowQuotes();
        SetShown(DiaSoldOutText, true);
        SetShown(MedalSoldOutText, true);
        SetShown(purchasedHero_DiaButton ? purchasedHero_DiaButton->Child("Price") : nullptr, false);
        SetShown(purchasedHero_MedalButton ? purchasedHero_MedalButton->Child("Price") : nullptr, false);
        return;
    }
    const Hero& h = heroStore->hero[static_cast<std::size_t>(heroCode)];
    skillCode = h.skillCode;
    if (heroGrade && static_cast<std::size_t>(h.heroGrade) < heroStore->popUpHeroGradeSprite.size())
        heroGrade->picture = heroStore->popUpHeroGradeSprite[static_cast<std::size_t>(h.heroGrade)];
    SetShown(objGradeA, h.heroGrade == 2);
    SetShown(objGradeS, h.heroGrade == 3);
    if (aniHero) aniHero->animationSet = h.heroAnimator;
    if (heroNameText) heroNameText->content = h.heroName;
    if (heroLevelText) heroLevelText->content = heroStore->LevelLabel(h.heroLevel);
    const std::string skillName = static_cast<std::size_t>(h.skillCode) < heroStore->heroSkillString.size()
                                      ? heroStore->heroSkillString[static_cast<std::size_t>(h.skillCode)].skillName
                                      : std::string();
    if (heroDescriptionText) {
        std::string d = h.heroAbilityName.empty() ? std::string() : h.heroAbilityName[0];
        if (h.heroAbilityName.size() > 1)
            d.append("\n").append(h.heroAbilityName[1]).append("\n");
        else
            d.append("\n\n");
        d.append(skillName);
        heroDescriptionText->content = d;
    }
    // At the top level an unsold card keeps its price labels and they read MAX; a sold card hides
    // them behind the sold-out texts.
    const bool top = h.heroLevel >= balance::kHeroMaxLevel;
    Node* diaPrice = purchasedHero_DiaButton ? purchasedHero_DiaButton->Child("Price") : nullptr;
    Node* medalPrice = purchasedHero_MedalButton ? purchasedHero_MedalButton->Child("Price") : nullptr;
    SetShown(soldOutMark, soldOut);
    FollowQuotes();
    if (soldOut) {
        SetShown(diaPrice, false);
        SetShown(medalPrice, false);
        SetShown(DiaSoldOutText, true);
        SetShown(MedalSoldOutText, true);
    } else {
        SetShown(diaPrice, true);
        SetShown(medalPrice, true);
        SetShown(DiaSoldOutText, false);
        SetShown(MedalSoldOutText, false);
        if (heroPrice_Dia) heroPrice_Dia->content = top ? "MAX" : cal ? cal->ChangeNumber(h.heroDiaPrice) : "";
        if (heroPrice_Medal) heroPrice_Medal->content = top ? "MAX" : cal ? cal->ChangeNumber(h.heroMedalPrice) : "";
    }
    if (heroStore->mngLang) {
        if (heroNameText) heroNameText->font = heroStore->mngLang->fontUsed;
        if (heroDescriptionText) heroDescriptionText->font = heroStore->mngLang->fontUsed;
    }
}

// An owned hero opens the popup with the equip or unequip choice, one not owned yet only with its
// details and a close button.
void OwnHero::ClickOnButton() {
    if (!heroStore || heroCode < 0 || static_cast<std::size_t>(heroCode) >= heroStore->hero.size()) return;
    heroStore->costType =
        heroStore->hero[static_cast<std::size_t>(heroCode)].Owned() ? cost_type::Owned : cost_type::Info;
    heroStore->heroCode = heroCode;
    heroStore->OpenPurcahsePopUp();
}

}  // namespace idlefront
