#pragma once
// The building tab's infrastructure section: its header, a note, and the four region panels.

namespace idlefront {

class SectionStack;
struct GameScene;

namespace scene {

// Adds the section to the production list's stack, below what it holds so far, and wires
// `s.build` to it; the header folds the note and the panels.
void BuildInfrastructureSection(SectionStack& stack, GameScene& s);

}  // namespace scene
}  // namespace idlefront
