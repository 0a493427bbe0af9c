#pragma once

#include <string>
#include <string_view>

// Numbers as text, in the fixed forms the bar uses. None of these depends on
// the user's locale: the decimal point is always ".".
namespace mokulo {

// Reads a number the way the calculator and the alarm titles do: blanks, tabs
// and line feeds are skipped wherever they stand; then an optional sign,
// digits with at most one ".", optionally E (or e) with an optional sign and
// digits. Reading stops at the first character that does not continue the
// number; a text without a number reads as 0. A number beyond the range of a
// double reads as the largest double of its sign, so that it stays usable.
double ReadNumber(std::u16string_view text);

// Writes a double the way the calculator shows it: at most 15 significant
// digits, no trailing zeros, "0.5" and "-0.5", exponent form ("1E+15",
// "1.5E-07") once more than 15 digits would stand before the point or the
// value is below 1E-4. The form reads back through ReadNumber.
std::u16string WriteNumber(double value);

// Print form of a whole number, as stamp.dat writes it: " 7 ", "-7 ".
std::string PrintFormInteger(long value);

// Print form of a single-precision number, as stamp.ini writes it:
// " 1234 ", " 12.5 ", "-500 " (at most 7 significant digits).
std::string PrintFormSingle(float value);

}  // namespace mokulo
