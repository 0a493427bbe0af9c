#pragma once

#include <string>
#include <string_view>

// Conversions between the core's text unit (UTF-16, whose code units are the
// characters Windows and Qt count) and UTF-8, which paths, tests and logs on
// Linux use.
// Invalid input never throws: a broken sequence becomes U+FFFD.
namespace mokulo {

std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);

}  // namespace mokulo
