/*
 * Tests FindFirstLineCommand, which recognises a GO or RUN command at the very start of a text
 * body. It reports the command's kind, the length of its keyword with the following space, the
 * target after it, and the failure title and text for that command; RunLineFor builds a body that
 * parses back to a given file.
 */
#include <gtest/gtest.h>

#include "core/first_line_command.h"
#include "core/utf.h"

namespace mokulo {
namespace {

// Length counts the keyword plus its single space: 3 for "GO ", 4 for "RUN ".
struct CommandCase {
    const char16_t* body;
    FirstLineCommandKind kind;
    std::size_t length;
    const char16_t* target;
};

// The target is everything after that one space up to the first CR. Further spaces on either side
// are kept, a line feed stays inside it, and a body with nothing after the space yields an empty
// target.
TEST(FindFirstLineCommand, CutsTheTargetFromTheFirstLine) {
    const CommandCase cases[] = {
        {u"GO http://example.com/", FirstLineCommandKind::Go, 3, u"http://example.com/"},
        {u"go http://example.com/", FirstLineCommandKind::Go, 3, u"http://example.com/"},
        {u"GO ", FirstLineCommandKind::Go, 3, u""},
        {u"GO \r\nhttp://example.com/", FirstLineCommandKind::Go, 3, u""},
        {u"GO http://a/\r\nGO http://b/\r\nnote", FirstLineCommandKind::Go, 3, u"http://a/"},
        {u"GO  http://a/ ", FirstLineCommandKind::Go, 3, u" http://a/ "},
        {u"RUN C:\\Program Files\\a b.exe", FirstLineCommandKind::Run, 4,
         u"C:\\Program Files\\a b.exe"},
        {u"run   notes.txt \r\n", FirstLineCommandKind::Run, 4, u"  notes.txt "},
        {u"RUN \r", FirstLineCommandKind::Run, 4, u""},
        // Only CR ends the first line.
        {u"GO http://a/\nmore", FirstLineCommandKind::Go, 3, u"http://a/\nmore"},
    };
    for (const auto& c : cases) {
        const auto command = FindFirstLineCommand(c.body);
        ASSERT_TRUE(command) << ToUtf8(c.body);
        EXPECT_EQ(command->Kind, c.kind) << ToUtf8(c.body);
        EXPECT_EQ(command->Length, c.length) << ToUtf8(c.body);
        EXPECT_EQ(command->Target, c.target) << ToUtf8(c.body);
    }
}

// Only all-capital or all-lowercase keywords count, and only at position zero followed by a plain
// space. A tab, a full-width space or full-width letters, a leading blank, a missing space, a
// longer word like GOTO, or a command on a later line all give nothing.
TEST(FindFirstLineCommand, OnlyExactFormsAtTheStartCount) {
    const char16_t* cases[] = {
        u"",
        u"GO",
        u"Go http://a/",
        u"gO http://a/",
        u"GO　http://a/",  // full-width space
        u"GO\thttp://a/",
        u" GO http://a/",
        u"GOhttp://a/",
        u"Run notes.txt",
        u"RUN",
        u"RUNnotes.txt",
        u"ＧＯ http://a/",
        u"text\r\nGO http://a/",
        u"GOTO x",
    };
    for (const char16_t* body : cases) {
        EXPECT_FALSE(FindFirstLineCommand(body)) << ToUtf8(body);
    }
}

// The failure texts also break their lines with a lone CR.
TEST(FindFirstLineCommand, CarriesTheCommandsFailureMessage) {
    const auto go = FindFirstLineCommand(u"GO x");
    ASSERT_TRUE(go);
    EXPECT_EQ(go->FailureText, u"インターネットに接続する環境を整えてから\rもう一度お試し下さい。");
    EXPECT_EQ(go->FailureTitle, u"インターネットにアクセスできません。");

    const auto run = FindFirstLineCommand(u"run x");
    ASSERT_TRUE(run);
    EXPECT_EQ(run->FailureText,
              u"ファイルの存在、拡張子とアプリケーションの\r関連付けを確認してください。");
    EXPECT_EQ(run->FailureTitle, u"指定されたファイルを起動できません");
}

// The round trip must return each file unchanged, including inner spaces and the blanks at both
// ends of "  spaced  ".
TEST(RunLineFor, GivesTheChosenFileBackWhole) {
    for (std::u16string_view file :
         {u"/opt/My Tools/run me.sh", u"C:\\Program Files\\a b.exe", u"  spaced  "}) {
        const auto command = FindFirstLineCommand(RunLineFor(file));
        ASSERT_TRUE(command);
        EXPECT_EQ(command->Target, file);
    }
}

}  // namespace
}  // namespace mokulo
