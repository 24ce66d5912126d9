/*
 * Copies the answer of `shows` into the toggle, then colours the image from it.
 */
#include "ui/tab_light.h"

#include "platform/node.h"

namespace idlefront {

void TabLight::Refresh() {
    Node& tab = node();
    if (!tab.toggle) return;
    if (shows) tab.toggle->isOn = shows();
    if (tab.image) tab.image->color = tab.toggle->isOn ? lit : unlit;
}

}  // namespace idlefront
