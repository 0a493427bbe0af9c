#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <chrono>
#include <set>
#include <vector>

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
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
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
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
    EXPECT_NE(ToUtf8(FileErrorMessage(*error)).find("stamp.dat"), std::string::npos);
}

// Two users' bars on one shared folder save at the same moment: each save
// has a temporary of its own, and neither takes or removes the other's. Only
// a temporary that a killed save left long ago is swept up.
TEST(ReplaceFileAtomically, TemporariesAreNewForEverySaveAndOnlyStaleOnesAreSwept) {
    test::TempFolder folder;
    const fs::path file = folder.path() / "stamp.ini";
    const fs::path othersSave = folder.path() / "stamp.ini.0123abcd.tmp";
    const fs::path killedSave = folder.path() / "stamp.ini.89abcdef.tmp";
    const fs::path notOurs = folder.path() / "stamp.ini.tmp";
    for (const fs::path& p : {othersSave, killedSave, notOurs}) {
        test::WriteBytes(p, "x");
    }
    fs::last_write_time(killedSave, fs::file_time_type::clock::now() - std::chrono::hours(1));
    fs::last_write_time(notOurs, fs::file_time_type::clock::now() - std::chrono::hours(1));

    std::set<fs::path> temporaries;
    for (int i = 0; i < 20; ++i) {
        ASSERT_FALSE(
            ReplaceFileAtomically(file, "new\r\n", [&](const fs::path& from, const fs::path& to) {
                temporaries.insert(from);
                return ReplaceDurably(from, to);
            }));
    }
    EXPECT_EQ(temporaries.size(), 20u);
    EXPECT_EQ(temporaries.count(othersSave), 0u);
    EXPECT_EQ(test::ReadBytes(file), "new\r\n");
    EXPECT_EQ(test::ReadBytes(othersSave), "x");
    EXPECT_FALSE(fs::exists(killedSave));
    EXPECT_TRUE(fs::exists(notOurs));
    std::set<fs::path> left;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        left.insert(entry.path());
    }
    EXPECT_EQ(left, (std::set<fs::path>{file, othersSave, notOurs}));
}

#ifndef _WIN32
// In a shared (world-writable) data folder, another user replaces a body by a
// link to a file of theirs choosing: it is neither shown nor written through,
// and the message names the file. A link of the folder's owner, or of the
// user running the program, is followed as before.
TEST(ReplaceFileAtomically, AnotherUsersLinkIsNeitherReadNorWrittenThrough) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "making a link of another user takes root";
    }
    test::TempFolder folder;
    const fs::path secret = folder.path() / "elsewhere" / "secret.conf";
    test::WriteBytes(secret, "root only\n");
    const fs::path shared = folder.path() / "shared";
    fs::create_directories(shared / "data");
    fs::permissions(shared / "data", fs::perms::all | fs::perms::sticky_bit);
    const fs::path body = shared / "data" / "stp00002.txt";
    fs::create_symlink(secret, body);
    ASSERT_EQ(::lchown(body.c_str(), 65534, 65534), 0);

    const FileRead read = ReadWholeFile(body);
    ASSERT_TRUE(std::holds_alternative<FileError>(read));
    const std::string message = ToUtf8(FileErrorMessage(std::get<FileError>(read)));
    EXPECT_NE(message.find(ToUtf8(PathText(body))), std::string::npos) << message;
    EXPECT_NE(message.find("別のユーザー"), std::string::npos) << message;
    EXPECT_TRUE(ReplaceFileAtomically(body, "overwritten\r\n"));
    EXPECT_EQ(test::ReadBytes(secret), "root only\n");
    EXPECT_TRUE(fs::is_symlink(body));

    // The same link made by the folder's owner is followed.
    ASSERT_EQ(::lchown((shared / "data").c_str(), 65534, 65534), 0);
    EXPECT_TRUE(std::holds_alternative<std::string>(ReadWholeFile(body)));
}
#endif

#ifndef _WIN32
// stamp.dat replaced by a named pipe: the read is refused at once instead of
// waiting for a writer that never comes.
TEST(ReadWholeFile, APipeInTheFilesPlaceIsRefusedWithoutWaiting) {
    test::TempFolder folder;
    const fs::path pipe = folder.path() / "stamp.dat";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const FileRead read = ReadWholeFile(pipe);
    ASSERT_TRUE(std::holds_alternative<FileError>(read));
    EXPECT_EQ(std::get<FileError>(read).operation, FileError::Operation::Read);
}
#endif

TEST(ReadWholeFile, ALargerFileThanAskedIsRefusedUnread) {
    test::TempFolder folder;
    const fs::path file = folder.path() / "stamp.dat";
    test::WriteBytes(file, std::string(101, 'x'));
    const FileRead read = ReadWholeFile(file, 100);
    ASSERT_TRUE(std::holds_alternative<FileError>(read));
    EXPECT_EQ(std::get<FileError>(read).code, std::errc::file_too_large);
    EXPECT_EQ(std::get<std::string>(ReadWholeFile(file, 101)).size(), 101u);
}

// A file is read a block of 8192 bytes at a time, directly or (through a
// link) the first block apart from the rest: around the seams no byte is
// lost or doubled, and the limit holds one byte either side.
TEST(ReadWholeFile, FilesAroundTheBlockSizeReadWholeAndTheLimitHolds) {
    test::TempFolder folder;
    const fs::path file = folder.path() / "stamp.dat";
    std::vector<fs::path> ways = {file};
    std::error_code noLinks;  // Windows makes links for administrators only
    fs::create_symlink("stamp.dat", folder.path() / "link.dat", noLinks);
    if (!noLinks) {
        ways.push_back(folder.path() / "link.dat");
    }
    for (const std::size_t size : {8191u, 8192u, 8193u, 16384u, 16385u}) {
        SCOPED_TRACE(size);
        std::string bytes;
        for (std::size_t i = 0; i < size; ++i) {
            bytes += static_cast<char>('a' + i % 23);
        }
        test::WriteBytes(file, bytes);
        for (const fs::path& way : ways) {
            SCOPED_TRACE(way);
            const FileRead read = ReadWholeFile(way, size);
            ASSERT_TRUE(std::holds_alternative<std::string>(read));
            EXPECT_TRUE(std::get<std::string>(read) == bytes);
            const FileRead over = ReadWholeFile(way, size - 1);
            ASSERT_TRUE(std::holds_alternative<FileError>(over));
            EXPECT_EQ(std::get<FileError>(over).code, std::errc::file_too_large);
        }
    }
}

TEST(ReplaceFileAtomically, MissingFolderIsReported) {
    test::TempFolder folder;
    EXPECT_TRUE(ReplaceFileAtomically(folder.path() / "gone" / "stamp.dat", "x"));
}

}  // namespace
}  // namespace mokulo
