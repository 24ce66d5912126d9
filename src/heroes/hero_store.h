#pragma once
// The hero shop.

#include "platform/component.h"

namespace idlefront {

class LanguageMng;

class HeroStore : public Component {
public:
    LanguageMng* mngLang = nullptr;
    double attack = 0.0, training = 0.0, economy = 0.0, healing = 0.0;

    void Created() override;
    // Re-texts the heroes in the active language.
    void SetHero_Language();
};

}  // namespace idlefront
