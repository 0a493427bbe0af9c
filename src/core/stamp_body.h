#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

#include "core/cp932.h"

// The bytes of one body file: the stamp's text in Shift-JIS followed by one
// CR LF. Reading and writing the file itself is the stamp store's job.
namespace mokulo {

inline constexpr std::size_t BodySizeLimit = 32000;

struct BodyTooLarge {};
using BodyText = std::variant<std::u16string, BodyTooLarge>;

// The text of a body file's bytes, without the final CR LF, or BodyTooLarge
// for more than BodySizeLimit bytes. Fewer than two bytes read as empty text.
BodyText BodyTextFromBytes(std::string_view bytes);

// The bytes a body file holds for the text, or the character the code page
// cannot hold.
Cp932Encoded BodyFileBytes(std::u16string_view text);

}  // namespace mokulo
