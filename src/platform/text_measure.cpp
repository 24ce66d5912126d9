#include "platform/text_measure.h"

#include "platform/resources.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace idlefront {

namespace {

// Advances in ems, measured on the built-in face (WenQuanYi Micro Hei) over the game's texts.
constexpr float kWide = 1.0f;
constexpr float kCyrillic = 0.57f;
constexpr float kNanumLatin = 1.06f;
constexpr float kNanumHangul = 0.96f;
constexpr float kBold = 1.08f;  // how much wider a bold letter stands
constexpr float kSpace = 0.3f;
constexpr float kLineSpacing = 1.21f;

// Decodes one UTF-8 code point at `at`, moving past it; a broken byte reads as itself.
char32_t Next(std::string_view s, std::size_t& at) {
    const auto b = static_cast<unsigned char>(s[at++]);
    int more = b >= 0xf0 ? 3 : b >= 0xe0 ? 2 : b >= 0xc0 ? 1 : 0;
    char32_t cp = more == 3 ? b & 0x07u : more == 2 ? b & 0x0fu : more == 1 ? b & 0x1fu : b;
    for (; more > 0 && at < s.size(); --more) cp = (cp << 6) | (static_cast<unsigned char>(s[at++]) & 0x3fu);
    return cp;
}

// The CJK blocks, kana and full-width forms: about an em each, and written without spaces, so a
// line may break after any of them.
bool Ideograph(char32_t cp) {
    return (cp >= 0x2e80 && cp <= 0x9fff) || (cp >= 0xf900 && cp <= 0xfaff) || (cp >= 0xfe30 && cp <= 0xfe4f) ||
           (cp >= 0xff00 && cp <= 0xff60);
}

// Hangul: as wide, but Korean parts its words with spaces, and lines break there.
bool Hangul(char32_t cp) { return (cp >= 0x1100 && cp <= 0x11ff) || (cp >= 0xac00 && cp <= 0xd7af); }

// A narrow letter's advance in ems: the thin and the broad latin letters apart, the capitals and
// the cyrillic letters wider than the small latin ones.
float Narrow(char32_t cp) {
    static constexpr std::string_view kThin = "ijlI.,'!:;|";
    static constexpr std::string_view kSlim = "frt()-";
    static constexpr std::string_view kBroad = "mwMW";
    if (cp < 0x80) {
        const char c = static_cast<char>(cp);
        if (kThin.find(c) != std::string_view::npos) return 0.27f;
        if (kSlim.find(c) != std::string_view::npos) return 0.36f;
        if (kBroad.find(c) != std::string_view::npos) return 0.8f;
        if (c >= 'A' && c <= 'Z') return 0.64f;
        if (c >= '0' && c <= '9') return 0.55f;
        return 0.54f;
    }
    if (cp >= 0x0400 && cp <= 0x052f) return kCyrillic;
    return 0.52f;
}

}  // namespace

float EstimateWrappedHeight(const Text& text, float width) {
    const float em = static_cast<float>(std::max(text.fontSize, 1));
    const float bold = text.bold ? kBold : 1.0f;
    // The Korean and English face sets its latin letters a little wider and its hangul narrower.
    const bool nanum = text.font && text.font->name.starts_with("Nanum");
    const float latin = nanum ? kNanumLatin : 1.0f;
    const float hangul = nanum ? kNanumHangul : kWide;
    const float line = kLineSpacing * em;
    if (text.content.empty()) return 0.0f;
    // Greedy, as the window's renderer wraps: words go on the line while they fit; a word wider
    // than a whole line, and a run of ideographs, break between letters.
    int lines = 1;
    float x = 0.0f;     // the width the current line has taken, its last word included
    float word = 0.0f;  // the width of the word being read
    const std::string_view s = text.content;
    auto place = [&](float w) {
        if (x + w <= width || x == 0.0f) {
            x += w;
            return;
        }
        ++lines;
        x = w;
    };
    for (std::size_t at = 0; at < s.size();) {
        const char32_t cp = Next(s, at);
        if (cp == '\n') {
            place(word);
            word = 0.0f;
            ++lines;
            x = 0.0f;
        } else if (cp == ' ') {
            place(word);
            word = 0.0f;
            if (x > 0.0f) x += kSpace * em;
        } else if (Ideograph(cp)) {
            place(word);
            word = 0.0f;
            place(em * kWide);
        } else {
            const float narrow = (Hangul(cp) ? hangul : Narrow(cp) * latin * bold) * em;
            word += narrow;
            if (word > width) {  // longer than a line: what fitted stays, the rest starts anew
                place(word - narrow);
                word = narrow;
            }
        }
    }
    place(word);
    return static_cast<float>(lines) * line;
}

}  // namespace idlefront
