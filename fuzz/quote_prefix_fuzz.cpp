// A quote-prefix stamp applied to any clipboard text: the mark goes in front
// of each line, exactly once, and the text itself stays as it was.
#include <vector>

#include "core/quote_prefix.h"
#include "fuzz_support.h"

using namespace mokulo;

namespace {

// The text's lines, each with the LF that ends it; a last line after a final
// LF is no line, and an empty text is one empty line.
std::vector<std::u16string_view> Lines(std::u16string_view text) {
    std::vector<std::u16string_view> lines;
    std::size_t start = 0;
    do {
        const std::size_t lf = text.find(u'\n', start);
        const std::size_t end = lf == std::u16string_view::npos ? text.size() : lf + 1;
        lines.push_back(text.substr(start, end - start));
        start = end;
    } while (start < text.size());
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The title, a NUL byte, then the clipboard's text.
    const std::string_view bytes = fuzz::Bytes(data, size);
    const std::size_t nul = bytes.find('\0');
    const std::u16string title = fuzz::TextOf(bytes.substr(0, nul));
    const std::u16string clipboard =
        nul == std::string_view::npos ? std::u16string() : fuzz::TextOf(bytes.substr(nul + 1));

    const bool quoting = title.size() >= kQuotePrefixEnding.size() &&
                         title.compare(title.size() - kQuotePrefixEnding.size(),
                                       kQuotePrefixEnding.size(), kQuotePrefixEnding) == 0;
    FUZZ_REQUIRE(IsQuotePrefixTitle(title) == quoting);
    const std::u16string mark = QuoteMark(title);
    FUZZ_REQUIRE(quoting ? mark + std::u16string(kQuotePrefixEnding) == title : mark.empty());

    std::u16string expected;
    for (std::u16string_view line : Lines(clipboard)) {
        expected += mark;
        expected += line;
    }
    FUZZ_REQUIRE(QuotePrefix(title, clipboard) == expected);
    return 0;
}
