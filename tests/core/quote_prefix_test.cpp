/*
 * Checks which stamp titles mark a quote-prefix stamp and what QuotePrefix does with them. A title
 * counts only when it ends exactly in 引用符追加. QuoteMark is whatever comes before that ending.
 * QuotePrefix puts that mark at the start of the text and after each LF that has text or another
 * break after it.
 */
#include <gtest/gtest.h>

#include "core/quote_prefix.h"
#include "core/utf.h"

namespace mokulo {
namespace {

TEST(IsQuotePrefixTitle, OnlyTheExactEndingCounts) {
    EXPECT_TRUE(IsQuotePrefixTitle(u">>引用符追加"));
    EXPECT_TRUE(IsQuotePrefixTitle(u"引用符追加"));
    EXPECT_FALSE(IsQuotePrefixTitle(u"引用符追加 "));
    EXPECT_FALSE(IsQuotePrefixTitle(u">>引用符追加です"));  // in the middle
    EXPECT_FALSE(IsQuotePrefixTitle(u"用符追加"));
    EXPECT_FALSE(IsQuotePrefixTitle(u""));
    EXPECT_EQ(QuoteMark(u">>引用符追加"), u">>");
    // Only the final 引用符追加 counts as the ending, so an earlier copy of it becomes the mark itself.
    EXPECT_EQ(QuoteMark(u"引用符追加引用符追加"), u"引用符追加");
    // A title that is only the ending gives an empty mark, and QuotePrefix then leaves the text as
    // it is.
    EXPECT_EQ(QuoteMark(u"引用符追加"), u"");
    EXPECT_EQ(QuoteMark(u">>引用符追加です"), u"");
}

// One row of the table: the stamp title that gives the mark, the text to quote, and the expected
// output.
struct QuoteCase {
    const char16_t* title;
    const char16_t* source;
    const char16_t* result;
};

TEST(QuotePrefix, MarksEveryLineThatAnLfStarts) {
    const QuoteCase cases[] = {
        {u">>引用符追加", u"a\r\nb\r\nc", u">>a\r\n>>b\r\n>>c"},
        {u">>引用符追加", u"a\r\nb\r\n", u">>a\r\n>>b\r\n"},    // final break keeps no mark
        {u">>引用符追加", u"a\r\n\r\nb", u">>a\r\n>>\r\n>>b"},  // empty line gets it too
        {u">>引用符追加", u"", u">>"},
        {u">>引用符追加", u"a\rb\rc", u">>a\rb\rc"},  // CR alone starts no line
        {u">>引用符追加", u"a\nb", u">>a\n>>b"},
        {u">>引用符追加", u"\n", u">>\n"},
        {u"引用符追加", u"a\r\nb\r\n", u"a\r\nb\r\n"},  // empty mark: unchanged
        {u"| 引用符追加", u"日本\r\n語", u"| 日本\r\n| 語"},
    };
    for (const auto& c : cases) {
        // The source is printed as UTF-8 on failure, so a failing row can be told apart from the
        // others.
        EXPECT_EQ(QuotePrefix(c.title, c.source), c.result) << ToUtf8(c.source);
    }
}

// Quoting quoted text puts a second mark in front of the first on every marked line, empty ones
// included, while the final break still gets none.
TEST(QuotePrefix, TwiceDoublesTheMark) {
    const std::u16string once = QuotePrefix(u">>引用符追加", u"a\r\n\r\nb\r\n");
    EXPECT_EQ(QuotePrefix(u">>引用符追加", once), u">>>>a\r\n>>>>\r\n>>>>b\r\n");
}

}  // namespace
}  // namespace mokulo
