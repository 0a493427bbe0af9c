/*
 * Builds quote-prefix text. The mark is the title without its fixed ending, and QuotePrefix copies
 * the clipboard text one character at a time, adding the mark after each LF that is not the last
 * character.
 */
#include "core/quote_prefix.h"

namespace mokulo {

bool IsQuotePrefixTitle(std::u16string_view title) {
    return title.ends_with(kQuotePrefixEnding);
}

std::u16string QuoteMark(std::u16string_view title) {
    if (!IsQuotePrefixTitle(title)) {
        return {};
    }
    title.remove_suffix(kQuotePrefixEnding.size());
    return std::u16string(title);
}

std::u16string QuotePrefix(std::u16string_view title, std::u16string_view clipboardText) {
    const std::u16string mark = QuoteMark(title);
    std::u16string result = mark;
    for (std::size_t i = 0; i < clipboardText.size(); ++i) {
        result += clipboardText[i];
        // With the mark "> ", the text "a\nb\n" becomes "> a\n> b\n".
        if (clipboardText[i] == u'\n' && i + 1 < clipboardText.size()) {
            result += mark;
        }
    }
    return result;
}

}  // namespace mokulo
