#pragma once
// The war in progress: its flag and its settlement.

#include "platform/component.h"

namespace idlefront {

class Node;

class War : public Component {
public:
    int warOver = 0;  // 1 while a war runs
    Node* objResult = nullptr;  // the war result panel
    int settlements = 0;

    // Settles the running war once its time is up.
    void Survive() {
        settlements += 1;
        warOver = 0;
    }
};

}  // namespace idlefront
