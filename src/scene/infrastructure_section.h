#pragma once
// The building tab's infrastructure section: its header, a note, and the four region panels.

namespace idlefront {

class Node;
struct GameScene;

namespace scene {

// Adds the section to the production list's `content` from `top` down and wires `s.build` to
// it; the army roster is kept below the section from then on.
void BuildInfrastructureSection(Node& content, GameScene& s, float top);

}  // namespace scene
}  // namespace idlefront
