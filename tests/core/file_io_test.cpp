#include <gtest/gtest.h>

#include "core/file_io.h"
#include "core/utf.h"
#include "test_support.h"

namespace mokulo {
namespace {

namespace fs = std::filesystem;

// The program's folder comes with "/" from the window layer on every system.
TEST(PathText, ShowsOneKindOfSeparatorTheSystemsOwn) {
#ifdef _WIN32
    EXPECT_EQ(PathText(fs::path(u8"C:/アプリ/bar") / "stamp.txt"), u"C:\\アプリ\\bar\\stamp.txt");
#else
    EXPECT_EQ(PathText(fs::path(u8"/アプリ/bar") / "stamp.txt"), u"/アプリ/bar/stamp.txt");
#endif
}

TEST(ReplaceFileAtomically, WritesTheBytesExactly) {
    test::TempFolder folder;
    const fs::path file = folder.path() / "stamp.dat";
    test::WriteBytes(file, "old contents that are longer");
    ASSERT_FALSE(ReplaceFileAtomically(file, std::string("a\r\nb\0c", 6)));
    EXPECT_EQ(test::ReadBytes(file), std::string("a\r\nb\0c", 6));
    EXPECT_FALSE(fs::exists(folder.path() / "stamp.dat.tmp"));
}

TEST(ReplaceFileAtomically, FailingRenameLeavesTheOldFileWholeAndIsReported) {
    test::TempFolder folder;
    const fs::path file = folder.path() / "stamp.dat";
    test::WriteBytes(file, "old\r\n");
    const auto error = ReplaceFileAtomically(file, "new\r\n", [](const fs::path&, const fs::path&) {
        return std::make_error_code(std::errc::read_only_file_system);
    });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, std::make_error_code(std::errc::read_only_file_system));
    EXPECT_EQ(test::ReadBytes(file), "old\r\n");
    EXPECT_FALSE(fs::exists(folder.path() / "stamp.dat.tmp"));
    EXPECT_NE(ToUtf8(FileErrorMessage(*error)).find("stamp.dat"), std::string::npos);
}

TEST(ReplaceFileAtomically, UnwritableTemporaryLeavesTheOldFileWhole) {
    test::TempFolder folder;
    const fs::path file = folder.path() / "stamp.dat";
    test::WriteBytes(file, "old\r\n");
    // The temporary's name taken by a folder: the write fails before the
    // target is touched, also for root, whom folder permissions do not stop.
    fs::create_directory(folder.path() / "stamp.dat.tmp");
    EXPECT_TRUE(ReplaceFileAtomically(file, "new\r\n"));
    EXPECT_EQ(test::ReadBytes(file), "old\r\n");
    EXPECT_TRUE(fs::is_directory(folder.path() / "stamp.dat.tmp"));
}

TEST(ReplaceFileAtomically, MissingFolderIsReported) {
    test::TempFolder folder;
    EXPECT_TRUE(ReplaceFileAtomically(folder.path() / "gone" / "stamp.dat", "x"));
}

}  // namespace
}  // namespace mokulo
