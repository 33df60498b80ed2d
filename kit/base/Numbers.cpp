/*
 * Integer and float readers that take a leading number and ignore the rest, plus a printf %g
 * formatter. parseInt builds a 64-bit magnitude capped at 2^40, then applies the sign and clamps
 * or reinterprets. parseFloat only finds where the number ends and hands that span to
 * std::from_chars.
 */
#include "kit/base/Numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace kit {
namespace {

bool isBlank(char c) {
    // A space or any character from tab through carriage return: tab, line feed, vertical tab,
    // form feed, carriage return.
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int hexValue(char c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::size_t skipBlanks(std::string_view text, std::size_t i) {
    while (i < text.size() && isBlank(text[i])) ++i;
    return i;
}

// Large enough to decide clamping, small enough never to overflow while accumulating.
constexpr std::uint64_t kMagnitudeCap = std::uint64_t{1} << 40;

}  // namespace

std::optional<int> parseInt(std::string_view text) {
    std::size_t i = skipBlanks(text, 0);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // A character must follow the '0', so a lone "0" reads as decimal zero.
    const bool hex =
        i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X');
    std::uint64_t magnitude = 0;
    bool anyDigit = false;
    if (hex) {
        // The prefix is no digit: "0x" with nothing readable after it is no number.
        for (i += 2; i < text.size() && hexValue(text[i]) >= 0; ++i) {
            anyDigit = true;
            // The cap is far above 0xFFFFFFFF, so capped values still clamp, and cap * 16 + 15
            // stays within 64 bits.
            magnitude = std::min(kMagnitudeCap,
                                 magnitude * 16 + static_cast<std::uint64_t>(hexValue(text[i])));
        }
    } else {
        for (; i < text.size() && isDigit(text[i]); ++i) {
            anyDigit = true;
            magnitude =
                std::min(kMagnitudeCap, magnitude * 10 + static_cast<std::uint64_t>(text[i] - '0'));
        }
    }
    if (!anyDigit) return std::nullopt;

    // Hex values from INT_MAX + 1 to 0xFFFFFFFF keep their bit pattern, so 0xFFFF0000 gives -65536
    // and "-0xFFFF0000" gives 65536. Negating INT_MIN would overflow, so "-0x80000000" stays
    // INT_MIN.
    if (hex && magnitude > std::numeric_limits<int>::max() && magnitude <= 0xFFFFFFFFu) {
        const auto pattern = static_cast<std::uint32_t>(magnitude);
        const auto value = static_cast<std::int32_t>(pattern);
        return negative ? (value == std::numeric_limits<int>::min() ? value : -value) : value;
    }
    const std::int64_t signedValue =
        negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    // Decimal and larger hex clamp: "99999999999" gives 2147483647, "-3000000000" gives
    // -2147483648.
    if (signedValue > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (signedValue < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(signedValue);
}

double parseFloat(std::string_view text) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    std::size_t i = skipBlanks(text, 0);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t start = i;
    std::size_t digits = 0;
    std::size_t integerDigits = 0;  // significant ones, leading zeros dropped
    for (; i < text.size() && isDigit(text[i]); ++i) {
        ++digits;
        if (integerDigits > 0 || text[i] != '0') ++integerDigits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        for (; i < text.size() && isDigit(text[i]); ++i) ++digits;
    }
    // One digit on either side of the point is enough: ".5" and "5." are numbers, "." alone is
    // not.
    if (digits == 0) return kNaN;

    long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool negativeExponent = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            negativeExponent = text[j] == '-';
            ++j;
        }
        if (j < text.size() && isDigit(text[j])) {
            for (; j < text.size() && isDigit(text[j]); ++j) {
                // Capping at 100000 keeps the long from overflowing on long digit runs; any
                // exponent that large already overflows or underflows a double.
                exponent = std::min(exponent * 10 + (text[j] - '0'), 100000L);
            }
            if (negativeExponent) exponent = -exponent;
            i = j;
        }
        // An "e" without digits is trailing text: "12e" reads as 12.
    }

    double value = 0;
    // The span starts after the sign, so from_chars parses exactly the scanned digits, point and
    // exponent.
    const auto [end, error] =
        std::from_chars(text.data() + start, text.data() + i, value, std::chars_format::general);
    // On overflow or underflow, significant integer digits plus exponent decide the result.
    // "5e400" gives 1 + 400 > 0, so infinity; "0.5e-400" gives 0 - 400, so zero.
    if (error == std::errc::result_out_of_range) {
        value = static_cast<long>(integerDigits) + exponent > 0
                    ? std::numeric_limits<double>::infinity()
                    : 0.0;
    } else if (error != std::errc() || end != text.data() + i) {
        return kNaN;
    }
    // Negating afterwards makes "-0" give negative zero.
    return negative ? -value : value;
}

std::string formatGeneral(double value, int significantDigits) {
    char buffer[64];
    // snprintf returns the full length even when it cuts, so n shows whether 64 bytes sufficed. A
    // longer text is formatted again into a string sized n plus its terminator.
    const int n = std::snprintf(buffer, sizeof buffer, "%.*g", significantDigits, value);
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < sizeof buffer)
        return std::string(buffer, static_cast<std::size_t>(n));
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%.*g", significantDigits, value);
    text.resize(static_cast<std::size_t>(n));
    return text;
}

}  // namespace kit
