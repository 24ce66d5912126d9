// Whether a node is shown is kept as a flag rather than asked of its ancestors: the flag must say
// what the ancestors say after any sequence of showing, hiding, adding and removing, before the
// scene is activated and after.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/engine.h"

namespace idlefront {
namespace {

bool ShownByItsAncestors(const Node& n) {
    for (const Node* at = &n; at; at = at->Parent())
        if (!at->ActiveSelf()) return false;
    return true;
}

TEST(ShownState, TheShownFlagAlwaysAgreesWithTheAncestors) {
    for (const bool activateFirst : {false, true}) {
        SCOPED_TRACE(activateFirst ? "activated scene" : "scene being built");
        Engine engine(std::make_unique<SimulatedGameClock>(0.0), 1);
        if (activateFirst) engine.Activate();
        std::vector<Node*> nodes{&engine.Root()};
        std::mt19937 random(11);
        for (int step = 0; step < 4000; ++step) {
            Node& at = *nodes[random() % nodes.size()];
            switch (random() % 4) {
                case 0:
                case 1:
                    at.SetActive(!at.ActiveSelf());
                    break;
                case 2:
                    // GCC 12 warns falsely of overlapping copies (-Wrestrict) in a literal + std::string at -O3 (the
                    // Release build): its bug 105329. Nothing here overlaps.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
                    nodes.push_back(&at.AddChild("N" + std::to_string(step), random() % 3 != 0));
#pragma GCC diagnostic pop
                    break;
                default:
                    // Removed nodes stay in the tree, hidden, until the frame ends.
                    if (at.Parent()) at.Parent()->RemoveChild(at);
                    break;
            }
            if (step % 97 == 0 && !activateFirst) engine.Activate();
            for (const Node* n : nodes) ASSERT_EQ(n->IsShown(), ShownByItsAncestors(*n)) << "step " << step;
        }
    }
}

}  // namespace
}  // namespace idlefront
