/*
 * Walks text one UTF-8 character at a time through CharacterAt, which the validity test and the
 * escaping share, so both agree on what is broken. CharacterAt answers 0 at a bad spot.
 * IsValidUtf8 stops there, while Printable escapes a single byte and tries again from the next.
 */
#include "app/printable.h"

#include <fmt/format.h>

namespace idlefront {

namespace {

// The length of the well-formed UTF-8 character at `at` and its code point, or 0 if the
// bytes there are not one.
std::size_t CharacterAt(std::string_view s, std::size_t at, char32_t& cp) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
        cp = lead;
        return 1;
    }
    std::size_t length = 0;
    // The smallest code point that needs this many bytes. C0 80 decodes to 0, below 0x80, so it is
    // refused as overlong.
    char32_t min = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (at + length > s.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(at + i) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

bool IsValidUtf8(std::string_view s) {
    char32_t cp = 0;
    for (std::size_t at = 0; at < s.size();) {
        const std::size_t n = CharacterAt(s, at, cp);
        if (n == 0) return false;
        at += n;
    }
    return true;
}

std::string Printable(std::string_view s) {
    std::string out;
    char32_t cp = 0;
    for (std::size_t at = 0; at < s.size();) {
        const std::size_t n = CharacterAt(s, at, cp);
        const bool control = n > 0 && (cp < 0x20 || (cp >= 0x7F && cp < 0xA0));
        if (n == 0 || control) {
            // One byte is escaped per pass, even for a two-byte control character: U+0085 is C2
            // 85, so \xc2 is written first, and 85, now without its lead byte, follows as \x85.
            out += fmt::format("\\x{:02x}", static_cast<unsigned char>(s[at]));
            ++at;
            continue;
        }
        if (cp == '"' || cp == '\\') out += '\\';
        out.append(s.substr(at, n));
        at += n;
    }
    return out;
}

std::string Quoted(std::string_view s) { return fmt::format("\"{}\"", Printable(s)); }

}  // namespace idlefront
