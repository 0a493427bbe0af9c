/*
 * Splits bytes into lines at CR, swallowing an LF that directly follows one.
 */
#include "core/text_lines.h"

namespace mokulo {

std::vector<std::string_view> SplitCrLines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t cr = bytes.find('\r', i);
        if (cr == std::string_view::npos) {
            lines.push_back(bytes.substr(i));
            break;
        }
        lines.push_back(bytes.substr(i, cr - i));
        i = cr + 1;
        // "a\r\nb\rc\n" gives "a", "b" and "c\n": only an LF right after a CR is skipped.
        if (i < bytes.size() && bytes[i] == '\n') {
            ++i;
        }
    }
    return lines;
}

}  // namespace mokulo
