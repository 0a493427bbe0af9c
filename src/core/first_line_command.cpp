/*
 * Recognises a command word at the start of a stamp's text by trying each entry of a fixed table
 * in turn. It fills a FirstLineCommand with the target and that entry's failure message, and
 * RunLineFor builds a text that reads back as a RUN command.
 */
#include "core/first_line_command.h"

namespace mokulo {
namespace {

struct CommandForm {
    FirstLineCommandKind kind;
    std::u16string_view upper;
    std::u16string_view lower;
    std::u16string_view failureText;
    std::u16string_view failureTitle;
};

// Each upper and lower form has the same length, so the upper form's size serves as the command's
// length for either.
constexpr CommandForm kCommands[] = {
    {FirstLineCommandKind::Go, u"GO ", u"go ",
     u"インターネットに接続する環境を整えてから\rもう一度お試し下さい。",
     u"インターネットにアクセスできません。"},
    {FirstLineCommandKind::Run, u"RUN ", u"run ",
     u"ファイルの存在、拡張子とアプリケーションの\r関連付けを確認してください。",
     u"指定されたファイルを起動できません"},
};

}  // namespace

std::optional<FirstLineCommand> FindFirstLineCommand(std::u16string_view body) {
    for (const auto& form : kCommands) {
        if (!body.starts_with(form.upper) && !body.starts_with(form.lower)) {
            continue;
        }
        // With no CR, find gives npos and the whole body is the first line: "RUN memo.txt\rmore"
        // and "run memo.txt" both give the target "memo.txt" with length 4.
        const std::u16string_view firstLine = body.substr(0, body.find(u'\r'));
        FirstLineCommand command;
        command.Kind = form.kind;
        command.Length = form.upper.size();
        command.Target = std::u16string(firstLine.substr(form.upper.size()));
        command.FailureText = std::u16string(form.failureText);
        command.FailureTitle = std::u16string(form.failureTitle);
        return command;
    }
    return std::nullopt;
}

std::u16string RunLineFor(std::u16string_view file) {
    return u"RUN " + std::u16string(file);
}

}  // namespace mokulo
