/*
 * Table-driven tests for kit::parseInt and kit::parseFloat, which read the leading number of a
 * text and ignore what follows, and for kit::formatGeneral. Each case type prints its text in
 * quotes, so a failure names its input. parseInt gives nullopt when there are no digits, accepts
 * an 0x prefix and clamps decimal overflow to the int limits. parseFloat gives NaN when there is
 * no number, does not read hex or the words inf and nan, and overflows to infinity.
 */
#include "kit/base/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace {

struct IntCase {
    const char* text;
    std::optional<int> value;
};

// GoogleTest uses this to name the parameter in failure messages.
std::ostream& operator<<(std::ostream& out, const IntCase& c) {
    return out << '"' << c.text << '"';
}

class ParseInt : public testing::TestWithParam<IntCase> {};

TEST_P(ParseInt, ReadsTheLeadingInteger) {
    EXPECT_EQ(kit::parseInt(GetParam().text), GetParam().value);
}

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

// Reading stops at the first character that cannot continue the number. So "12.9" gives 12 and
// "1e3" gives 1, and "0x" with no hex digit gives nullopt. Hex that fits in 32 bits keeps its bit
// pattern: "0xFFFFFFFF" reads as -1. "0x1FFFFFFFF" needs 33 bits and is clamped to kMax.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseInt,
    testing::Values(IntCase{"24fps", 24}, IntCase{"0x10", 16}, IntCase{"-5", -5},
                    IntCase{"abc", std::nullopt}, IntCase{"", std::nullopt},
                    IntCase{" \t\r\n 42", 42}, IntCase{"+7", 7}, IntCase{"007", 7},
                    IntCase{"12.9", 12}, IntCase{"1e3", 1}, IntCase{"0X1f;", 31},
                    IntCase{"-0x10", -16}, IntCase{"0x", std::nullopt},
                    IntCase{"0xg", std::nullopt}, IntCase{"-0X;", std::nullopt},
                    IntCase{"- 5", std::nullopt}, IntCase{"--5", std::nullopt},
                    IntCase{"+", std::nullopt}, IntCase{"x10", std::nullopt},
                    IntCase{"2147483647", kMax}, IntCase{"99999999999999999999", kMax},
                    IntCase{"-2147483648", kMin}, IntCase{"-99999999999999999999", kMin},
                    IntCase{"0xFFFF0000", static_cast<int>(0xFFFF0000u)}, IntCase{"0xFFFFFFFF", -1},
                    IntCase{"0x1FFFFFFFF", kMax}));

struct FloatCase {
    const char* text;
    double value;  // NaN: no number
};

std::ostream& operator<<(std::ostream& out, const FloatCase& c) {
    return out << '"' << c.text << '"';
}

class ParseFloat : public testing::TestWithParam<FloatCase> {};

TEST_P(ParseFloat, ReadsTheLeadingNumber) {
    const double got = kit::parseFloat(GetParam().text);
    // NaN never equals itself, so an expected NaN is checked with isnan.
    if (std::isnan(GetParam().value)) {
        EXPECT_TRUE(std::isnan(got)) << got;
    } else {
        EXPECT_EQ(got, GetParam().value);
    }
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// "12e" and "12e+" give 12, because an exponent with no digits is left unread. "0x10" gives 0, as
// only the leading zero is read. "1e-400" underflows to 0, and "-.e1" has no digit at all, so it
// gives NaN.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseFloat,
    testing::Values(FloatCase{"12.5", 12.5}, FloatCase{"3", 3}, FloatCase{"-4", -4},
                    FloatCase{" \n+2.5px", 2.5}, FloatCase{".5,", 0.5}, FloatCase{"5.", 5},
                    FloatCase{"1e3", 1000}, FloatCase{"1.5E-2", 0.015}, FloatCase{"12e", 12},
                    FloatCase{"12e+", 12}, FloatCase{"0x10", 0}, FloatCase{"1e400", kInf},
                    FloatCase{"-1e400", -kInf}, FloatCase{"1e-400", 0}, FloatCase{"abc", kNaN},
                    FloatCase{"", kNaN}, FloatCase{".", kNaN}, FloatCase{"-", kNaN},
                    FloatCase{"-.e1", kNaN}, FloatCase{"inf", kNaN}, FloatCase{"nan", kNaN}));

// Ten significant digits by default, with trailing zeros dropped. A second argument sets the digit
// count, so 2/3 with 3 digits gives "0.667".
TEST(FormatGeneral, PrintsTenSignificantDigitsLikePrintf) {
    EXPECT_EQ(kit::formatGeneral(1734192345000.0), "1.734192345e+12");
    // Trailing zeros of the mantissa are dropped.
    EXPECT_EQ(kit::formatGeneral(1734192340000.0), "1.73419234e+12");
    EXPECT_EQ(kit::formatGeneral(1700000000000.0), "1.7e+12");
    EXPECT_EQ(kit::formatGeneral(12.5), "12.5");
    EXPECT_EQ(kit::formatGeneral(0), "0");
    EXPECT_EQ(kit::formatGeneral(2.0 / 3.0, 3), "0.667");
}

}  // namespace
