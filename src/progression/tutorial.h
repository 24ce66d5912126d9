#pragma once
// The first-run tutorial.

#include "platform/component.h"

namespace idlefront {

class Tutorial : public Component {};

}  // namespace idlefront
