/*
 * Checks that WidestCaptionTexts holds the clock caption for a year's last second with two weekday
 * marks, the calculator's three longest results each with a trailing asterisk, the version
 * caption, and both spacings of the return notice.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/caption_samples.h"
#include "core/number_text.h"
#include "mokulo_version.h"

namespace mokulo {
namespace {

TEST(WidestCaptionTexts, HoldTheLongestClockResultsAndFixedCaptions) {
    const std::vector<std::u16string> texts = WidestCaptionTexts();
    for (std::u16string_view expected :
         {u" 100%  23:59:59  2026/12/31(水)", u" 100%  23:59:59  2026/12/31(日)",
          u"-1.23456789012346E+15*", u"-0.00123456789012346*", u"-888888888888888*",
          u"Mokulo Ver." MOKULO_VERSION, u"●時計に戻ります●", u"● 時計に戻ります ●"}) {
        // This checks membership only, so the list may hold other texts in any order.
        EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end());
    }
    // The calculator's longest results are the number writer's own texts.
    EXPECT_EQ(WriteNumber(-1.23456789012346e+15), u"-1.23456789012346E+15");
    EXPECT_EQ(WriteNumber(-0.00123456789012346), u"-0.00123456789012346");
    EXPECT_EQ(WriteNumber(-888888888888888.0), u"-888888888888888");
}

}  // namespace
}  // namespace mokulo
