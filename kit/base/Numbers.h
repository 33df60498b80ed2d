#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace kit {

// Reads an integer the way records and descriptions are written: leading blanks (line breaks
// included), one optional sign, then "0x"/"0X" and hexadecimal digits or decimal digits. Reading
// stops at the first character that does not fit and the rest is ignored ("24fps" -> 24). No
// digit at all gives no number, also after "0x" ("0x", "0xg"). Values beyond the int range are
// clamped, except hexadecimal values up to 0xFFFFFFFF, which are taken as 32-bit patterns (so
// 0xFFFF0000 is a colour).
std::optional<int> parseInt(std::string_view text);

// Reads a floating-point number in the usual notation (leading blanks, sign, digits, decimal
// point, exponent); the rest is ignored. No number gives NaN. "inf", "nan" and hexadecimal
// floats are not numbers here.
double parseFloat(std::string_view text);

// printf's "%.<significantDigits>g": 1734192345000 -> "1.734192345e+12".
std::string formatGeneral(double value, int significantDigits = 10);

}  // namespace kit
