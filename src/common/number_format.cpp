#include "common/number_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include <fmt/format.h>

namespace idlefront {

std::string FormatGeneral15(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15G", value);
    std::string s = buf;
    if (s == "-0") s = "0";
    return s;
}

double ParseStoredDouble(std::string_view text) {
    const std::string s(text);
    if (s.empty()) return std::numeric_limits<double>::max();
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size()) return std::numeric_limits<double>::max();
    // Overflowing texts ("1E+999") parse to infinity; they too count as not parsing.
    if (!std::isfinite(v)) return std::numeric_limits<double>::max();
    return v;
}

std::string FormatN0(double value) {
    if (!std::isfinite(value)) return FormatGeneral15(value);
    const double r = std::round(value);
    std::string digits = fmt::format("{:.0f}", std::fabs(r));
    std::string out;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return (r < 0 ? "-" : "") + out;
}

std::string FormatF(double value, int decimals) { return fmt::format("{:.{}f}", value, decimals); }

std::string FormatD2(int value) { return fmt::format("{:02d}", value); }

}  // namespace idlefront
