#pragma once

#include "platform/random.h"

namespace idlefront {

class Random {
public:
    // A uniform integer from 0 to n - 1 from the engine's shared generator (n > 0).
    static int RandomNumber(RandomSource& source, int n) { return n > 0 ? source.Range(0, n) : 0; }
};

}  // namespace idlefront
