#pragma once
// Text the player typed, made safe to print back in a message: a stray escape sequence or a
// broken byte must not reach the terminal as it is.

#include <string>
#include <string_view>

namespace idlefront {

// True when `s` is well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool IsValidUtf8(std::string_view s);

// `s` with every control character, every byte of a broken UTF-8 sequence, and the quote and
// backslash written as escapes (\xHH, \", \\); whole UTF-8 characters stay as they are.
std::string Printable(std::string_view s);

// Printable(s) in double quotes.
std::string Quoted(std::string_view s);

}  // namespace idlefront
