#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/stamp_editing.h"
#include "core/stamp_merge.h"
#include "core/stamp_store.h"
#include "core/utf.h"
#include "test_support.h"

namespace mokulo {
namespace {

namespace fs = std::filesystem;

using test::RowsOf;
using test::Rows;
using test::TableOf;

// The three-way merge of the editor's table (ours) onto the disk's (theirs),
// both grown from the table the editor opened with (base). A change is a new
// pair: the changed stamp under a fresh number, replacing the old one.
TEST(MergeStampTables, EachSidesChangesSurvive) {
    const Rows base = {{u"A", 1}, {u"B", 2}, {u"C", 3}};
    struct Case {
        const char* name;
        Rows ours;
        Rows theirs;
        std::map<int, int> replaced;  // ours: fresh number -> the old one
        Rows merged;
        std::vector<std::u16string> keptDespiteDeletion;
    };
    const Case cases[] = {
        {"nothing on either side", base, base, {}, base, {}},
        {"add / add: both stay, ours after the row it follows",
         {{u"A", 1}, {u"B", 2}, {u"C", 3}, {u"ours", 40}},
         {{u"A", 1}, {u"B", 2}, {u"C", 3}, {u"theirs", 50}},
         {},
         {{u"A", 1}, {u"B", 2}, {u"C", 3}, {u"ours", 40}, {u"theirs", 50}},
         {}},
        {"add in the middle / add at the end",
         {{u"A", 1}, {u"ours", 40}, {u"B", 2}, {u"C", 3}},
         {{u"A", 1}, {u"B", 2}, {u"C", 3}, {u"theirs", 50}},
         {},
         {{u"A", 1}, {u"ours", 40}, {u"B", 2}, {u"C", 3}, {u"theirs", 50}},
         {}},
        {"change / change of one stamp: both versions stay",
         {{u"A", 1}, {u"B ours", 40}, {u"C", 3}},
         {{u"A", 1}, {u"B theirs", 50}, {u"C", 3}},
         {{40, 2}},
         {{u"A", 1}, {u"B ours", 40}, {u"B theirs", 50}, {u"C", 3}},
         {u"B ours"}},
        {"delete here / change there: their change stays",
         {{u"A", 1}, {u"C", 3}},
         {{u"A", 1}, {u"B theirs", 50}, {u"C", 3}},
         {},
         {{u"A", 1}, {u"B theirs", 50}, {u"C", 3}},
         {}},
        {"change here / delete there: kept, and said",
         {{u"A", 1}, {u"B ours", 40}, {u"C", 3}},
         {{u"A", 1}, {u"C", 3}},
         {{40, 2}},
         {{u"A", 1}, {u"B ours", 40}, {u"C", 3}},
         {u"B ours"}},
        {"delete there, untouched here: stays deleted",
         base,
         {{u"A", 1}, {u"C", 3}},
         {},
         {{u"A", 1}, {u"C", 3}},
         {}},
        {"delete here, added there: both done",
         {{u"B", 2}, {u"C", 3}},
         {{u"A", 1}, {u"B", 2}, {u"C", 3}, {u"theirs", 50}},
         {},
         {{u"B", 2}, {u"C", 3}, {u"theirs", 50}},
         {}},
        {"add here after a stamp deleted there: at the end",
         {{u"A", 1}, {u"B", 2}, {u"C", 3}, {u"ours", 40}},
         {{u"theirs", 50}, {u"A", 1}, {u"B", 2}},
         {},
         {{u"theirs", 50}, {u"A", 1}, {u"B", 2}, {u"ours", 40}},
         {}},
        {"move here / add there: our order, theirs after its row",
         {{u"C", 3}, {u"A", 1}, {u"B", 2}},
         {{u"A", 1}, {u"theirs", 50}, {u"B", 2}, {u"C", 3}},
         {},
         {{u"C", 3}, {u"A", 1}, {u"theirs", 50}, {u"B", 2}},
         {}},
        {"add here / move there: their order, ours after its row",
         {{u"A", 1}, {u"B", 2}, {u"C", 3}, {u"ours", 40}},
         {{u"C", 3}, {u"A", 1}, {u"B", 2}},
         {},
         {{u"C", 3}, {u"ours", 40}, {u"A", 1}, {u"B", 2}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MergedStamps merged =
            MergeStampTables(TableOf(base), TableOf(c.ours), TableOf(c.theirs), c.replaced);
        EXPECT_EQ(RowsOf(merged.table), c.merged);
        EXPECT_EQ(merged.keptDespiteDeletion, c.keptDespiteDeletion);
    }
}

class MergeOnClose : public ::testing::Test {
  protected:
    test::TempFolder folder;
    const fs::path& app() const { return folder.path(); }
    std::string Body(int number) const { return test::ReadBytes(app() / BodyFileName(number)); }
    // The stamps as stamp.dat lists them now, each with its body's bytes.
    std::map<std::string, std::string> Listed() const {
        StampTable table;
        EXPECT_FALSE(LoadStampIndex(app(), table));
        std::map<std::string, std::string> listed;
        for (const StampEntry& e : table.Slots) {
            listed[ToUtf8(e.Title)] = Body(e.FileNumber);
        }
        return listed;
    }
};

// Two machines, apart, both add a stamp under the same number; the sync tool
// brings the other's index and body over. Closing the editor gives this
// editor's stamp a fresh number with its own body: a renumbering, never a
// body lost or pasted under the wrong title.
TEST_F(MergeOnClose, ANumberBothMachinesTookIsGivenUpWithItsBody) {
    test::WriteBytes(app() / "stamp.dat", "A\r\n 1 \r\n");
    test::WriteBytes(app() / BodyFileName(1), "a\r\n");
    StampTable table;
    ASSERT_FALSE(LoadStampIndex(app(), table));
    int next = 8;
    ASSERT_FALSE(AddStamp(table, app(), u"A専用の八", u"Aの本文", [&next] { return next; }));
    ASSERT_EQ(table.Slot(2).FileNumber, 8);

    // The other machine's stamp 8 arrives, index and body.
    test::WriteBytes(app() / "stamp.dat", "A\r\n 1 \r\nB\r\n 8 \r\n");
    test::WriteBytes(app() / BodyFileName(8), "B's body HACHI\r\n");
    const SaveOutcome saved = SaveEditedStamps(app(), table, test::At(2026, 12, 13, 9, 0));
    ASSERT_FALSE(saved.refusal);
    const std::map<std::string, std::string> expected = {
        {"A", "a\r\n"},
        {"B", "B's body HACHI\r\n"},
        {"A専用の八", std::get<std::string>(EncodeCp932(u"Aの本文\r\n"))},
    };
    EXPECT_EQ(Listed(), expected);
    EXPECT_EQ(table.StampCount(), 3);
}

// Seeded trials: two machines add stamps apart; whatever numbers meet, the
// merge leaves every title pasting the body typed with it.
TEST_F(MergeOnClose, TrialsOfTwoMachinesAddingApartNeverMixABody) {
    for (unsigned seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        test::TempFolder here;
        test::WriteBytes(here.path() / "stamp.dat", "A\r\n 1 \r\n");
        test::WriteBytes(here.path() / BodyFileName(1), "a\r\n");
        StampTable mine;
        ASSERT_FALSE(LoadStampIndex(here.path(), mine));
        // Small number ranges make the two sides meet often.
        unsigned state = seed;
        auto draw = [&state] {
            state = state * 1103515245u + 12345u;
            return static_cast<int>(2 + (state >> 16) % 6);
        };
        for (int i = 0; i < 3; ++i) {
            const std::u16string text = u"mine" + FromUtf8(std::to_string(i));
            ASSERT_FALSE(AddStamp(mine, here.path(), text, text, draw));
        }
        // The other machine's three, written over the shared folder as a sync
        // tool would: its index, and its bodies over ours of the same number.
        std::string theirIndex = "A\r\n 1 \r\n";
        std::map<std::string, std::string> expected = {{"A", "a\r\n"}};
        std::set<int> used = {1};
        for (int i = 0; i < 3; ++i) {
            int n = draw();
            while (used.count(n) != 0) {
                n = n % 7 + 2;
            }
            used.insert(n);
            const std::string title = "theirs" + std::to_string(i);
            theirIndex += title + "\r\n " + std::to_string(n) + " \r\n";
            test::WriteBytes(here.path() / BodyFileName(n), title + " body\r\n");
            expected[title] = title + " body\r\n";
        }
        test::WriteBytes(here.path() / "stamp.dat", theirIndex);
        for (int i = 0; i < 3; ++i) {
            expected["mine" + std::to_string(i)] = "mine" + std::to_string(i) + "\r\n";
        }
        ASSERT_FALSE(SaveEditedStamps(here.path(), mine, test::At(2026, 12, 13, 9, 0)).refusal);
        StampTable saved;
        ASSERT_FALSE(LoadStampIndex(here.path(), saved));
        std::map<std::string, std::string> listed;
        for (const StampEntry& e : saved.Slots) {
            listed[ToUtf8(e.Title)] = test::ReadBytes(here.path() / BodyFileName(e.FileNumber));
        }
        EXPECT_EQ(listed, expected);
    }
}

}  // namespace
}  // namespace mokulo
