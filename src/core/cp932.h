#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

// Conversion between the core's UTF-16 text and the bytes of the stamp files,
// which are Shift-JIS as Windows writes it (code page 932). The pair is strict
// both ways and gives the same bytes on every OS:
//  - Decoding never fails. A byte that starts no valid character is kept as the
//    lone surrogate U+DC00 + byte, so a damaged file survives a load and a
//    later save byte for byte; it shows as an unknown character meanwhile.
//    The one change a save makes: a character the code page holds under two
//    codes (NEC's and IBM's rows) is written in the form Windows writes.
//  - Encoding first folds the usual look-alikes to the characters code page 932
//    holds (WAVE DASH to FULLWIDTH TILDE and so on), then refuses any character
//    that does not come back unchanged from a round trip, on its own and in
//    the whole text: no silent "?", no best-fit guesses, and no kept bytes
//    that an edit has put side by side turning into a character.
namespace mokulo {

struct Cp932Unencodable {
    char32_t character = 0;    // the first character the code page cannot hold
    std::size_t position = 0;  // its index in the text, in UTF-16 units
};

using Cp932Encoded = std::variant<std::string, Cp932Unencodable>;

std::u16string DecodeCp932(std::string_view bytes);
Cp932Encoded EncodeCp932(std::u16string_view text);

// The look-alike folding on its own, as encoding applies it.
char16_t FoldForCp932(char16_t c);

// A message for the user that names the character: "「〜」(U+301C) …".
std::u16string UnencodableMessage(const Cp932Unencodable& error);

// The OS realisation: convert one well-formed piece of text. These may only
// fail on input the code page cannot hold; the strict rules above sit on top.
namespace cp932_os {
// Decodes as much as forms valid characters; returns the number of bytes used.
std::size_t DecodePrefix(std::string_view bytes, std::u16string& out);
// Encodes one character (one or two UTF-16 units); false when the OS cannot.
bool EncodeOne(std::u16string_view character, std::string& out);
}  // namespace cp932_os

}  // namespace mokulo
