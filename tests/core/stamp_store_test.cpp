/*
 * Tests the stamp store: the stamp.dat index, the numbered body files under data, and the
 * first-run defaults. Each test writes raw bytes into a fresh temporary folder and calls the
 * store's load, parse, save, read, write or delete functions. It then compares the bytes on disk
 * and the resulting StampTable. Titles and bodies are stored as CP932 (Shift-JIS) bytes with CR LF
 * line ends, so expected bytes are built with Sjis rather than written as UTF-8 literals. Some
 * tests run only on POSIX or only on Windows, and one skips where symbolic links cannot be made.
 */
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <set>

#include "core/stamp_index.h"
#include "core/stamp_store.h"
#include "core/utf.h"
#include "test_support.h"

namespace mokulo {
namespace {

namespace fs = std::filesystem;

// Encodes UTF-16 text to CP932 bytes. std::get throws if EncodeCp932 returns its other
// alternative, so only text the code page can hold may be passed here.
std::string Sjis(std::u16string_view text) {
    return std::get<std::string>(EncodeCp932(text));
}

class StampStore : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture for every test, so each test starts with its own empty
    // folder.
    test::TempFolder folder;
    const fs::path& app() const { return folder.path(); }
    void WriteIndex(const std::string& bytes) { test::WriteBytes(app() / "stamp.dat", bytes); }
    // Records a failure if LoadStampIndex reports an error, but still returns the table so the
    // later checks in the test run and report too.
    StampTable Load() {
        StampTable table;
        EXPECT_FALSE(LoadStampIndex(app(), table));
        return table;
    }
    // After recording a failure, a non-text result such as BodyTooLarge comes back as an empty
    // string, so a bad read fails the test instead of throwing from std::get.
    std::u16string Body(int number) {
        StoredBody body = ReadBodyText(app(), number);
        EXPECT_TRUE(std::holds_alternative<std::u16string>(body));
        return std::holds_alternative<std::u16string>(body) ? std::get<std::u16string>(body) : u"";
    }
};

TEST_F(StampStore, BodyFileNamePadsToFiveDigits) {
    // Paths are relative to the program folder, with the number zero-padded to five digits: 1
    // gives stp00001, and 32767 fills all five.
    EXPECT_EQ(BodyFileName(1).generic_string(), "data/stp00001.txt");
    EXPECT_EQ(BodyFileName(12).generic_string(), "data/stp00012.txt");
    EXPECT_EQ(BodyFileName(32767).generic_string(), "data/stp32767.txt");
}

TEST_F(StampStore, FirstRunWritesTheDefaultFilesByteForByte) {
    // An installed copy's usage text lies elsewhere, under a folder name the
    // code page has to carry.
    const fs::path usage(u8"/opt/道具/share/doc/mokulo/stamp.txt");
    // The usage file is passed in as a separate path, so body 1 must name it wherever it lies.
    ASSERT_FALSE(CreateDefaultStamps(app(), usage).error);
    EXPECT_EQ(test::ReadBytes(app() / "stamp.dat"),
              test::ReadBytes(MOKULO_FIXTURE_DIR "/default_stamp.dat"));
    EXPECT_EQ(test::ReadBytes(app() / "data/stp00004.txt"),
              test::ReadBytes(MOKULO_FIXTURE_DIR "/default_stp00004.txt"));
    EXPECT_EQ(test::ReadBytes(app() / "data/stp00001.txt"),
              "RUN " + Sjis(PathText(usage)) + "\r\n");
    // Guards against a path conversion that drops or replaces the non-ASCII folder name before
    // encoding.
    EXPECT_NE(Sjis(PathText(usage)).find(Sjis(u"道具")), std::string::npos);
    EXPECT_EQ(test::ReadBytes(app() / "data/stp00002.txt"), "GO http://www.vorkel.example/\r\n");
    EXPECT_EQ(test::ReadBytes(app() / "data/stp00003.txt"), "mokulo@vorkel.example\r\n");
    EXPECT_FALSE(fs::exists(app() / "stamp.txt"));

    // Slot is 1-based: Slot(2) is the second entry of Slots.
    const StampTable table = Load();
    ASSERT_EQ(table.StampCount(), 4);
    EXPECT_EQ(ToUtf8(table.Slot(2).Title), "Vorkelホームページへ");
    EXPECT_EQ(table.Slot(4).FileNumber, 4);
    // HighestFileNumber is the largest FileNumber in the table, here 4.
    EXPECT_EQ(table.HighestFileNumber, 4);
}

// A program folder with a Japanese name: every file lands in it under its own
// name, and the usage stamp names it in Shift-JIS. Paths that went through a
// narrow string on Windows would be cut to the ANSI code page and miss it.
TEST_F(StampStore, AJapaneseProgramFolderHoldsEveryFile) {
    // The name includes the ideographic space U+3000 as well as kana and kanji.
    const fs::path japanese = app() / fs::path(u8"スタンプ帳　日本語");
    fs::create_directory(japanese);
    ASSERT_FALSE(CreateDefaultStamps(japanese, japanese / "stamp.txt").error);
    ASSERT_FALSE(WriteBodyText(japanese, 5, u"本文"));
    StampTable table;
    ASSERT_FALSE(LoadStampIndex(japanese, table));
    ASSERT_EQ(table.StampCount(), 4);
    ASSERT_FALSE(SaveStampIndex(japanese, table));

    // As UTF-8 in plain strings, which GoogleTest prints on a failure.
    std::set<std::string> names;
    // Lists every path under the temporary folder. A file written under a mangled name anywhere in
    // it would appear as an extra entry and fail the comparison.
    for (const auto& item : fs::recursive_directory_iterator(app())) {
        // generic_u8string uses forward slashes on every platform, matching the expected list.
        const std::u8string name = fs::relative(item.path(), app()).generic_u8string();
        names.emplace(name.begin(), name.end());
    }
    const std::set<std::string> expected = {
        "スタンプ帳　日本語",
        "スタンプ帳　日本語/data",
        "スタンプ帳　日本語/data/stp00001.txt",
        "スタンプ帳　日本語/data/stp00002.txt",
        "スタンプ帳　日本語/data/stp00003.txt",
        "スタンプ帳　日本語/data/stp00004.txt",
        "スタンプ帳　日本語/data/stp00005.txt",
        "スタンプ帳　日本語/stamp.dat",
    };
    // The exact set also shows that no temporary file is left behind by the saves.
    EXPECT_EQ(names, expected);

    const std::u16string usage = PathText(japanese / "stamp.txt");
    EXPECT_NE(usage.find(u"スタンプ帳　日本語"), std::u16string::npos);
    EXPECT_EQ(test::ReadBytes(japanese / "data/stp00001.txt"), "RUN " + Sjis(usage) + "\r\n");
    EXPECT_EQ(std::get<std::u16string>(ReadBodyText(japanese, 5)), u"本文");
}

// A data folder whose stamp.dat was lost (or never synced): every body in it
// is someone's text. The defaults go where no file is, and each found body is
// listed again after them, titled by its first line.
TEST_F(StampStore, FirstRunKeepsEveryBodyAlreadyInTheDataFolder) {
    // The fourth body has an empty first line, and the fifth has no final CR LF, to test how
    // titles are derived.
    const std::string found[] = {Sjis(u"会議の議事録\r\n二行目\r\n"), Sjis(u"住所：東京都\r\n"),
                                 "plain\r\n", "\r\nfirst line empty\r\n",
                                 Sjis(u"署名")};  // the last without its CR LF
    for (int i = 0; i < 5; ++i) {
        test::WriteBytes(app() / BodyFileName(i + 1), found[i]);
    }
    // notes.txt is not in the stpNNNNN.txt form, so it is not counted among the kept bodies and
    // gets no stamp.
    test::WriteBytes(app() / "data" / "notes.txt", "not a body\r\n");
    const FirstRun run = CreateDefaultStamps(app(), app() / "stamp.txt");
    ASSERT_FALSE(run.error);
    EXPECT_EQ(run.keptBodies, 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(test::ReadBytes(app() / BodyFileName(i + 1)), found[i]) << i + 1;
    }
    // Numbers 1 to 5 are taken, so the four defaults are written as 6 to 9 and the homepage stamp
    // lands in stp00007.
    EXPECT_EQ(test::ReadBytes(app() / "data/stp00007.txt"), "GO http://www.vorkel.example/\r\n");

    // The defaults come first in their usual order, then each found body in number order. Body 4
    // has an empty first line, so it is titled by its file name.
    const StampTable table = Load();
    const std::vector<std::pair<std::string, int>> expected = {
        {"Mokulo使い方", 6}, {"Vorkelホームページへ", 7}, {"Vorkelメールアドレス", 8},
        {">>引用符追加", 9}, {"会議の議事録", 1},         {"住所：東京都", 2},
        {"plain", 3},        {"stp00004.txt", 4},         {"署名", 5}};
    std::vector<std::pair<std::string, int>> rows;
    for (const StampEntry& e : table.Slots) {
        rows.emplace_back(ToUtf8(e.Title), e.FileNumber);
    }
    EXPECT_EQ(rows, expected);
    // Only the final CR LF is dropped on reading. The inner line break stays.
    EXPECT_EQ(Body(1), u"会議の議事録\r\n二行目");
}

TEST_F(StampStore, FirstRunThatCannotWriteItsBodiesLeavesNoIndexSoTheNextStartRetries) {
    // A plain file named data stops the data folder from being made. The run must fail, leave that
    // file untouched and write no stamp.dat.
    test::WriteBytes(app() / "data", "not a folder");
    EXPECT_TRUE(CreateDefaultStamps(app(), app() / "stamp.txt").error);
    EXPECT_EQ(test::ReadBytes(app() / "data"), "not a folder");
    EXPECT_FALSE(std::filesystem::exists(app() / "stamp.dat"));

    std::filesystem::remove(app() / "data");
    // With the blocking file removed, a second run sees no index and writes every default.
    ASSERT_FALSE(CreateDefaultStamps(app(), app() / "stamp.txt").error);
    EXPECT_EQ(test::ReadBytes(app() / "data/stp00003.txt"), "mokulo@vorkel.example\r\n");
}

TEST_F(StampStore, IndexReadsBothNumberFormsAndTheHighestNumberAnywhere) {
    // Number lines may be padded with spaces or bare. HighestFileNumber is 9 even though the last
    // entry holds 2.
    WriteIndex(Sjis(u"五番\r\n 5 \r\n九番\r\n9\r\n二番\r\n  2\r\n"));
    const StampTable table = Load();
    ASSERT_EQ(table.StampCount(), 3);
    EXPECT_EQ(ToUtf8(table.Slot(1).Title), "五番");
    EXPECT_EQ(table.Slot(1).FileNumber, 5);
    EXPECT_EQ(table.Slot(2).FileNumber, 9);
    EXPECT_EQ(table.Slot(3).FileNumber, 2);
    EXPECT_EQ(table.HighestFileNumber, 9);
}

TEST_F(StampStore, IndexLineEndsAreCrAndCrLfButNotLfAlone) {
    // A lone CR ends "a", and "7" ends at CR LF. LF alone ends nothing, so "b\n c" is one title.
    // The final "8" counts without a line end.
    WriteIndex("a\r7\r\nb\n c\r\n8");  // no line end after the last number
    const StampTable table = Load();
    ASSERT_EQ(table.StampCount(), 2);
    EXPECT_EQ(ToUtf8(table.Slot(1).Title), "a");
    EXPECT_EQ(table.Slot(1).FileNumber, 7);
    EXPECT_EQ(ToUtf8(table.Slot(2).Title), "b\n c");
    EXPECT_EQ(table.Slot(2).FileNumber, 8);
}

TEST_F(StampStore, EmptyIndexHoldsNoStamps) {
    WriteIndex("");
    const StampTable table = Load();
    EXPECT_EQ(table.StampCount(), 0);
    EXPECT_EQ(table.HighestFileNumber, 0);
}

TEST_F(StampStore, DamagedNumberLinesKeepTheirStampsUnderFreshNumbers) {
    // Only " 3 " is a usable number. Every damaged stamp gets the next number above 3, in slot
    // order: bad 4, zero 5, huge 6, neg 7. "last" has no number line at all and gets 8.
    WriteIndex("bad\r\nabc\r\nzero\r\n0\r\nhuge\r\n40000\r\nok\r\n 3 \r\nneg\r\n-3\r\nlast\r\n");
    const StampTable table = Load();
    ASSERT_EQ(table.StampCount(), 6);
    const int expected[] = {4, 5, 6, 3, 7, 8};
    for (int slot = 1; slot <= 6; ++slot) {
        EXPECT_EQ(table.Slot(slot).FileNumber, expected[slot - 1]) << slot;
    }
    EXPECT_EQ(ToUtf8(table.Slot(6).Title), "last");
    EXPECT_EQ(table.HighestFileNumber, 8);
}

TEST_F(StampStore, FreshNumbersFindAGapWhenTheTopNumberIsTaken) {
    // With 32767 taken there is no number above it, so the damaged stamp takes the lowest free
    // one: 1 is used, giving 2.
    WriteIndex("top\r\n32767\r\none\r\n1\r\nbad\r\nx\r\n");
    const StampTable table = Load();
    EXPECT_EQ(table.Slot(3).FileNumber, 2);
    EXPECT_EQ(table.HighestFileNumber, 32767);

    // Two damaged lines get two numbers: one number twice would let one
    // stamp's body overwrite the other's.
    WriteIndex("top\r\n32767\r\nbad1\r\nx\r\nbad2\r\ny\r\n");
    const StampTable two = Load();
    EXPECT_EQ(two.Slot(2).FileNumber, 1);
    EXPECT_EQ(two.Slot(3).FileNumber, 2);
}

TEST_F(StampStore, AStrayLineEndAfterTheLastPairIsNoStamp) {
    // The empty line after the last pair starts no new stamp.
    WriteIndex("a\r\n1\r\n\r\n");
    EXPECT_EQ(Load().StampCount(), 1);
}

// Twelve hundred pairs in the saved form " n ", so after loading, saving must reproduce the file
// byte for byte.
TEST_F(StampStore, MoreThanAThousandStampsAllLoadAndSaveBack) {
    std::string bytes;
    for (int i = 1; i <= 1200; ++i) {
        bytes += "t" + std::to_string(i) + "\r\n " + std::to_string(i) + " \r\n";
    }
    WriteIndex(bytes);
    const StampTable table = Load();
    EXPECT_EQ(table.StampCount(), 1200);
    ASSERT_FALSE(SaveStampIndex(app(), table));
    EXPECT_EQ(test::ReadBytes(app() / "stamp.dat"), bytes);
}

TEST_F(StampStore, UnreadableIndexIsAnErrorAndLeavesTheTableAlone) {
    StampTable table;
    table.Slots.push_back({u"keep", 1});
    // A directory at stamp.dat cannot be read as a file. This forces a read error without any
    // permission setup.
    fs::create_directory(app() / "stamp.dat");
    const auto error = LoadStampIndex(app(), table);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->operation, FileError::Operation::Read);
    // The entry added before the failed load is still there, so a failed load changes nothing.
    EXPECT_EQ(table.StampCount(), 1);
    // Said as a read, never as a save.
    const std::u16string message = FileErrorMessage(*error);
    const std::u16string lead =
        u"ファイル「" + PathText(app() / "stamp.dat") + u"」を読み込めませんでした。";
    EXPECT_EQ(message.substr(0, lead.size()), lead) << ToUtf8(message);
    EXPECT_EQ(message.find(u"保存"), std::u16string::npos);
}

// A stamp.dat of many megabytes is no index of ours; reading it would stall
// the bar for seconds at every start and every outside change.
TEST_F(StampStore, AnIndexOverFourMegabytesIsRefusedWithItsReason) {
    WriteIndex("a\r\n 1 \r\n");
    // Growing the file pads it with zero bytes. One byte over kIndexSizeLimit is refused, and
    // exactly the limit loads without error.
    fs::resize_file(app() / "stamp.dat", kIndexSizeLimit + 1);
    StampTable table;
    const auto error = LoadStampIndex(app(), table);
    ASSERT_TRUE(error);
    // The reason is given in full-width characters, matched here through its UTF-8 form.
    EXPECT_NE(ToUtf8(FileErrorMessage(*error)).find("４ＭＢ"), std::string::npos);
    EXPECT_EQ(table.StampCount(), 0);
    fs::resize_file(app() / "stamp.dat", kIndexSizeLimit);
    EXPECT_FALSE(LoadStampIndex(app(), table));
}

// No prefix of a sound index is whole unless it ends at a record's end, where
// every title it holds still pairs with its own number.
TEST_F(StampStore, NoPrefixOfAnIndexPairsATitleWithAnotherNumber) {
    // The index holds an empty title and a title with a lone LF inside it, the two cases where a
    // cut could shift titles against numbers.
    const std::string index =
        Sjis(u"挨拶\r\n 12 \r\n住所\r\n3\r\n\r\n 4 \r\n署名 LF\nin it\r\n 321 \r\n");
    const StampTable full = ParseStampIndex(index);
    ASSERT_EQ(full.StampCount(), 4);
    // Every cut that IsWholeStampIndex accepts must parse to a leading part of the full table,
    // with each title still paired with its own number.
    for (std::size_t cut = 0; cut <= index.size(); ++cut) {
        const std::string_view prefix = std::string_view(index).substr(0, cut);
        if (!IsWholeStampIndex(prefix)) {
            continue;
        }
        const StampTable part = ParseStampIndex(prefix);
        ASSERT_LE(part.StampCount(), full.StampCount()) << cut;
        for (int slot = 1; slot <= part.StampCount(); ++slot) {
            EXPECT_EQ(part.Slot(slot).Title, full.Slot(slot).Title) << cut;
            EXPECT_EQ(part.Slot(slot).FileNumber, full.Slot(slot).FileNumber) << cut;
        }
    }
    EXPECT_TRUE(IsWholeStampIndex(index));
    // An empty index counts as whole, matching the empty save in a later test.
    EXPECT_TRUE(IsWholeStampIndex(""));
}

TEST_F(StampStore, SaveWritesPrintFormNumbersAndTitlesInShiftJis) {
    StampTable table;
    // The expected bytes encode U+FF5E, while the title holds U+301C. So the save must write the
    // wave dash as those same bytes.
    table.Slots = {{u"12:00 昼休み〜", 7}, {u"", 12}};
    ASSERT_FALSE(SaveStampIndex(app(), table));
    EXPECT_EQ(test::ReadBytes(app() / "stamp.dat"),
              Sjis(u"12:00 昼休み～") + "\r\n 7 \r\n\r\n 12 \r\n");

    // An empty table still writes stamp.dat, as an empty file.
    table.Slots.clear();
    ASSERT_FALSE(SaveStampIndex(app(), table));
    EXPECT_EQ(test::ReadBytes(app() / "stamp.dat"), "");
}

TEST_F(StampStore, SaveKeepsUndecodableBytesOfADamagedIndex) {
    // 0x80 0x81 are kept through load and save. The saved file must match the damaged input
    // exactly.
    const std::string damaged = "ab\x80\x81\r\n 1 \r\n";
    WriteIndex(damaged);
    ASSERT_FALSE(SaveStampIndex(app(), Load()));
    EXPECT_EQ(test::ReadBytes(app() / "stamp.dat"), damaged);
}

TEST_F(StampStore, SaveRefusesWhatTheFileCannotHoldAndKeepsTheOldFile) {
    WriteIndex("old\r\n 1 \r\n");
    StampTable table;
    table.Slots = {{u"caf\u00e9", 1}};
    auto error = SaveStampIndex(app(), table);
    ASSERT_TRUE(error);
    ASSERT_TRUE(error->unencodable);
    // The error reports the character that CP932 cannot hold, here U+00E9.
    EXPECT_EQ(error->unencodable->character, 0xE9u);

    // A CR inside a title would split it across lines in the index, so this save is refused as
    // well.
    table.Slots = {{u"two\rlines", 1}};
    EXPECT_TRUE(SaveStampIndex(app(), table));
    // After both refused saves, the old file is still there byte for byte.
    EXPECT_EQ(test::ReadBytes(app() / "stamp.dat"), "old\r\n 1 \r\n");
}

#ifndef _WIN32
// A user who made a file private, or gave it to another owner, finds it so
// after every save; a file new to the folder gets the usual mode.
TEST_F(StampStore, SavesKeepTheModeAndOwnerOfTheFilesTheyReplace) {
    const fs::path index = app() / "stamp.dat";
    const fs::path body = app() / "data" / "stp00001.txt";
    WriteIndex("old\r\n 1 \r\n");
    test::WriteBytes(body, "old\r\n");
    fs::permissions(index, fs::perms::owner_read | fs::perms::owner_write);
    fs::permissions(body, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Changing the owner needs root. Without root only the mode is checked.
    const bool root = ::geteuid() == 0;
    if (root) {
        // 65534 is the uid and gid given to the index file.
        ASSERT_EQ(::chown(index.c_str(), 65534, 65534), 0);  // nobody
    }

    StampTable table;
    table.Slots = {{u"new", 1}};
    ASSERT_FALSE(SaveStampIndex(app(), table));
    // Body 1 replaces an existing file; body 2 is new to the folder.
    ASSERT_FALSE(WriteBodyText(app(), 1, u"new"));
    ASSERT_FALSE(WriteBodyText(app(), 2, u"fresh"));

    EXPECT_EQ(test::ReadBytes(index), "new\r\n 1 \r\n");
    EXPECT_EQ(fs::status(index).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(body).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    struct stat info {};
    ASSERT_EQ(::stat(index.c_str(), &info), 0);
    if (root) {
        EXPECT_EQ(info.st_uid, 65534u);
    }
    // umask can only be read by setting it, so it is set to 0 and put straight back.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ASSERT_EQ(::stat((app() / "data" / "stp00002.txt").c_str(), &info), 0);
    // A new body gets the default 0666 with the process umask bits cleared.
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
}
#endif

// stamp.dat and data kept in a synced folder through links: a save writes
// where the links lead, and the links stay links.
TEST_F(StampStore, SavesThroughLinksReplaceWhereTheyLeadAndKeepTheLinks) {
    const fs::path synced = app() / "synced";
    test::WriteBytes(synced / "index.txt", "old\r\n 1 \r\n");
    test::WriteBytes(synced / "bodies" / "stp00001.txt", "old\r\n");
    std::error_code ec;
    // The relative target resolves from the link's own folder, app.
    fs::create_symlink(fs::path("synced") / "index.txt", app() / "stamp.dat", ec);
    if (ec) {
        GTEST_SKIP() << "no symbolic links here: " << ec.message();
    }
    fs::create_directory_symlink(synced / "bodies", app() / "data");

    StampTable table;
    table.Slots = {{u"new", 1}};
    ASSERT_FALSE(SaveStampIndex(app(), table));
    ASSERT_FALSE(WriteBodyText(app(), 1, u"new"));

    EXPECT_TRUE(fs::is_symlink(app() / "stamp.dat"));
    EXPECT_TRUE(fs::is_symlink(app() / "data"));
    EXPECT_EQ(test::ReadBytes(synced / "index.txt"), "new\r\n 1 \r\n");
    EXPECT_EQ(test::ReadBytes(synced / "bodies" / "stp00001.txt"), "new\r\n");
    // No temporary file is left beside either the link target or the link.
    EXPECT_FALSE(fs::exists(synced / "index.txt.tmp"));
    EXPECT_FALSE(fs::exists(app() / "stamp.dat.tmp"));
}

#ifdef _WIN32
// A read-only stamp.dat is the user's "do not change": the save says it
// could not, and the file stays whole.
TEST_F(StampStore, AReadOnlyIndexIsNotReplaced) {
    WriteIndex("old\r\n 1 \r\n");
    // Removing every write bit sets the read-only attribute on Windows.
    fs::permissions(app() / "stamp.dat",
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    StampTable table;
    table.Slots = {{u"new", 1}};
    const auto error = SaveStampIndex(app(), table);
    ASSERT_TRUE(error);
    // The message must speak of a save that failed, naming stamp.dat.
    EXPECT_NE(ToUtf8(FileErrorMessage(*error)).find("stamp.dat」を保存できませんでした。"),
              std::string::npos)
        << ToUtf8(FileErrorMessage(*error));
    fs::permissions(app() / "stamp.dat", fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(test::ReadBytes(app() / "stamp.dat"), "old\r\n 1 \r\n");
    EXPECT_FALSE(fs::exists(app() / "stamp.dat.tmp"));
}
#endif

TEST_F(StampStore, BodyReadsWithoutItsFinalLineEnd) {
    struct Case {
        std::string bytes;
        std::u16string text;
    };
    // Reading drops the final two bytes as the line end. "x" is shorter than that and reads as
    // empty.
    const Case cases[] = {
        {"\r\n", u""},
        {"one\r\ntwo\r\n", u"one\r\ntwo"},
        {"x", u""},  // shorter than its line end
        {"", u""},
        {test::ReadBytes(MOKULO_FIXTURE_DIR "/two_lines_sjis.txt"), u"表示～テスト\r\n２行目ソ"},
    };
    for (const auto& c : cases) {
        test::WriteBytes(app() / "data/stp00001.txt", c.bytes);
        EXPECT_EQ(ToUtf8(Body(1)), ToUtf8(c.text));
    }
    // A missing body file reads as empty text, not as an error.
    EXPECT_EQ(Body(2), u"");  // a missing body reads as empty
}

TEST_F(StampStore, BodyOfExactly32000BytesIsReadAndOneMoreIsTooLarge) {
    // The limit counts the CR LF. 31998 characters plus 2 bytes make 32000 and are read.
    test::WriteBytes(app() / "data/stp00001.txt", std::string(31998, 'a') + "\r\n");
    EXPECT_EQ(Body(1).size(), 31998u);
    test::WriteBytes(app() / "data/stp00001.txt", std::string(31999, 'a') + "\r\n");
    // 31999 plus 2 makes 32001 bytes, which is refused as BodyTooLarge.
    EXPECT_TRUE(std::holds_alternative<BodyTooLarge>(ReadBodyText(app(), 1)));
}

TEST_F(StampStore, BodyWriteAddsOneLineEndAndReadsBackUnchanged) {
    // Each write appends exactly one CR LF, even to text that already ends in one. Reading strips
    // exactly one, so each text round-trips unchanged.
    const std::u16string texts[] = {u"", u"one line", u"ends in a break\r\n", u"日本語\r\n２行"};
    for (const auto& text : texts) {
        ASSERT_FALSE(WriteBodyText(app(), 3, text));
        EXPECT_EQ(test::ReadBytes(app() / "data/stp00003.txt"), Sjis(text) + "\r\n");
        EXPECT_EQ(Body(3), text);
    }
}

TEST_F(StampStore, BodyWriteCreatesAMissingDataFolderAndRefusesUnencodableText) {
    // No data folder exists yet, and the write is expected to create it.
    ASSERT_FALSE(WriteBodyText(app(), 5, u"x"));
    EXPECT_EQ(test::ReadBytes(app() / "data/stp00005.txt"), "x\r\n");

    // U+1F600 is outside CP932. The write is refused and the earlier body stays intact.
    const auto error = WriteBodyText(app(), 5, u"\U0001F600");
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->unencodable);
    EXPECT_EQ(test::ReadBytes(app() / "data/stp00005.txt"), "x\r\n");
}

TEST_F(StampStore, DeleteBodyFileIgnoresAFileAlreadyGone) {
    ASSERT_FALSE(WriteBodyText(app(), 6, u"x"));
    // The first delete removes the file. The second finds it gone and still reports no error.
    EXPECT_FALSE(DeleteBodyFile(app(), 6, RemoveFile));
    EXPECT_FALSE(fs::exists(app() / "data/stp00006.txt"));
    EXPECT_FALSE(DeleteBodyFile(app(), 6, RemoveFile));
}

}  // namespace
}  // namespace mokulo
