/*
 * Converts between numbers and the fixed text forms the bar uses, without the locale. ReadNumber
 * gathers the number's characters through CollectNumber into a plain ASCII form and hands it to
 * std::from_chars. The writers format through std::to_chars and turn its lowercase exponent mark
 * into E.
 */
#include "core/number_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace mokulo {

namespace {

// Blanks are dropped wherever they stand, even between digits, so " 1 2.5" reads as 12.5.
bool IsSkipped(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n';
}
bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Collects the characters that make up the number, blanks removed, into a form
// std::from_chars accepts.
std::string CollectNumber(std::u16string_view text, bool& negative) {
    // The sign is kept apart in `negative` and applied by the caller, so the string holds no sign
    // and from_chars never sees one.
    std::string mantissa;
    std::size_t i = 0;
    auto skip = [&] {
        while (i < text.size() && IsSkipped(text[i])) {
            ++i;
        }
    };
    skip();
    negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    bool seenPoint = false;
    bool seenDigit = false;
    // Takes digits and the first point; a second point or any other character ends the mantissa
    // and leaves i on that character, which the exponent check looks at next.
    for (;; ++i) {
        skip();
        if (i >= text.size()) {
            break;
        }
        const char16_t c = text[i];
        if (IsDigit(c)) {
            mantissa.push_back(static_cast<char>(c));
            seenDigit = true;
        } else if (c == u'.' && !seenPoint) {
            mantissa.push_back('.');
            seenPoint = true;
        } else {
            break;
        }
    }
    // A text such as "." or "-" has no digit and gives the empty string, which ReadNumber reads as
    // 0.
    if (!seenDigit) {
        return {};
    }
    // An exponent counts only when at least one digit follows E and its sign.
    if (i < text.size() && (text[i] == u'E' || text[i] == u'e')) {
        std::size_t j = i + 1;
        std::string exponent = "e";
        auto skipAt = [&] {
            while (j < text.size() && IsSkipped(text[j])) {
                ++j;
            }
        };
        skipAt();
        if (j < text.size() && (text[j] == u'+' || text[j] == u'-')) {
            exponent.push_back(static_cast<char>(text[j]));
            ++j;
        }
        bool exponentDigits = false;
        for (;; ++j) {
            skipAt();
            if (j >= text.size() || !IsDigit(text[j])) {
                break;
            }
            exponent.push_back(static_cast<char>(text[j]));
            exponentDigits = true;
        }
        // Without exponent digits the E and its sign are dropped, so "3E+" reads as 3.
        if (exponentDigits) {
            mantissa += exponent;
        }
    }
    return mantissa;
}

std::string UppercaseExponent(std::string text) {
    for (char& c : text) {
        if (c == 'e') {
            c = 'E';
        }
    }
    return text;
}

}  // namespace

double ReadNumber(std::u16string_view text) {
    bool negative = false;
    const std::string number = CollectNumber(text, negative);
    if (number.empty()) {
        return 0.0;
    }
    double value = 0.0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value,
                                           std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone then; tell overflow from underflow
        // by the exponent's sign (a tiny magnitude is 0, a huge one the largest).
        const auto e = number.find('e');
        // "1e400" becomes the largest double and "1e-400" becomes 0; four hundred digits with no
        // exponent have no 'e' and so count as huge.
        const bool tiny = e != std::string::npos && e + 1 < number.size() && number[e + 1] == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::max();
    } else if (ec != std::errc()) {
        value = 0.0;
    }
    // The sign goes on last, so "-1e400" gives the negative of the largest double.
    return negative ? -value : value;
}

std::u16string WriteNumber(double value) {
    // NaN becomes 0 and each infinity the largest double of its sign, the same values ReadNumber
    // gives on overflow.
    if (!std::isfinite(value)) {
        value = std::isnan(value) ? 0.0
                                  : (value < 0 ? std::numeric_limits<double>::lowest()
                                               : std::numeric_limits<double>::max());
    }
    if (value == 0.0) {
        return u"0";  // also for -0
    }
    char buffer[64];
    // General form with precision 15 works like printf's %.15g: trailing zeros are dropped, and
    // 1e15 comes out as "1e+15", which becomes "1E+15" below.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    const std::string text = UppercaseExponent(std::string(buffer, result.ptr));
    // The text is plain ASCII, so each byte widens to one UTF-16 character.
    return std::u16string(text.begin(), text.end());
}

std::string PrintFormInteger(long value) {
    // A negative number's minus sign takes the place of the leading blank: -7 gives "-7 ".
    if (value < 0) {
        return std::to_string(value) + " ";
    }
    return " " + std::to_string(value) + " ";
}

std::string PrintFormSingle(float value) {
    // Non-finite values and both zeros print as " 0 "; 12.5f prints as " 12.5 ", with at most 7
    // significant digits.
    if (!std::isfinite(value)) {
        value = 0.0f;
    }
    if (value == 0.0f) {
        return " 0 ";
    }
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7);
    const std::string text = UppercaseExponent(std::string(buffer, result.ptr));
    return (value < 0 ? "" : " ") + text + " ";
}

}  // namespace mokulo
