// Short number texts, stored number texts and the small maths helpers.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/math_datas.h"
#include "common/number_format.h"
#include "text/calculator.h"
#include "text/language_mng.h"

namespace idlefront {
namespace {

// One table row: the number to format and the exact text it must give.
struct Case {
    double input;
    const char* text;
};

// Digits are cut, not rounded: 1250 / 1000 = 1.25 gives "1.2 K". A unit is given one decimal only
// while the whole part is a single digit, and a zero decimal is dropped. Negative numbers get no
// unit. After Q (1e36) the letter units start at 1e40 and step by 1e4, so 1e39 is still "1000 Q".
TEST(Calculator, ThousandGroupingInEnglish) {
    const auto words = Calculator::UnitWords(E_Country::영어);
    const Case cases[] = {
        {0, "0"},          {9.99, "9"},        {999, "999"},        {1000, "1 K"},      {1234, "1.2 K"},
        {1250, "1.2 K"},   {9999, "9.9 K"},    {12345, "12 K"},     {999999, "999 K"},  {1234567, "1.2 M"},
        {1e36, "1 Q"},     {1e39, "1000 Q"},   {1e40, "1 a"},       {1e44, "1 b"},      {-12.5, "-12"},
        {-123456, "-123456"}, {std::numeric_limits<double>::max(), "1.7 pa"},
        {std::numeric_limits<double>::infinity(), "Max +"},
    };
    for (const Case& c : cases) EXPECT_EQ(Calculator::Format(c.input, false, words, nullptr), c.text) << c.input;
}

// Myriad units step by 10,000: 12345 / 10000 = 1.2345 gives "1.2 万", while 99999999 gives "9999 万"
// because the rest is cut.
TEST(Calculator, MyriadGroupingInJapanese) {
    const auto words = Calculator::UnitWords(E_Country::일본어);
    const Case cases[] = {
        {9999, "9999"},        {12345, "1.2 万"},   {999999, "99 万"}, {99999999, "9999 万"},
        {123456789, "1.2 億"}, {1e12, "1 兆"},      {1e36, "1 澗"},    {1e40, "1 a"},
        {std::numeric_limits<double>::infinity(), "Max +"},
    };
    for (const Case& c : cases) EXPECT_EQ(Calculator::Format(c.input, true, words, nullptr), c.text) << c.input;
}

TEST(Calculator, UnitIndexAndLetterUnitsRunOutAtMax) {
    const auto en = Calculator::UnitWords(E_Country::영어);
    int idx = -1;
    // Index 2 is the power of 1000: 1234567 / 1000^2 = 1.23. The pointer may be null when the
    // index is not wanted.
    EXPECT_EQ(Calculator::Format(1234567, false, en, &idx), "1.2 M");
    EXPECT_EQ(idx, 2);
    // Myriad letters: index 10 is 1e40 "a"; index 36 is "A", index 62 "aa", 88 "Aa".
    const auto ko = Calculator::UnitWords(E_Country::한국어);
    EXPECT_EQ(Calculator::Format(1e40, true, ko, &idx), "1 a");
    EXPECT_EQ(idx, 10);
    EXPECT_EQ(Calculator::Format(1e144, true, ko, nullptr), "1 A");
    EXPECT_EQ(Calculator::Format(1e248, true, ko, nullptr), "1 aa");
    EXPECT_EQ(Calculator::Format(std::nan(""), false, en, nullptr), "NaN");
}

TEST(Calculator, WordsOfEveryLanguage) {
    // The index is the power of the group size: 억 is 10000^2, and Q at index 12 is 1000^12 = 1e36.
    // The words carry their own leading space.
    EXPECT_EQ(Calculator::UnitWords(E_Country::한국어)[2], " 억");
    EXPECT_EQ(Calculator::UnitWords(E_Country::중국어)[2], " 亿");
    EXPECT_EQ(Calculator::UnitWords(E_Country::중국어2)[1], " 萬");
    EXPECT_EQ(Calculator::UnitWords(E_Country::독일어)[12], " Q");
    EXPECT_EQ(Calculator::UnitWords(static_cast<E_Country>(42))[1], " K");  // unknown: English
    for (E_Country c : {E_Country::한국어, E_Country::일본어, E_Country::중국어, E_Country::중국어2}) {
        EXPECT_TRUE(Calculator::IsMyriad(c));
        const auto w = Calculator::UnitWords(c);
        EXPECT_EQ(w[10], "");
        EXPECT_EQ(w[12], "");
    }
    EXPECT_FALSE(Calculator::IsMyriad(E_Country::러시아어));
}

// The last of the fifteen significant digits is rounded here: 12345678 at the end becomes 346.
// Exponent form begins at 1e15, one past the largest fifteen-digit number, and has at least two
// exponent digits.
TEST(StoredNumbers, GeneralFormatWithFifteenDigits) {
    const Case cases[] = {{0, "0"},
                          {1234.5, "1234.5"},
                          {1e15, "1E+15"},
                          {123456789012345678901.0, "1.23456789012346E+20"},
                          {999999999999999, "999999999999999"},
                          {0.00001, "1E-05"},
                          {-42, "-42"}};
    for (const Case& c : cases) EXPECT_EQ(FormatGeneral15(c.input), c.text) << c.input;
}

TEST(StoredNumbers, TextThatDoesNotParseIsTheLargestDouble) {
    constexpr double kMax = std::numeric_limits<double>::max();
    EXPECT_EQ(ParseStoredDouble("1.5E+20"), 1.5e20);
    EXPECT_EQ(ParseStoredDouble("0"), 0.0);
    for (const char* bad : {"", "abc", "12abc", "1E+999", "nan", " "}) EXPECT_EQ(ParseStoredDouble(bad), kMax) << bad;
    // Fifteen digits round the largest double up past the range, so its text ends in the same
    // fallback as "1E+999".
    EXPECT_EQ(ParseStoredDouble(FormatGeneral15(kMax)), ParseStoredDouble("1.79769313486232E+308"));
}

TEST(StoredNumbers, GroupedWholeNumbers) {
    EXPECT_EQ(FormatN0(0), "0");
    EXPECT_EQ(FormatN0(999), "999");
    EXPECT_EQ(FormatN0(1234567), "1,234,567");
    EXPECT_EQ(FormatN0(-1000), "-1,000");
    EXPECT_EQ(FormatD2(7), "07");
    EXPECT_EQ(FormatF(2.5, 2), "2.50");
}

TEST(MathDatas, SineTable) {
    const auto& t = MathDatas::Table();
    EXPECT_EQ(t[0], 0.0f);
    EXPECT_EQ(t[90], 1.0f);
    EXPECT_EQ(t[270], -1.0f);
    for (int k = 0; k < 360; ++k) EXPECT_NEAR(t[k], std::sin(k * M_PI / 180.0), 0.0002) << k;
    EXPECT_FLOAT_EQ(MathDatas::Sin(450.0f), MathDatas::Sin(90.0f));
    EXPECT_FLOAT_EQ(MathDatas::Sin(-90.0f), -1.0f);
    // Between whole degrees the table is interpolated, and past 359 the neighbour is t[0] = 0, so
    // halfway leaves half of t[359].
    EXPECT_FLOAT_EQ(MathDatas::Sin(359.5f), t[359] * 0.5f);
    EXPECT_NEAR(MathDatas::Sin(30.5f), (t[30] + t[31]) / 2, 1e-6);
    EXPECT_NEAR(MathDatas::Sin(1e9f), std::sin(std::fmod(1e9, 360.0) * M_PI / 180.0), 0.05);  // huge angles stay sane
}

TEST(MathDatas, Remainder) {
    // A zero divisor gives back the dividend, and the sign follows the dividend. The smallest int
    // with -1 needs its own answer, since a plain % overflows there.
    const struct {
        int a, b, r;
    } cases[] = {{7, 0, 7}, {-7, 2, -1}, {7, 3, 1}, {-7, -3, -1}, {5, -1, 0}, {std::numeric_limits<int>::min(), -1, 0}};
    for (const auto& c : cases) EXPECT_EQ(MathDatas::Remainder(c.a, c.b), c.r) << c.a << " % " << c.b;
}

}  // namespace
}  // namespace idlefront
