#include <gtest/gtest.h>

#include <string>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

#include "core/error_text.h"
#include "core/file_io.h"
#include "core/utf.h"

namespace mokulo {
namespace {

FileError SaveRefused(std::error_code code) {
    return FileError{std::filesystem::path("stamp.dat"), code, std::nullopt, {}};
}

#ifndef _WIN32

// The tests run in the C locale, where the texts are the C library's English.
TEST(ErrorText, IsTheSystemsTextForTheError) {
    EXPECT_EQ(ToUtf8(ErrorText(std::make_error_code(std::errc::permission_denied))),
              "Permission denied");
    EXPECT_EQ(ToUtf8(ErrorText(std::make_error_code(std::errc::no_space_on_device))),
              "No space left on device");
    EXPECT_EQ(ToUtf8(FileErrorMessage(
                  SaveRefused(std::make_error_code(std::errc::read_only_file_system)))),
              "ファイル「stamp.dat」を保存できませんでした。\rRead-only file system");
}

#else

const std::error_code kAccessDenied{ERROR_ACCESS_DENIED, std::system_category()};

// A C library code reads as the Windows error of the same meaning, so that it
// too comes in the user's language; the text ends where the sentence ends.
TEST(ErrorText, IsTheSystemsTextForTheError) {
    const std::u16string denied = ErrorText(kAccessDenied);
    ASSERT_FALSE(denied.empty());
    EXPECT_NE(denied.back(), u'\n');
    EXPECT_EQ(ErrorText(std::make_error_code(std::errc::permission_denied)), denied);
    // No Windows error means "a folder": the C library's text, whole.
    EXPECT_EQ(ToUtf8(ErrorText(std::make_error_code(std::errc::is_a_directory))), "Is a directory");
}

// The Windows check runs this once more under a Japanese locale. The
// library's own message() comes in code page 932 there, which read as UTF-8
// shows only replacement characters.
TEST(ErrorText, JapaneseWindowsSaysItInJapanese) {
    if (PRIMARYLANGID(::GetUserDefaultUILanguage()) != LANG_JAPANESE) {
        GTEST_SKIP() << "not a Japanese Windows";
    }
    const std::string denied = "アクセス";
    EXPECT_NE(ToUtf8(ErrorText(kAccessDenied)).find(denied), std::string::npos);
    EXPECT_NE(ToUtf8(ErrorText(std::make_error_code(std::errc::permission_denied))).find(denied),
              std::string::npos);
    const std::string message = ToUtf8(FileErrorMessage(SaveRefused(kAccessDenied)));
    EXPECT_NE(message.find(denied), std::string::npos) << message;
    EXPECT_EQ(message.find("\xEF\xBF\xBD"), std::string::npos) << message;  // U+FFFD
}

#endif

}  // namespace
}  // namespace mokulo
