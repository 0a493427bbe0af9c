#include "core/cp932.h"

#include <cstdio>
#include <optional>

namespace mokulo {

namespace {

constexpr char16_t kEscapeBase = 0xDC00;

bool IsEscapedByte(char16_t c) {
    return c >= 0xDC80 && c <= 0xDCFF;
}
bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c < 0xDC00;
}
bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c < 0xE000;
}

bool IsLeadByte(char byte) {
    const unsigned char b = static_cast<unsigned char>(byte);
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

void KeepByte(char byte, std::u16string& out) {
    out.push_back(static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(byte)));
}

// Two bytes that make one character whose encoding is other bytes.
bool IsOtherFormOfItsCharacter(std::string_view twoBytes) {
    std::u16string character;
    std::string encoded;
    return cp932_os::DecodePrefix(twoBytes, character) == 2 && character.size() == 1 &&
           cp932_os::EncodeOne(character, encoded) && encoded != twoBytes;
}

char32_t CodePointAt(std::u16string_view text, std::size_t i) {
    if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
        return 0x10000 + ((static_cast<char32_t>(text[i]) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
    }
    return text[i];
}

// Each character comes back on its own; the whole must come back too. Kept
// bytes that an edit has put side by side ("\x82" and "\xA0") would read back
// as a character ("あ") the text never held: that is refused rather than
// changing the text behind the user's back.
std::optional<Cp932Unencodable> FirstNotReadBack(std::u16string_view text, std::string_view bytes) {
    const std::u16string back = DecodeCp932(bytes);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i >= back.size() || back[i] != FoldForCp932(text[i])) {
            return Cp932Unencodable{CodePointAt(text, i), i};
        }
    }
    return std::nullopt;
}

}  // namespace

char16_t FoldForCp932(char16_t c) {
    switch (c) {
        case 0x301C:
            return 0xFF5E;  // WAVE DASH -> FULLWIDTH TILDE
        case 0x2016:
            return 0x2225;  // DOUBLE VERTICAL LINE -> PARALLEL TO
        case 0x2212:
            return 0xFF0D;  // MINUS SIGN -> FULLWIDTH HYPHEN-MINUS
        case 0x00A2:
            return 0xFFE0;  // CENT SIGN -> FULLWIDTH CENT SIGN
        case 0x00A3:
            return 0xFFE1;  // POUND SIGN -> FULLWIDTH POUND SIGN
        case 0x00AC:
            return 0xFFE2;  // NOT SIGN -> FULLWIDTH NOT SIGN
        case 0x2014:
            return 0x2015;  // EM DASH -> HORIZONTAL BAR
        // A JIS keyboard's yen key and overline type these on Linux; the code
        // page's own 0x5C and 0x7E read back as the backslash and the tilde.
        case 0x00A5:
            return 0xFFE5;  // YEN SIGN -> FULLWIDTH YEN SIGN
        case 0x203E:
            return 0xFFE3;  // OVERLINE -> FULLWIDTH MACRON
        default:
            return c;
    }
}

std::u16string DecodeCp932(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        i += cp932_os::DecodePrefix(bytes.substr(i), out);
        if (i == bytes.size()) {
            break;
        }
        // Not a character of the code page: keep the byte itself.
        KeepByte(bytes[i++], out);
        // Written back, a kept lead byte would pair with the first byte of the
        // next character if that one changed its bytes, which a character the
        // code page holds twice does when it stands in the form Windows does
        // not write (NEC's selection of IBM kanji, say). Such a character's
        // first byte is kept too, so the bytes come back as they were.
        while (IsLeadByte(bytes[i - 1]) && i + 1 < bytes.size() &&
               IsOtherFormOfItsCharacter(bytes.substr(i, 2))) {
            KeepByte(bytes[i++], out);
        }
    }
    return out;
}

Cp932Encoded EncodeCp932(std::u16string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    std::string one;
    std::u16string back;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        if (IsEscapedByte(c)) {
            out.push_back(static_cast<char>(c - kEscapeBase));
            continue;
        }
        std::size_t length = 1;
        if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            length = 2;
        }
        const char16_t folded = length == 1 ? FoldForCp932(c) : c;
        const std::u16string_view character =
            length == 1 ? std::u16string_view(&folded, 1) : text.substr(i, 2);
        one.clear();
        back.clear();
        bool ok = !IsHighSurrogate(c) && !IsLowSurrogate(c) && cp932_os::EncodeOne(character, one);
        // Only an exact round trip counts: the OS may map a character it lacks
        // to a look-alike (U+00A5 YEN SIGN to the backslash byte, for one).
        ok = ok && cp932_os::DecodePrefix(one, back) == one.size() && back == character;
        if (!ok) {
            // A refusal names the first character that fails, in the text so far too.
            return FirstNotReadBack(text.substr(0, i), out)
                .value_or(Cp932Unencodable{CodePointAt(text, i), i});
        }
        out += one;
        i += length - 1;
    }
    if (auto error = FirstNotReadBack(text, out)) {
        return *error;
    }
    return out;
}

std::u16string UnencodableMessage(const Cp932Unencodable& error) {
    std::u16string shown;
    if (error.character < 0x10000) {
        shown.push_back(static_cast<char16_t>(error.character));
    } else {
        const char32_t v = error.character - 0x10000;
        shown.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
        shown.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
    }
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(error.character));
    const std::string codeText(code);
    return u"「" + shown + u"」(" + std::u16string(codeText.begin(), codeText.end()) +
           u") はシフトJISで保存できない文字です。" + u"\r" +
           u"この文字を別の文字に置き換えてください。";
}

}  // namespace mokulo
