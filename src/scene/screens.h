#pragma once
// The authored screens, one builder per screen; game_scene.cpp puts them together and wires
// the components. Shared here: the layout sizes, the text ids and overlay indices the screens
// use, and the few helpers every screen builds with.

#include <cstddef>
#include <string>

#include "platform/geometry.h"

namespace idlefront {

class LanguageMng;
class Main;
class Node;
class UpgradeMenuControll;
struct GameScene;

namespace scene {

inline constexpr float kTopBarHeight = 132.0f;
inline constexpr float kBottomHeight = 440.0f;

// Overlays of the shared overlay canvas, by index.
namespace overlay {
inline constexpr std::size_t kCount = 16;
inline constexpr std::size_t Waiting = 0;
inline constexpr std::size_t Quit = 1;
inline constexpr std::size_t LoadError = 3;
inline constexpr std::size_t Reward = 15;
}  // namespace overlay

// Entries of the language table that the screens show.
namespace text_id {
inline constexpr int Cancel = 2;
inline constexpr int Close = 3;
inline constexpr int QuitQuestion = 49;
inline constexpr int QuitReassurance = 50;
inline constexpr int Quit = 51;
inline constexpr int TabTitles[] = {52, 53, 54, 55};
inline constexpr int PleaseWait = 573;
inline constexpr int LoadErrorTitle = 616;
}  // namespace text_id

// Registers a UI text with the language table: it follows every change of language.
void Localise(LanguageMng& lang, Node& node, int id, bool bold = false);
// A popup panel that swallows the touches on it.
Node& Popup(Node& parent, std::string name, Vec2 size);

// The main screen: top bar, base (the play area), war timer, floating gains.
void BuildTopBar(Node& canvas, Main& main, UpgradeMenuControll& upgradeMenu);
void BuildWarTimer(Node& canvas, Main& main);
Node& BuildBase(Node& canvas, GameScene& s);
void BuildEffects(Node& canvas, Main& main);
// The bottom panel: the tabs and their lists.
void BuildBottomPanel(Node& canvas, LanguageMng& lang, UpgradeMenuControll*& upgradeMenuOut);
// The world map screen and the war result panel.
void BuildMapScreen(Node& canvas, GameScene& s);
// The overlay canvas (quit, waiting, advert wait, load error) and the cloud panel.
void BuildEtcCanvas(Node& canvas, GameScene& s);
void BuildCloudPanel(Node& canvas, GameScene& s);

}  // namespace scene
}  // namespace idlefront
