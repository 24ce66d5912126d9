/*
 * Runs the options panel: the sound switch, the one-time visit reward and the links out of the
 * game. `volume` and `facebook` hold the saved state; the panel is brought in line with them after
 * a load and at the start, and its words follow a change of language. `ShowSound` applies a state
 * to the players and the panel without storing it, while `SoundOnOff` also flips and saves the
 * setting.
 */
#include "services/option.h"

#include "core/grant.h"
#include "core/main.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "platform/prefs_store.h"
#include "text/language_mng.h"
#include "ui/ui_kit.h"

namespace idlefront {

namespace {

constexpr int kTextOn = 598;
constexpr int kTextOff = 599;
constexpr int kDiamondsForTheVisit = 3;

}  // namespace

void Option::Created() {
    if (mngLang) mngLang->AddObserver(this, [this] { LangInit(); });
}

void Option::Start() {
    // A new game loads nothing: the players follow the setting it starts with.
    StartSettingSound();
    FaceBook();
    LangInit();
}

void Option::LangInit() {
    ShowLanguageEntries();
    if (soundState && mngLang) soundState->content = mngLang->GetText(volume == 0 ? kTextOff : kTextOn);
}

void Option::ShowSound(bool on) {
    if (sound) sound->picture = on ? soundOn : soundOff;
    // Without `main` the list holds two nulls, which the loop passes over, so the switch still
    // governs the short sounds and the panel.
    for (MusicPlayer* player : {main ? main->BGM1 : nullptr, main ? main->BGM2 : nullptr})
        if (player) player->volume = on ? 1.0f : 0.0f;
    // The game's short sounds go quiet with its music.
    engine().sounds.volume = on ? 1.0f : 0.0f;
    if (soundState && mngLang) soundState->content = mngLang->GetText(on ? kTextOn : kTextOff);
    if (soundStateBack) soundStateBack->color = on ? kit::role::Confirm : kit::role::Disabled;
}

void Option::SoundOnOff() {
    if (volume == 1) {
        ShowSound(false);
        volume = 0;
    } else if (volume == 0) {
        ShowSound(true);
        volume = 1;
    }
    // A value other than 0 or 1 was neither flipped nor applied above, and is saved back as it
    // was.
    if (PrefsStore* prefs = engine().prefs) keys::volume.Set(*prefs, volume);
}

void Option::StartSettingSound() {
    if (volume == 0 || volume == 1) ShowSound(volume == 1);
}

void Option::FaceBook() {
    if (facebookButton) facebookButton->SetActive(facebook == 0);
}

void Option::FaceBookLink() {
    // Paid once per save: a second press (the button is hidden, a script may still ask) pays nothing.
    if (facebook != 0) return;
    // The flag goes up before the grant, so a request made while the reward is being paid already
    // finds it taken.
    facebook = 1;
    if (PrefsStore* prefs = engine().prefs) keys::facebook.Set(*prefs, facebook);
    if (grants)
        grants->Give({.kind = GrantKind::Diamonds,
                      .source = GrantSource::VisitReward,
                      .amount = kDiamondsForTheVisit,
                      .showGain = true});
    FaceBook();
    engine().device.OpenLink(links.socialPage);
}

void Option::Community() {
    // Without the language manager the choice falls to the default branch, the main community
    // page.
    const E_Country language = mngLang ? mngLang->e_country : E_Country::영어;
    switch (language) {
        case E_Country::일본어:
            engine().device.OpenLink(links.communityJapanese);
            break;
        case E_Country::중국어:
        case E_Country::중국어2:
            engine().device.OpenLink(links.communityChinese);
            break;
        default:
            engine().device.OpenLink(links.communityMain);
            break;
    }
}

void Option::Review() { engine().device.OpenLink(links.storePage); }

void Option::ShowLanguageEntries() {
    if (langButton) langButton->SetActive(true);
    if (cafeButton) cafeButton->SetActive(true);
}

void Option::LoadOptions(const PrefsStore& prefs, int& marker) {
    marker = 0;
    volume = keys::volume.Get(prefs);
    StartSettingSound();
    // The marker moves on once the sound is restored, so its value tells which setting the load
    // had reached: 0 the sound, 1 the reward flag.
    marker = 1;
    facebook = keys::facebook.Get(prefs);
    FaceBook();
}

}  // namespace idlefront
