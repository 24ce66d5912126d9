#include "heroes/hero_store.h"

#include "text/language_mng.h"

namespace idlefront {

void HeroStore::Created() {
    if (mngLang) mngLang->AddObserver(this, [this] { SetHero_Language(); });
}

// The heroes' names and descriptions come with the hero shop's screens; until then there is
// nothing of theirs to re-text.
void HeroStore::SetHero_Language() {}

}  // namespace idlefront
