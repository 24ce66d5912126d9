#pragma once
// The medal tab: the eight medal upgrades, below the rebirth button that earns the medals.

namespace idlefront {

class Node;
struct GameScene;
struct MedalBalance;

namespace scene {

// Fills the medal list with the rebirth button and the rows SystemUpgrade0 .. SystemUpgrade7,
// each with its `SystemUpgrade` component wired to the scene's main state, war and language.
void BuildMedalTab(Node& list, GameScene& s, const MedalBalance& balance);

}  // namespace scene
}  // namespace idlefront
