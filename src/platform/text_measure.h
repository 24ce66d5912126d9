#pragma once
// How tall a text stands once wrapped at a width, so that a box can be sized to what it holds
// (the adjutant's speech bubble grows and shrinks with its words). The window asks its fonts;
// a run without fonts (headless, the tests) estimates, the same way every time.

#include <functional>

#include "platform/ui.h"

namespace idlefront {

// The height in canvas units that `text` takes at its font size, wrapped at `width` units.
using WrappedHeight = std::function<float(const Text& text, float width)>;

// Without a font: the lines that word wrapping gives with an average advance for each kind of
// letter (a wide ideograph or hangul syllable, a narrow latin or cyrillic letter, a space),
// each line as tall as the line spacing of the game's faces. Close to what the window measures.
float EstimateWrappedHeight(const Text& text, float width);

}  // namespace idlefront
