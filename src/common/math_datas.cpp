#include "common/math_datas.h"

#include <cmath>
#include <limits>

namespace idlefront {

namespace {
// Entry k is sin(k degrees) rounded to four decimals, as the walkers' bobbing was tuned on.
std::array<float, 360> MakeTable() {
    std::array<float, 360> t{};
    for (int k = 0; k < 360; ++k) {
        const double r = std::sin(k * 3.14159265358979323846 / 180.0);
        t[k] = static_cast<float>(std::round(r * 10000.0) / 10000.0);
    }
    return t;
}
}  // namespace

const std::array<float, 360>& MathDatas::Table() {
    static const std::array<float, 360> table = MakeTable();
    return table;
}

float MathDatas::Sin(float angle) {
    const auto& table = Table();
    if (!std::isfinite(angle)) return std::numeric_limits<float>::quiet_NaN();
    // The quotient stays a float so that huge angles cannot overflow an int.
    const float q = std::trunc(angle * 0.0027777778f);
    float a = angle - q * 360.0f;
    if (a < 0.0f) a += 360.0f;
    if (a >= 360.0f) a = 0.0f;
    int n = static_cast<int>(a);
    const float f = a - static_cast<float>(n);
    if (n > 358) return table[359] - table[359] * f;  // toward 0 at 360 degrees
    if (n < 0) n = 0;
    return table[n] + (table[n + 1] - table[n]) * f;
}

int MathDatas::Remainder(int a, int b) {
    if (b == 0) return a;
    // a / -1 overflows for the smallest int; the quotient is -a, and a - (-1)(-a) is 0.
    if (b == -1) return 0;
    const int q = a / b;
    return a - b * q;
}

}  // namespace idlefront
