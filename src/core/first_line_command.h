#pragma once

#include <optional>
#include <string>
#include <string_view>

// First-line commands: a stamp text that begins with "GO " opens the web
// address after it, one that begins with "RUN " opens the file after it, both
// through the shell's "open" action. The text itself is copied either way.
namespace mokulo {

enum class FirstLineCommandKind { Go, Run };

struct FirstLineCommand {
    FirstLineCommandKind Kind = FirstLineCommandKind::Go;
    // Characters of the command word and its space: 3 for GO, 4 for RUN.
    std::size_t Length = 0;
    // The first line (up to the first CR) without the command; nothing trimmed,
    // so it may be empty or begin with further spaces.
    std::u16string Target;
    // The message box shown, with a beep, when the shell finds no such file.
    std::u16string FailureText;
    std::u16string FailureTitle;
};

// The command at the start of a stamp's text, if any. Only "GO ", "go ",
// "RUN " and "run " with an ordinary space count: "Go " or a full-width space
// make an ordinary text.
std::optional<FirstLineCommand> FindFirstLineCommand(std::u16string_view body);

// The body the editor's 参照 button fills in for a chosen file: "RUN " and
// the file's path, which FindFirstLineCommand gives back whole.
std::u16string RunLineFor(std::u16string_view file);

}  // namespace mokulo
