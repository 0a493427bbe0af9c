#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// What every fuzz target shares: how a broken property is reported, and how
// the fuzzer's bytes become the core's UTF-16 text.
namespace mokulo::fuzz {

[[noreturn]] inline void Fail(const char* property, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, property);
    std::abort();  // libFuzzer keeps the input that got here as a crash file
}

inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The bytes read as UTF-8, so that seeds are readable text files. Any other
// byte stands for the lone surrogate U+DC00 + byte, and the three-byte forms
// of surrogates are let through, so every UTF-16 unit can be reached.
inline std::u16string TextOf(std::string_view bytes) {
    std::u16string text;
    std::size_t i = 0;
    auto continuation = [&](std::size_t at) {
        return at < bytes.size() && (static_cast<unsigned char>(bytes[at]) & 0xC0) == 0x80;
    };
    while (i < bytes.size()) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 0;
        char32_t code = 0;
        if (b < 0x80) {
            length = 1;
            code = b;
        } else if (b >= 0xC2 && b < 0xE0 && continuation(i + 1)) {
            length = 2;
            code = ((b & 0x1Fu) << 6) | (bytes[i + 1] & 0x3F);
        } else if (b >= 0xE0 && b < 0xF0 && continuation(i + 1) && continuation(i + 2)) {
            length = 3;
            code = ((b & 0x0Fu) << 12) | ((bytes[i + 1] & 0x3Fu) << 6) | (bytes[i + 2] & 0x3F);
        } else if (b >= 0xF0 && b < 0xF5 && continuation(i + 1) && continuation(i + 2) &&
                   continuation(i + 3)) {
            length = 4;
            code = ((b & 0x07u) << 18) | ((bytes[i + 1] & 0x3Fu) << 12) |
                   ((bytes[i + 2] & 0x3Fu) << 6) | (bytes[i + 3] & 0x3F);
        }
        if (length == 0 || (length == 3 && code < 0x800) || (length == 4 && code < 0x10000) ||
            code > 0x10FFFF) {
            text.push_back(static_cast<char16_t>(0xDC00 + b));
            ++i;
            continue;
        }
        if (code >= 0x10000) {
            text.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
            text.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        } else {
            text.push_back(static_cast<char16_t>(code));
        }
        i += length;
    }
    return text;
}

}  // namespace mokulo::fuzz

#define FUZZ_REQUIRE(condition) \
    ((condition) ? void() : ::mokulo::fuzz::Fail(#condition, __FILE__, __LINE__))
