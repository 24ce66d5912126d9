#pragma once
// Sine by table, in degrees, and a remainder that never divides by zero.

#include <array>

namespace idlefront {

class MathDatas {
public:
    static float Sin(float angle);
    static int Remainder(int a, int b);
    static const std::array<float, 360>& Table();
};

}  // namespace idlefront
