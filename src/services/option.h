#pragma once
// The options panel's workings: the music switch, the one-time reward for visiting the game's
// page on the social network, the community page of the player's language and the store page.

#include <string>
#include <string_view>
#include <vector>

#include "common/persistent.h"
#include "common/save_keys.h"
#include "platform/component.h"
#include "services/option_links.h"

namespace idlefront {

class Grants;
class LanguageMng;
class Main;
class Node;
class PrefsStore;
struct Image;
struct Text;

class Option : public Component, public Persistent {
public:
    Main* main = nullptr;            // its two background music players are switched
    Grants* grants = nullptr;        // pays the visit reward
    LanguageMng* mngLang = nullptr;  // the community page follows the language
    OptionLinks links;
    Image* sound = nullptr;  // the music switch's picture
    std::string soundOn = "music_on";
    std::string soundOff = "music_off";
    Text* soundState = nullptr;        // the switch's word beside its picture
    Image* soundStateBack = nullptr;   // and the pill it stands on
    int volume = static_cast<int>(keys::volume.info.fresh);  // 1 music on, 0 off
    int facebook = 0;  // 1 once the social-page reward was taken
    Node* langButton = nullptr;
    Node* facebookButton = nullptr;
    Node* cafeButton = nullptr;

    std::vector<std::string_view> Unwired() const override {
        return Missing({{"main", main},
                        {"grants", grants},
                        {"mngLang", mngLang},
                        {"sound", sound},
                        {"facebookButton", facebookButton}});
    }
    void Created() override;
    void Start() override;

    void SoundOnOff();
    void StartSettingSound();
    void FaceBook();
    void FaceBookLink();
    void Community();
    void Review();
    // The language refresh: the picker and the community button are on the panel.
    void ShowLanguageEntries();
    // Restoring the sound setting and the reward flag (the load).
    void LoadOptions(const PrefsStore& prefs, int& marker);

    std::vector<Rank> LoadRanks() const override { return {{LoadStep::Options}}; }
    void Load(const LoadPass& pass, int& marker) override { LoadOptions(pass.prefs, marker); }
    std::vector<keys::Entry> SavedKeys() const override {
        return {{&keys::volume.info, -1}, {&keys::facebook.info, -1}};
    }

private:
    void LangInit();
    void ShowSound(bool on);
};

}  // namespace idlefront
