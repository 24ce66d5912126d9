/*
 * Turns numbers into text and stored text back into numbers. FormatGeneral15 and ParseStoredDouble
 * form a pair: what the first writes for a finite value the second reads back, exact to 15
 * significant digits.
 */
#include "common/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include <fmt/format.h>

namespace idlefront {

std::string FormatGeneral15(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // to_chars ignores the locale: the text reads the same on every machine the save or the
    // cloud record goes to.
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    std::string s(buf, ec == std::errc{} ? end : buf);
    for (char& c : s)
        if (c == 'e') c = 'E';
    // Negative zero would otherwise be written with its sign.
    if (s == "-0") s = "0";
    return s;
}

double ParseStoredDouble(std::string_view text) {
    if (text.empty()) return std::numeric_limits<double>::max();
    double v = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text has to be used up, so "12abc" is not taken for 12.
    if (ec != std::errc{} || end != text.data() + text.size()) return std::numeric_limits<double>::max();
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
        // A comma goes in where the digits left are a multiple of three: in 12345 that is at i =
        // 2, giving 12,345.
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    // Tests the rounded value, so -0.4 gives "0" and not "-0".
    return (r < 0 ? "-" : "") + out;
}

std::string FormatF(double value, int decimals) { return fmt::format("{:.{}f}", value, decimals); }

std::string FormatD2(int value) { return fmt::format("{:02d}", value); }

std::int32_t ClockSecond(double t) {
    // Written as a negated comparison so that NaN, for which every comparison is false, is pinned
    // to the minimum too and never reaches the cast.
    if (!(t > std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
    if (t >= std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(t);
}

}  // namespace idlefront
