#pragma once
// Small components that keep pictures and panels in place as what they belong to changes: a rank
// badge on its soldier, a text box as tall as its words, a speech bubble round its text.

#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/geometry.h"
#include "platform/routine.h"

namespace idlefront {

class Node;
struct Font;

// Keeps a rank badge on its soldier, just in front of it. Our drawing has no depth: a child is
// drawn right after its parent (and its earlier children), before anything that stands in front
// of the parent, so the badge is a child of its soldier. What a child does not follow of its
// parent's look is the figure's bob as it walks or marches: each time the soldier is shown, a
// routine keeps the badge at its own place on the figure as drawn, every frame.
class SoldierGrade : public Component {
public:
    Node* rectParent = nullptr;  // the soldier
    Node* rectGrade = nullptr;   // its badge

    std::vector<std::string_view> Unwired() const override {
        return Missing({{"rectParent", rectParent}, {"rectGrade", rectGrade}});
    }
    void OnEnable() override;

private:
    Routine Keep();
    // The place the badge was given (by the scene, a swap of the world's looks or a walker's set-up),
    // and the place last written over it with the figure's bob.
    Vec2 own_{};
    Vec2 written_{};
    bool placed_ = false;
};

// Sizes its text's box to the wrapped words: the width stays, the height becomes what the text
// takes at that width (at least `least`), measured only when the words or their look change.
// It fits as it shows too, so that a component after it on the same node sees the fitted box.
class FitTextHeight : public Component {
public:
    float least = 0.0f;
    void OnEnable() override { Fit(); }
    void Update() override { Fit(); }

private:
    void Fit();
    std::string content_;
    const Font* font_ = nullptr;
    int fontSize_ = 0;
    float width_ = -1.0f;
    float height_ = 0.0f;
};

// The speech bubble follows its text: from the moment it shows and every frame while it does,
// `rectTarget` is `width` wide and `margin` taller than `rectBase`, its text. It sits on the text
// after the text's `FitTextHeight`, so the box it follows is already fitted.
class SpeechSize : public Component {
public:
    Node* rectTarget = nullptr;  // the bubble
    Node* rectBase = nullptr;    // its text
    float width = 626.0f;
    float margin = 40.0f;

    std::vector<std::string_view> Unwired() const override {
        return Missing({{"rectTarget", rectTarget}, {"rectBase", rectBase}});
    }
    void OnEnable() override;

private:
    Routine Follow();
};

}  // namespace idlefront
