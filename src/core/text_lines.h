#pragma once

#include <string_view>
#include <vector>

// Lines of the program's own text files, as every reader of them takes them.
namespace mokulo {

// A line ends at CR; a CR LF pair is one line end; an LF alone stays in its
// line. A last line without an end still counts; nothing follows a final end.
std::vector<std::string_view> SplitCrLines(std::string_view bytes);

}  // namespace mokulo
