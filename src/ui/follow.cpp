/*
 * Polls another label or a predicate and copies the result into its own node; unset sources change
 * nothing.
 */
#include "ui/follow.h"

#include "platform/node.h"

namespace idlefront {

void TextMirror::Update() {
    if (source && node().text && node().text->content != source->content) node().text->content = source->content;
}

void ButtonFollows::FixedUpdate() {
    if (node().button && can) node().button->enabled = can();
}

}  // namespace idlefront
