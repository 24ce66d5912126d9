#pragma once
// Number texts as the game writes them: stored gold and medals, grouped whole numbers.

#include <cstdint>
#include <string>
#include <string_view>

namespace idlefront {

// General format with at most 15 significant digits: 1234.5, 1E+15, 1.23456789012346E+20.
std::string FormatGeneral15(double value);
// Parses a stored gold or medal text; anything that does not parse is the largest finite
// double, so a damaged save never takes a player's money away.
double ParseStoredDouble(std::string_view text);
// "N0": whole number with group separators (12,345).
std::string FormatN0(double value);
// "F1", "F2": fixed decimals. "D2": at least two digits.
std::string FormatF(double value, int decimals);
std::string FormatD2(int value);
// A clock second as the save keeps it: truncated toward zero to a 32-bit integer; a value out
// of range is pinned, never wrapped.
std::int32_t ClockSecond(double t);

}  // namespace idlefront
