#pragma once
// The infrastructure tab: lists regions with items left to buy.

#include "platform/component.h"

namespace idlefront {

class Build : public Component {};

}  // namespace idlefront
