/*
 * Turns a double into a short text: the value is scaled down by thousands, or by ten thousands for
 * the Korean, Japanese and Chinese words, and gets a unit word or letter. ChangeNumber chooses
 * between this form, made by Format, and the scientific one. LangInit refills the words when the
 * language manager reports a change. A change of words or notation raises wordsSet_, which
 * UnitsKey passes on to callers that keep finished texts.
 */
#include "text/calculator.h"

#include <cmath>

#include <fmt/format.h>

#include "common/number_format.h"
#include "common/save_keys.h"
#include "platform/engine.h"
#include "platform/prefs_store.h"
#include "text/language_mng.h"

namespace idlefront {

namespace {

// Unit index i beyond the words: a0..z0 style letters, lower then upper, then doubled.
std::string LetterUnit(int i, int first) {
    // Format limits i so that k runs from 0 to 103: 0 gives " a", 26 " A", 52 " aa" and 103 " Za".
    const int k = i - first;
    if (k < 26) return std::string(" ") + static_cast<char>('a' + k);
    if (k < 52) return std::string(" ") + static_cast<char>('A' + (k - 26));
    if (k < 78) return std::string(" ") + static_cast<char>('a' + (k - 52)) + "a";
    return std::string(" ") + static_cast<char>('A' + (k - 78)) + "a";
}

}  // namespace

bool Calculator::IsMyriad(E_Country c) {
    return c == E_Country::한국어 || c == E_Country::일본어 || c == E_Country::중국어 || c == E_Country::중국어2;
}

std::array<std::string, 13> Calculator::UnitWords(E_Country c) {
    std::array<std::string, 13> w{};
    switch (c) {
        case E_Country::한국어:
            // Format reads the words up to index 9 for these languages and takes letters from 10
            // on, so the last three stay empty.
            w = {"", " 만", " 억", " 조", " 경", " 해", " 자", " 양", " 구", " 간", "", "", ""};
            break;
        case E_Country::일본어:
            w = {"", " 万", " 億", " 兆", " 京", " 垓", " 秭", " 壤", " 溝", " 澗", "", "", ""};
            break;
        case E_Country::중국어:
            w = {"", " 万", " 亿", " 兆", " 京", " 垓", " 秭", " 壤", " 溝", " 澗", "", "", ""};
            break;
        case E_Country::중국어2:
            w = {"", " 萬", " 億", " 兆", " 京", " 垓", " 秭", " 壤", " 溝", " 澗", "", "", ""};
            break;
        default:
            w = {"", " K", " M", " G", " T", " P", " E", " Z", " Y", " B", " R", " O", " Q"};
            break;
    }
    return w;
}

void Calculator::Created() {
    if (mngLang) mngLang->AddObserver(this, [this] { LangInit(); });
    // The observer hears of later changes, so the words of the present language are set here at
    // once.
    LangInit();
}

void Calculator::LangInit() {
    strNum = UnitWords(mngLang ? mngLang->e_country : E_Country::영어);
    ++wordsSet_;
}

std::string Calculator::ChangeNumber(double number) {
    // Infinities and NaN go to Format even in scientific notation. nIdx is set by the short form
    // alone.
    if (scientific && std::fabs(number) >= 1000.0 && std::isfinite(number)) return Scientific(number);
    return Format(number, mngLang && IsMyriad(mngLang->e_country), strNum, &nIdx);
}

std::string Calculator::Scientific(double number) {
    if (!(std::fabs(number) >= 1000.0) || !std::isfinite(number)) return FormatN0(number);
    const double size = std::fabs(number);
    int exponent = static_cast<int>(std::floor(std::log10(size)));
    double mantissa = size / std::pow(10.0, exponent);
    // The logarithm may land a hair off a power of ten: keep the mantissa in 1 .. 10.
    if (mantissa >= 10.0) {
        mantissa /= 10.0;
        ++exponent;
    } else if (mantissa < 1.0) {
        mantissa *= 10.0;
        --exponent;
    }
    // The tiny addition keeps binary rounding from costing a hundredth: 1150 has the mantissa
    // 1.15, whose product with 100 lands just under 115, and still reads "1.15e3".
    const double cut = std::trunc(mantissa * 100.0 + 1e-9) / 100.0;
    return fmt::format("{}{:.2f}e{}", number < 0 ? "-" : "", cut, exponent);
}

void Calculator::SetScientific(bool on) {
    scientific = on;
    // Notation and count change before ChangeLanguage, because its observers may make their texts
    // again at once.
    ++wordsSet_;
    if (PrefsStore* prefs = engine().prefs) keys::notation.Set(*prefs, on ? 1 : 0);
    if (mngLang) mngLang->ChangeLanguage();
}

void Calculator::Load(const LoadPass& pass, int&) {
    scientific = keys::notation.Get(pass.prefs) == 1;
    ++wordsSet_;
}

std::vector<keys::Entry> Calculator::SavedKeys() const { return {{&keys::notation.info, -1}}; }

std::uint64_t Calculator::UnitsKey() const {
    // The two low bits hold notation and grouping, the rest the count: count 3, scientific,
    // grouped by thousands gives 3 × 4 + 2 = 14.
    return wordsSet_ * 4 + (scientific ? 2 : 0) + ((mngLang && IsMyriad(mngLang->e_country)) ? 1 : 0);
}

std::string Calculator::Format(double number, bool myriad, const std::array<std::string, 13>& words, int* unitIndex) {
    // Infinity would never leave the scaling loops; it is beyond every unit.
    if (std::isinf(number) && number > 0) {
        if (unitIndex) *unitIndex = 0;
        return "Max +";
    }
    double a = std::trunc(number);
    int i = 0;
    if (myriad) {
        bool fixedUp = false;
        if (a > 9999) {
            do {
                a *= 0.0001;
                i += 1;
            } while (a > 9999);
            if (a < 1 && i >= 1) {  // just below a unit boundary, as 99,999,999
                a = std::trunc(a * 10000);
                i -= 1;
                fixedUp = true;
            }
        }
        if (!fixedUp) a = a < 10 ? std::trunc(a * 10) * 0.1 : std::trunc(a);
    } else {
        const int lastWord = static_cast<int>(words.size()) - 1;
        if (a > 999)
            while (a > 999 && i < lastWord) {
                a *= 0.001;
                i += 1;
            }
        if (a > 9999) do {
                a *= 0.0001;
                i += 1;
            } while (a > 9999);
        // 999,999 becomes 999.999, still above 999, and then 0.999999 with i at 2; taken back one
        // step it reads "999 K". Up to i = 12 the last step was a thousand, from 13 on ten
        // thousand.
        if (a < 1 && i >= 1) {
            a = i < 13 ? std::trunc(a * 1000) : std::trunc(a * 10000);
            i -= 1;
        } else {
            a = a < 10 ? std::trunc(a * 10) * 0.1 : std::trunc(a);
        }
    }
    if (unitIndex) *unitIndex = i;
    const std::string n = FormatGeneral15(a);
    if (myriad) {
        if (i <= 9) return n + words[static_cast<std::size_t>(i)];
        if (i <= 113) return n + LetterUnit(i, 10);
    } else {
        if (i <= 12) return n + words[static_cast<std::size_t>(i)];
        if (i <= 116) return n + LetterUnit(i, 13);
    }
    return "Max +";
}

}  // namespace idlefront
