#pragma once
// The cloud record: the carried keys of the save as one line of space-separated tokens, in the
// order a record has always had them, so a copy written on one machine reads on any other. The
// current layout has 1217 tokens; the reader also takes the 643 of the older layout. Which keys
// travel is the key table's cloud column, and their values come from their owners (the registry);
// only the order of the tokens is this file's.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/persistent.h"
#include "common/save_keys.h"

namespace idlefront::cloud_record {

inline constexpr std::size_t kCurrentTokens = 1217;
inline constexpr std::size_t kOlderTokens = 643;

// How a token is spelled.
enum class Kind {
    Whole,   // an integer in decimal
    Flag,    // 1 or 0
    Float,   // general format, 7 significant digits, a fixed "."
    Number,  // gold and medals: the stored text's format, 15 significant digits, a fixed "."
};

struct Token {
    keys::Entry entry;
    Kind kind = Kind::Whole;
};

// The tokens of each layout, in their order.
const std::vector<Token>& Current();
const std::vector<Token>& Older();

// The current-layout line from the owners' values. Throws std::logic_error when a token of the
// layout has no value among them (a key that left the record's column).
std::string Write(const CloudRecord& values);

// A record read and checked whole: the values of its layout's tokens, and what its length says.
struct Parsed {
    bool older = false;  // 643 tokens
    bool exact = false;  // exactly 1217: the reader writes the layout flag
    CloudRecord values;  // for the older layout, the carried keys it lacks are 0
};
// Nothing when the record is of no layout (too short) or one of its tokens does not parse;
// `why` then says which.
std::optional<Parsed> Parse(std::string_view line, std::string& why);

// The record's tokens split at every space; empty tokens count.
std::vector<std::string_view> Split(std::string_view line);

}  // namespace idlefront::cloud_record
