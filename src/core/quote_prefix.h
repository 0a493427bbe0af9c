#pragma once

#include <string>
#include <string_view>

// Quote-prefix stamps: a stamp whose title ends in "引用符追加" puts the rest of
// its title in front of every line of the clipboard's text, as e-mail replies
// quote, in place of copying its own text.
namespace mokulo {

inline constexpr std::u16string_view kQuotePrefixEnding = u"引用符追加";

// True when the title's last five characters are exactly the ending; an
// ending anywhere else makes an ordinary stamp.
bool IsQuotePrefixTitle(std::u16string_view title);

// The quote mark: the title without the ending. It may be empty. Empty for a
// title that is no quote-prefix title.
std::u16string QuoteMark(std::u16string_view title);

// The clipboard's new text: the mark, then the source with the mark after
// every LF but a last one. Only LF starts a line, so CR LF lines are quoted
// and CR-only lines are not; a text ending in a line break ends so still. An
// empty source gives the mark alone.
std::u16string QuotePrefix(std::u16string_view title, std::u16string_view clipboardText);

}  // namespace mokulo
