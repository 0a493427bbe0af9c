#pragma once

#include <string>
#include <vector>

// The widest texts each writer of the bar's caption puts there: the clock at
// its longest, the calculator's longest results and the fixed captions. The
// bar sizes its caption font so that every one of them shows whole at the
// bar's first-run width.
namespace mokulo {

std::vector<std::u16string> WidestCaptionTexts();

}  // namespace mokulo
