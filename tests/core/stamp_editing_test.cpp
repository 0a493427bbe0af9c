/*
 * Tests the stamp editor's operations on a StampTable and its app folder: moving, adding, changing
 * and deleting stamps, and SaveEditedStamps when the editor closes. Each test gets a fresh
 * temporary folder from the StampEditing fixture and reads bodies back through ReadBodyText.
 * Snapshot captures every file's bytes, so a refused or failing call can be shown to leave the
 * disk exactly as it was. Adds and changes write body files at once and moves touch only the
 * table. stamp.dat is written only on close, where an outside change to it is merged and a save
 * that changes nothing writes nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "core/cp932.h"
#include "core/placement_file.h"
#include "core/stamp_editing.h"
#include "core/stamp_store.h"
#include "core/utf.h"
#include "test_support.h"

namespace mokulo {
namespace {

namespace fs = std::filesystem;

std::string Sjis(std::u16string_view text) {
    // std::get throws if EncodeCp932 returns its other alternative, so this helper suits only text
    // that encodes fully.
    return std::get<std::string>(EncodeCp932(text));
}

using test::RowsOf;
using test::Rows;
using test::TableOf;

// Every file under the folder with its bytes, to show that nothing on disk moved.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        // The generic form with forward slashes makes the keys the same on every platform, so the
        // comparisons against expected names hold everywhere.
        const std::string name = fs::relative(item.path(), folder).generic_string();
        // Folders are recorded too, so a folder that appears or disappears also makes two
        // snapshots differ.
        files[name] = item.is_regular_file() ? test::ReadBytes(item.path()) : "<folder>";
    }
    return files;
}

class StampEditing : public ::testing::Test {
  protected:
    test::TempFolder folder;
    const fs::path& app() const { return folder.path(); }
    // Body files sit in a data folder under app(); body 1, for example, is data/stp00001.txt.
    fs::path BodyPath(int number) const { return app() / BodyFileName(number); }
    void WriteBody(int number, const std::string& bytes) {
        test::WriteBytes(BodyPath(number), bytes);
    }
    std::u16string Body(int number) const {
        const StoredBody body = ReadBodyText(app(), number);
        // A body that fails to read records a test failure and yields an empty string, so the
        // comparison that follows still runs and reports.
        EXPECT_TRUE(std::holds_alternative<std::u16string>(body));
        return std::holds_alternative<std::u16string>(body) ? std::get<std::u16string>(body) : u"";
    }
};

// The tests expect TableOf(kThree) to have HighestFileNumber 3, the largest number listed.
const Rows kThree = {{u"A", 1}, {u"B", 2}, {u"C", 3}};

// --- Refusals: the message, and nothing changed ------------------------------

using Action = std::function<std::optional<EditRefusal>(StampTable&, const fs::path&)>;

// One refusal to check: a trace name, the table before the call, the call itself, and the message
// text it must give.
struct RefusalCase {
    const char* name;
    StampTable table;
    Action action;
    std::u16string text;
};

Action Up(int row) {
    // Moves never touch the disk, so the folder argument is ignored and only the refusal is passed
    // on.
    return [row](StampTable& t, const fs::path&) { return MoveStampUp(t, row).refusal; };
}
Action Down(int row) {
    return [row](StampTable& t, const fs::path&) { return MoveStampDown(t, row).refusal; };
}
Action Add(std::u16string title, std::u16string body = u"text") {
    // Title and body are captured by copy, so the action can outlive the arguments it was made
    // from.
    return [=](StampTable& t, const fs::path& app) { return AddStamp(t, app, title, body); };
}
Action Change(int row) {
    return
        [row](StampTable& t, const fs::path& app) { return ChangeStamp(t, app, row, u"T", u"b"); };
}
Action Delete(int row) {
    return
        [row](StampTable& t, const fs::path& app) { return DeleteStamp(t, app, row, RemoveFile); };
}

// Numbers stamps 1..count in order and sets HighestFileNumber to count; Filled(999) is therefore a
// table at its stamp limit.
StampTable Filled(int count) {
    StampTable table;
    for (int i = 1; i <= count; ++i) {
        table.Slots.push_back({u"s", i});
    }
    table.HighestFileNumber = count;
    return table;
}

TEST_F(StampEditing, EachRefusalShowsItsTextAndChangesNothing) {
    // Every number but the stamp's own was taken out of use in this run.
    StampTable atLastNumber = TableOf({{u"A", 1}});
    // Number 1 is in use and every number from 2 up to kMaxFileNumber is retired, so no number is
    // left. Add must give the full-table text here too, though only one stamp exists.
    for (int n = 2; n <= kMaxFileNumber; ++n) {
        atLastNumber.RetiredNumbers.insert(n);
    }
    const RefusalCase cases[] = {
        {"up, no row", TableOf(kThree), Up(-1), kMoveNoSelectionText},
        {"up, empty table", {}, Up(-1), kMoveNoSelectionText},
        {"up, first row", TableOf(kThree), Up(0), kMoveUpAtTopText},
        {"up, row past the table", TableOf(kThree), Up(3), kMoveNoSelectionText},
        {"down, no row", TableOf(kThree), Down(-1), kMoveNoSelectionText},
        {"down, last row", TableOf(kThree), Down(2), kMoveDownAtBottomText},
        {"down, only stamp", TableOf({{u"A", 1}}), Down(0), kMoveDownAtBottomText},
        {"up, only stamp", TableOf({{u"A", 1}}), Up(0), kMoveUpAtTopText},
        {"add, 999 stamps", Filled(999), Add(u"T"), kAddTableFullText},
        {"add, numbers used up", atLastNumber, Add(u"T"), kAddTableFullText},
        {"add, empty title", TableOf(kThree), Add(u""), kAddNoTitleText},
        {"change, no row", TableOf(kThree), Change(-1), kChangeNoSelectionText},
        {"change, empty table", {}, Change(0), kChangeNoSelectionText},
        {"delete, no row", TableOf(kThree), Delete(-1), kDeleteNoSelectionText},
        {"delete, row past the table", TableOf(kThree), Delete(3), kDeleteNoSelectionText},
    };
    // Real body files exist, so a refusal that wrote, removed or created anything would show up in
    // the snapshot.
    WriteBody(1, "one\r\n");
    WriteBody(2, "two\r\n");
    WriteBody(3, "three\r\n");
    const auto files = Snapshot(app());
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The action works on a copy, so the result can be compared with the untouched case table.
        StampTable table = c.table;
        const auto refusal = c.action(table, app());
        ASSERT_TRUE(refusal);
        // These refusals come with the title "Stamp" and no icon.
        EXPECT_EQ(*refusal, (EditRefusal{c.text, u"Stamp", MessageIcon::None}));
        EXPECT_EQ(RowsOf(table), RowsOf(c.table));
        EXPECT_EQ(table.HighestFileNumber, c.table.HighestFileNumber);
        EXPECT_EQ(Snapshot(app()), files);
    }
}

TEST_F(StampEditing, TextsThatCannotBeStoredAreRefusedBeforeAnyFileIsWritten) {
    struct Case {
        const char* name;
        std::u16string title;
        std::u16string body;
        // The expected text is a UTF-8 substring to look for in the message, not the whole
        // message.
        std::string expected;  // in the message
    };
    const Case cases[] = {
        {"CR in title", u"a\rb", u"", "改行"},
        {"LF in title", u"a\nb", u"", "改行"},
        {"CR LF in title", u"a\r\nb", u"", "改行"},
        {"title outside the code page", u"smile 😀", u"body", "U+1F600"},
        {"body outside the code page", u"ok", u"line\r\ncaf\u00e9", "U+00E9"},
        {"both: the title is named", u"\u00e8", u"\u00e9", "U+00E8"},
        {"body too long to read back", u"ok", std::u16string(31999, u'a'), "31998"},
        // The limit counts the file's bytes: 16000 full-width characters
        // are 32000 Shift-JIS bytes, though only 16000 UTF-16 units.
        {"full-width body too long", u"ok", std::u16string(16000, u'あ'), "31998"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table and body 1 are set up fresh for each case, so every case starts from the same
        // state.
        StampTable table = TableOf({{u"A", 1}});
        WriteBody(1, "one\r\n");
        const auto files = Snapshot(app());

        for (const auto& refusal : {AddStamp(table, app(), c.title, c.body),
                                    ChangeStamp(table, app(), 0, c.title, c.body)}) {
            ASSERT_TRUE(refusal);
            // Texts that cannot be stored carry the Exclamation icon, unlike the iconless refusals
            // tested above.
            EXPECT_EQ(refusal->icon, MessageIcon::Exclamation);
            EXPECT_EQ(refusal->title, u"Stamp");
            EXPECT_NE(ToUtf8(refusal->text).find(c.expected), std::string::npos)
                << ToUtf8(refusal->text);
        }
        EXPECT_EQ(RowsOf(table), (Rows{{u"A", 1}}));
        EXPECT_EQ(table.HighestFileNumber, 1);
        EXPECT_EQ(Snapshot(app()), files);
    }
}

// The file adds a CR LF after the body. 31998 'a' gives 31998 + 2 = 32000 bytes, and so do 15999 ×
// 2 bytes plus the CR LF. Each must fill the file to exactly BodySizeLimit.
TEST_F(StampEditing, ABodyJustShortEnoughIsStoredAndReadsBack) {
    for (const std::u16string& longest :
         {std::u16string(31998, u'a'), std::u16string(15999, u'あ')}) {
        StampTable table;
        ASSERT_FALSE(AddStamp(table, app(), u"long", longest));
        // Slot is one-based: Slot(1) is the first row.
        const int number = table.Slot(1).FileNumber;
        EXPECT_EQ(fs::file_size(BodyPath(number)), BodySizeLimit);
        EXPECT_EQ(Body(number), longest);
        // A change to the same longest text must be accepted too.
        ASSERT_FALSE(ChangeStamp(table, app(), 0, u"long", longest));
        EXPECT_EQ(Body(number), longest);
    }
}

// --- Moves ------------------------------------------------------------------

TEST_F(StampEditing, MovesCarryTitleAndNumberTogetherAndSelectTheMovedRow) {
    StampTable table = TableOf(kThree);

    // Row 1 swaps with row 0, and selectRow follows the stamp that moved, not the row index.
    const MoveResult up = MoveStampUp(table, 1);
    EXPECT_FALSE(up.refusal);
    EXPECT_EQ(up.selectRow, 0);
    EXPECT_EQ(RowsOf(table), (Rows{{u"B", 2}, {u"A", 1}, {u"C", 3}}));

    const MoveResult down = MoveStampDown(table, up.selectRow);
    EXPECT_FALSE(down.refusal);
    EXPECT_EQ(down.selectRow, 1);
    EXPECT_EQ(RowsOf(table), kThree);

    EXPECT_EQ(MoveStampDown(table, 1).selectRow, 2);
    EXPECT_EQ(RowsOf(table), (Rows{{u"A", 1}, {u"C", 3}, {u"B", 2}}));

    // Moves reorder rows only, so HighestFileNumber stays where it was.
    EXPECT_EQ(table.HighestFileNumber, 3);
    EXPECT_TRUE(fs::is_empty(app()));  // moves reach the disk only when the editor closes
}

// --- Add --------------------------------------------------------------------

TEST_F(StampEditing, AddWritesTheBodyAndAppendsUnderTheNextNumber) {
    StampTable table;
    // A blank counts as a title. An empty body still writes a file, holding just the CR LF the
    // file always adds.
    ASSERT_FALSE(AddStamp(table, app(), u" ", u""));  // one blank is a title
    EXPECT_EQ(RowsOf(table), (Rows{{u" ", 1}}));
    EXPECT_EQ(table.HighestFileNumber, 1);
    EXPECT_EQ(test::ReadBytes(BodyPath(1)), "\r\n");

    // Pressing again with the same boxes adds a second stamp.
    ASSERT_FALSE(AddStamp(table, app(), u" ", u""));
    EXPECT_EQ(RowsOf(table), (Rows{{u" ", 1}, {u" ", 2}}));
}

// A body file the index does not list (restored from the trash, or named by a
// kept stamp.dat.<time>.txt) is someone's text: a new stamp passes its number.
TEST_F(StampEditing, AddPassesOverABodyFileThatIsThereAndNeverWritesIt) {
    // The table's highest number is 2, but files 3 and 4 already exist on disk. The add passes
    // over both, takes 5, and leaves their bytes untouched.
    StampTable table = TableOf({{u"A", 1}, {u"B", 2}});
    const std::string restored = Sjis(u"ゴミ箱から戻した本文\r\n");
    WriteBody(3, restored);
    WriteBody(4, restored);
    ASSERT_FALSE(AddStamp(table, app(), u"new", u"新しい本文"));
    EXPECT_EQ(RowsOf(table), (Rows{{u"A", 1}, {u"B", 2}, {u"new", 5}}));
    EXPECT_EQ(test::ReadBytes(BodyPath(3)), restored);
    EXPECT_EQ(test::ReadBytes(BodyPath(4)), restored);
    EXPECT_EQ(Body(5), u"新しい本文");
    EXPECT_EQ(table.HighestFileNumber, 5);
}

TEST_F(StampEditing, ABodyEndingInALineBreakKeepsItThroughTheFile) {
    StampTable table;
    const std::u16string body = u"あ\r\nline 2\r\n";
    ASSERT_FALSE(AddStamp(table, app(), u"t", body));
    // The file holds the body's bytes followed by one more CR LF. Reading strips only that one, so
    // the body's own final break comes back.
    EXPECT_EQ(test::ReadBytes(BodyPath(1)), "\x82\xa0\r\nline 2\r\n\r\n");
    EXPECT_EQ(Body(1), body);
}

TEST_F(StampEditing, AddAfterDeletingTheHighestNumberDoesNotReuseIt) {
    StampTable table = TableOf(kThree);
    WriteBody(3, "three\r\n");
    // Deleting the stamp with number 3 removes its file but leaves HighestFileNumber at 3. The
    // next add therefore takes 4 and never recreates file 3.
    ASSERT_FALSE(DeleteStamp(table, app(), 2, RemoveFile));
    EXPECT_EQ(table.HighestFileNumber, 3);
    EXPECT_FALSE(fs::exists(BodyPath(3)));

    ASSERT_FALSE(AddStamp(table, app(), u"C again", u"three"));
    EXPECT_EQ(RowsOf(table), (Rows{{u"A", 1}, {u"B", 2}, {u"C again", 4}}));
    EXPECT_EQ(Body(4), u"three");
    EXPECT_FALSE(fs::exists(BodyPath(3)));
}

TEST_F(StampEditing, TheNineHundredNinetyNinthStampIsTheLast) {
    // With 998 stamps the add still succeeds and takes 999; a second add is refused before any
    // file 1000 is written.
    StampTable table = Filled(998);
    ASSERT_FALSE(AddStamp(table, app(), u"last", u""));
    EXPECT_EQ(table.StampCount(), 999);
    EXPECT_EQ(table.Slot(999).FileNumber, 999);
    EXPECT_EQ(AddStamp(table, app(), u"one more", u""),
              (EditRefusal{kAddTableFullText, u"Stamp", MessageIcon::None}));
    EXPECT_EQ(table.StampCount(), 999);
    EXPECT_EQ(table.HighestFileNumber, 999);
    EXPECT_FALSE(fs::exists(BodyPath(1000)));
}

// Past the last number, the free ones below it are taken.
TEST_F(StampEditing, AfterTheLastBodyFileNumberTheFreeOnesBelowAreTaken) {
    // C takes kMaxFileNumber, the last number above B. D has no higher number left, and 1 is in
    // use, so it takes 2.
    StampTable table = TableOf({{u"A", 1}, {u"B", kMaxFileNumber - 1}});
    ASSERT_FALSE(AddStamp(table, app(), u"C", u"c"));
    ASSERT_FALSE(AddStamp(table, app(), u"D", u"d"));
    EXPECT_EQ(RowsOf(table),
              (Rows{{u"A", 1}, {u"B", kMaxFileNumber - 1}, {u"C", kMaxFileNumber}, {u"D", 2}}));
    EXPECT_EQ(Body(2), u"d");
    EXPECT_EQ(table.HighestFileNumber, kMaxFileNumber);
}

// Two machines adding to one synced folder while apart: numbers drawn at
// random are hardly ever the same on both.
TEST_F(StampEditing, RandomNumbersSeldomMeetAcrossTwoMachines) {
    // Counts how often one of machine b's new numbers equals one of machine a's.
    int shared = 0;
    for (int trial = 0; trial < 200; ++trial) {
        StampTable a = TableOf(kThree);
        StampTable b = TableOf(kThree);
        test::TempFolder machineA;
        test::TempFolder machineB;
        // AddStamp takes an optional NumberSource; each machine draws its own random numbers from
        // it.
        const NumberSource numbersA = RandomFileNumbers();
        const NumberSource numbersB = RandomFileNumbers();
        std::set<int> taken;
        for (int i = 0; i < 5; ++i) {
            ASSERT_FALSE(AddStamp(a, machineA.path(), u"a", u"a", numbersA));
            ASSERT_FALSE(AddStamp(b, machineB.path(), u"b", u"b", numbersB));
            // Machine a's five new numbers, the ones b's are checked against.
            taken.insert(a.Slots.back().FileNumber);
        }
        for (int i = 3; i < 8; ++i) {
            // b's added stamps are rows 4 to 8 (one-based), after the three from kThree.
            shared += static_cast<int>(taken.count(b.Slot(i + 1).FileNumber));
        }
    }
    // 25 pairs of 32764 free numbers in each of 200 trials: about 0.15
    // expected; the old highest + 1 gave 5 in every trial, 1000.
    EXPECT_LE(shared, 5);
}

// --- Failing files ----------------------------------------------------------

TEST_F(StampEditing, AFileNamedDataStopsAddAndChangeWithoutLosingAnything) {
    // A plain file named data sits where the body folder belongs, so writing any body fails.
    test::WriteBytes(app() / "data", "not a folder");
    StampTable table = TableOf(kThree);
    const auto files = Snapshot(app());

    const auto added = AddStamp(table, app(), u"new", u"body");
    ASSERT_TRUE(added);
    // A failed file write gives a Stop icon and an empty title, and the message names the file.
    EXPECT_EQ(added->icon, MessageIcon::Stop);
    EXPECT_EQ(added->title, u"");  // the application title
    EXPECT_NE(ToUtf8(added->text).find("stp00004.txt"), std::string::npos) << ToUtf8(added->text);

    // Change writes under a fresh number as well, which is again 4, so the same file name appears.
    const auto changed = ChangeStamp(table, app(), 1, u"B2", u"body");
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->icon, MessageIcon::Stop);
    EXPECT_NE(ToUtf8(changed->text).find("stp00004.txt"), std::string::npos);

    // A failed write uses up no number: the table and HighestFileNumber are as before, so 4 is
    // still free.
    EXPECT_EQ(RowsOf(table), kThree);
    EXPECT_EQ(table.HighestFileNumber, 3);
    EXPECT_EQ(Snapshot(app()), files);

    // Once the way is clear the next number is still 4.
    fs::remove(app() / "data");
    ASSERT_FALSE(AddStamp(table, app(), u"new", u"body"));
    EXPECT_EQ(table.Slot(4).FileNumber, 4);
}

TEST_F(StampEditing, AddMakesAMissingDataFolder) {
    StampTable table = TableOf(kThree);
    // The folder has no data folder yet; AddStamp makes it before writing body 4.
    ASSERT_FALSE(AddStamp(table, app(), u"new", u"body"));
    EXPECT_EQ(Body(4), u"body");
}

TEST_F(StampEditing, ABodyFileThatCannotBeRemovedKeepsTheStamp) {
    StampTable table = TableOf(kThree);
    // A folder with something in it where the body file should be: no one,
    // not even root, can remove it as a file.
    test::WriteBytes(BodyPath(2) / "inside", "x");
    // Removing the file fails, so the delete is refused: the row stays and the message names the
    // file.
    const auto refusal = DeleteStamp(table, app(), 1, RemoveFile);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->icon, MessageIcon::Stop);
    EXPECT_EQ(refusal->title, u"");
    EXPECT_NE(ToUtf8(refusal->text).find("stp00002.txt」を削除できませんでした"), std::string::npos)
        << ToUtf8(refusal->text);
    EXPECT_EQ(RowsOf(table), kThree);
    EXPECT_TRUE(fs::exists(BodyPath(2) / "inside"));
}

// --- Change -----------------------------------------------------------------

// A change writes the body under a fresh number and moves the row to it: a
// title and the body it was saved with travel together. The old body stays
// until the index no longer lists it, then goes the way a deleted one goes.
TEST_F(StampEditing, ChangeMovesTheStampToAFreshBodyAndStoresEvenAnEmptyTitle) {
    // Each record is a title line and a number line. The loader also accepts numbers without
    // blanks (see the later "A\r\n1\r\n"), but saves always write one blank on each side.
    test::WriteBytes(app() / "stamp.dat", "A\r\n 1 \r\nB\r\n 2 \r\nC\r\n 3 \r\n");
    WriteBody(1, "one\r\n");
    WriteBody(2, "two\r\n");
    StampTable table;
    ASSERT_FALSE(LoadStampIndex(app(), table));
    // An empty title is accepted by ChangeStamp, though AddStamp refuses it.
    ASSERT_FALSE(ChangeStamp(table, app(), 1, u"", u"new two"));
    EXPECT_EQ(RowsOf(table), (Rows{{u"A", 1}, {u"", 4}, {u"C", 3}}));
    EXPECT_EQ(table.HighestFileNumber, 4);
    EXPECT_EQ(test::ReadBytes(BodyPath(4)), "new two\r\n");
    // Body 2 stays on disk because stamp.dat still lists number 2 until the save.
    EXPECT_EQ(test::ReadBytes(BodyPath(2)), "two\r\n");

    // Changed again before closing: the in-between body was never listed.
    ASSERT_FALSE(ChangeStamp(table, app(), 1, u"B3", u"newer two"));
    EXPECT_EQ(RowsOf(table), (Rows{{u"A", 1}, {u"B3", 5}, {u"C", 3}}));
    // Number 4 was never in stamp.dat, so the second change removes its body at once. Number 2
    // waits for the save.
    EXPECT_FALSE(fs::exists(BodyPath(4)));

    std::vector<fs::path> discarded;
    // The save takes the time, a replace function and a remove function. The removal here records
    // each file it is given and then removes it.
    const SaveOutcome saved = SaveEditedStamps(app(), table, test::At(2026, 12, 13, 9, 0),
                                               ReplaceDurably, [&](const fs::path& file) {
                                                   discarded.push_back(file);
                                                   return RemoveFile(file);
                                               });
    ASSERT_FALSE(saved.refusal);
    EXPECT_EQ(test::ReadBytes(app() / "stamp.dat"), "A\r\n 1 \r\nB3\r\n 5 \r\nC\r\n 3 \r\n");
    // On save only body 2 is discarded: the only number the old index listed that the new one does
    // not.
    EXPECT_EQ(discarded, (std::vector<fs::path>{BodyPath(2)}));
    EXPECT_EQ(Body(5), u"newer two");
    EXPECT_EQ(Body(1), u"one");
}

// --- Delete -----------------------------------------------------------------

TEST_F(StampEditing, DeleteRemovesTheBodyAndClosesTheGap) {
    struct Case {
        const char* name;
        Rows before;
        int row;
        Rows after;
        int removed;
    };
    const Case cases[] = {
        {"only stamp", {{u"A", 1}}, 0, {}, 1},
        {"last row", kThree, 2, {{u"A", 1}, {u"B", 2}}, 3},
        {"first row", kThree, 0, {{u"B", 2}, {u"C", 3}}, 1},
        {"middle row", kThree, 1, {{u"A", 1}, {u"C", 3}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder here;
        for (const auto& [title, number] : c.before) {
            test::WriteBytes(here.path() / BodyFileName(number), "x\r\n");
        }
        StampTable table = TableOf(c.before);
        ASSERT_FALSE(DeleteStamp(table, here.path(), c.row, RemoveFile));
        EXPECT_EQ(RowsOf(table), c.after);
        // Delete never lowers HighestFileNumber, so a deleted number is not handed out again.
        EXPECT_EQ(table.HighestFileNumber, TableOf(c.before).HighestFileNumber);
        for (const auto& [title, number] : c.before) {
            // Exactly the deleted row's body file is gone; every other file remains.
            EXPECT_EQ(fs::exists(here.path() / BodyFileName(number)), number != c.removed);
        }
    }
}

// The window layer hands in the desktop's trash: the body file goes there,
// whole, and only that file.
TEST_F(StampEditing, DeleteHandsTheBodyFileToTheGivenRemoval) {
    StampTable table = TableOf(kThree);
    WriteBody(1, "one\r\n");
    WriteBody(2, "two\r\n");
    const fs::path trash = app() / "trash";
    fs::create_directory(trash);
    std::vector<fs::path> handed;
    // The removal returns an error code, and an empty code counts as success.
    const RemoveFunction toTrash = [&](const fs::path& file) {
        handed.push_back(file);
        std::error_code ec;
        fs::rename(file, trash / file.filename(), ec);
        return ec;
    };
    ASSERT_FALSE(DeleteStamp(table, app(), 1, toTrash));
    // The removal is called once, with the full path of body 2.
    EXPECT_EQ(handed, std::vector<fs::path>{BodyPath(2)});
    EXPECT_EQ(test::ReadBytes(trash / "stp00002.txt"), "two\r\n");
    EXPECT_EQ(Body(1), u"one");

    // A removal that fails keeps the stamp and says so.
    const RemoveFunction refusing = [](const fs::path&) {
        // A removal that fails makes DeleteStamp keep the row and report the file it could not
        // remove.
        return std::make_error_code(std::errc::permission_denied);
    };
    const auto refusal = DeleteStamp(table, app(), 0, refusing);
    ASSERT_TRUE(refusal);
    EXPECT_NE(ToUtf8(refusal->text).find("stp00001.txt」を削除できませんでした"),
              std::string::npos);
    EXPECT_EQ(RowsOf(table), (Rows{{u"A", 1}, {u"C", 3}}));
}

TEST_F(StampEditing, DeleteOfAStampWhoseBodyIsAlreadyGoneSucceeds) {
    StampTable table = TableOf(kThree);
    // No body files exist here: a body already missing counts as removed, and the row goes.
    ASSERT_FALSE(DeleteStamp(table, app(), 0, RemoveFile));
    EXPECT_EQ(RowsOf(table), (Rows{{u"B", 2}, {u"C", 3}}));
}

TEST_F(StampEditing, DeleteKeepsABodyFileThatAnotherStampAlsoNames) {
    // Two rows share number 1. The file stays while any remaining row still names it.
    StampTable table = TableOf({{u"A", 1}, {u"A copy", 1}});
    WriteBody(1, "shared\r\n");
    ASSERT_FALSE(DeleteStamp(table, app(), 0, RemoveFile));
    EXPECT_EQ(RowsOf(table), (Rows{{u"A copy", 1}}));
    EXPECT_EQ(Body(1), u"shared");
}

// --- Closing ----------------------------------------------------------------

TEST_F(StampEditing, ClosingWritesTheIndexOrSaysWhyNot) {
    StampTable table = TableOf({{u"A", 1}, {u"B", 12}});
    const LocalDateTime now = test::At(2026, 12, 13, 11, 22, 33);
    SaveOutcome saved = SaveEditedStamps(app(), table, now);
    ASSERT_FALSE(saved.refusal);
    EXPECT_FALSE(saved.notice);
    EXPECT_EQ(test::ReadBytes(app() / "stamp.dat"), "A\r\n 1 \r\nB\r\n 12 \r\n");
    // After writing, the table keeps the exact bytes it wrote in IndexOnDisk.
    EXPECT_EQ(table.IndexOnDisk, "A\r\n 1 \r\nB\r\n 12 \r\n");

    test::TempFolder blocked;
    // stamp.dat is a non-empty folder here, so it cannot be replaced. The save is refused with a
    // Stop icon and names stamp.dat.
    test::WriteBytes(blocked.path() / "stamp.dat" / "inside", "x");
    saved = SaveEditedStamps(blocked.path(), table, now);
    ASSERT_TRUE(saved.refusal);
    EXPECT_EQ(saved.refusal->icon, MessageIcon::Stop);
    EXPECT_EQ(saved.refusal->title, u"");
    EXPECT_NE(ToUtf8(saved.refusal->text).find("stamp.dat"), std::string::npos);
}

// stamp.dat changed elsewhere while the editor was open: the editor's
// changes go onto that version; nothing of either is lost and no copy is
// needed. Only a file cut inside a record (still being written) is kept
// beside it as well, and one notice says where.
TEST_F(StampEditing, ClosingMergesAnOutsideChangeAndKeepsOnlyACutOne) {
    test::WriteBytes(app() / "stamp.dat", "A\r\n1\r\n");
    StampTable table;
    ASSERT_FALSE(LoadStampIndex(app(), table));
    // A row added straight to Slots, so the only difference from the loaded index is in the table.
    table.Slots.push_back({u"mine", 2});
    // The outside version adds a stamp in front of A. The merge keeps that order and appends ours
    // after A.
    const std::string outside = Sjis(u"外で足した") + "\r\n 7 \r\nA\r\n1\r\n";
    test::WriteBytes(app() / "stamp.dat", outside);

    const LocalDateTime now = test::At(2026, 12, 13, 9, 5, 7);
    SaveOutcome saved = SaveEditedStamps(app(), table, now);
    ASSERT_FALSE(saved.refusal);
    EXPECT_FALSE(saved.notice);
    EXPECT_EQ(test::ReadBytes(app() / "stamp.dat"),
              Sjis(u"外で足した") + "\r\n 7 \r\nA\r\n 1 \r\nmine\r\n 2 \r\n");
    // The table itself becomes the merged three, not only the file on disk.
    EXPECT_EQ(table.StampCount(), 3);
    // The outside file read whole, so no copy is kept.
    EXPECT_FALSE(fs::exists(app() / "stamp.dat.20261213-090507.txt"));

    // Cut inside its last record: merged as far as it reads, and kept.
    const std::string cut = "again\r\n 3 \r\nA\r\n 1 \r\nhalf";
    test::WriteBytes(app() / "stamp.dat", cut);
    saved = SaveEditedStamps(app(), table, now);
    ASSERT_TRUE(saved.notice);
    // The kept copy's name comes from the save time: At(2026, 12, 13, 9, 5, 7) gives
    // stamp.dat.20261213-090507.txt.
    const fs::path kept = app() / "stamp.dat.20261213-090507.txt";
    EXPECT_EQ(test::ReadBytes(kept), cut);
    EXPECT_EQ(saved.notice->icon, MessageIcon::Exclamation);
    EXPECT_EQ(saved.notice->title, u"Stamp");
    EXPECT_EQ(saved.notice->text, kOutsideChangeLead + (u"「" + PathText(kept) + u"」"));
}

// In a folder that a sync tool shares, a file rewritten with the same bytes
// looks like the newest change and wins over a real one made elsewhere: a
// save that changes nothing writes nothing.
TEST_F(StampEditing, NothingChangedNothingIsWritten) {
    test::WriteBytes(app() / "stamp.dat", "A\r\n 1 \r\n");
    WriteBody(1, Sjis(u"本文\r\n"));
    ASSERT_FALSE(WritePlacementFile(app(), {100, 200, 1000, 3405}));
    // Times are set a day back, so any rewrite would show up as a new time.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
    std::map<std::string, fs::file_time_type> times;  // as the file system keeps them
    for (const char* name : {"stamp.dat", "stamp.ini", "data/stp00001.txt"}) {
        fs::last_write_time(app() / name, old);
        // Times are read back after setting, since the file system may round what it stores.
        times[name] = fs::last_write_time(app() / name);
    }
    StampTable table;
    ASSERT_FALSE(LoadStampIndex(app(), table));
    // A change to the same title and body must leave every file time as it was and make no rename.
    ASSERT_FALSE(ChangeStamp(table, app(), 0, u"A", u"本文"));
    int renames = 0;
    const SaveOutcome saved =
        SaveEditedStamps(app(), table, test::At(2026, 12, 13, 9, 0),
                         [&renames](const fs::path& from, const fs::path& to) {
                             ++renames;
                             return ReplaceDurably(from, to);
                         });
    EXPECT_FALSE(saved.refusal);
    EXPECT_FALSE(saved.notice);
    EXPECT_EQ(renames, 0);
    // Writing the same placement again must not touch stamp.ini either.
    ASSERT_FALSE(WritePlacementFile(app(), {100, 200, 1000, 3405}));
    for (const char* name : {"stamp.dat", "stamp.ini", "data/stp00001.txt"}) {
        EXPECT_EQ(fs::last_write_time(app() / name), times[name]) << name;
    }

    // A change is written as before.
    ASSERT_FALSE(ChangeStamp(table, app(), 0, u"A2", u"本文"));
    EXPECT_FALSE(SaveEditedStamps(app(), table, test::At(2026, 12, 13, 9, 0)).refusal);
    // Once the title really changes, the index is written with the changed stamp under number 2.
    EXPECT_EQ(test::ReadBytes(app() / "stamp.dat"), "A2\r\n 2 \r\n");
    // A different placement does rewrite stamp.ini, and its time moves.
    ASSERT_FALSE(WritePlacementFile(app(), {100, 300, 1000, 3405}));
    EXPECT_NE(fs::last_write_time(app() / "stamp.ini"), times["stamp.ini"]);
}

TEST_F(StampEditing, AnOutsideChangeThatCannotBeKeptStopsTheSave) {
    test::WriteBytes(app() / "stamp.dat", "A\r\n1\r\n");
    StampTable table;
    ASSERT_FALSE(LoadStampIndex(app(), table));
    // The outside version is cut inside its last record, so the save must keep a copy of it first.
    test::WriteBytes(app() / "stamp.dat", "outside\r\n 1 \r\nhal");
    const LocalDateTime now = test::At(2026, 12, 13, 9, 5, 7);
    // The kept version cannot be put in place (a full disk, say).
    const SaveOutcome saved =
        SaveEditedStamps(app(), table, now, [](const fs::path& from, const fs::path& to) {
            // Only placing the kept copy fails; every other replacement goes through.
            if (to.filename() == "stamp.dat.20261213-090507.txt") {
                return std::make_error_code(std::errc::no_space_on_device);
            }
            return ReplaceDurably(from, to);
        });
    ASSERT_TRUE(saved.refusal);
    // Since the cut version could not be kept, the save stops and stamp.dat keeps the outside
    // bytes.
    EXPECT_EQ(test::ReadBytes(app() / "stamp.dat"), "outside\r\n 1 \r\nhal");
}

}  // namespace
}  // namespace mokulo
