#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/bar_session.h"
#include "core/conflict_copies.h"
#include "core/stamp_store.h"
#include "core/utf.h"
#include "test_support.h"

namespace mokulo {
namespace {

namespace fs = std::filesystem;

TEST(ConflictCopyName, TheThreeToolsNamesAreKnownAndOthersAreNot) {
    struct Case {
        const char* name;
        std::optional<std::string> original;
        SyncTool tool = SyncTool::Syncthing;
    };
    const Case cases[] = {
        {"stamp.sync-conflict-20261213-101010-ABCDEFG.dat", "stamp.dat", SyncTool::Syncthing},
        {"stp00008.sync-conflict-20261213-101010-7XQ2ZZA.txt", "stp00008.txt", SyncTool::Syncthing},
        {"stamp (conflicted copy 2026-12-13 101010).dat", "stamp.dat", SyncTool::Nextcloud},
        {"stp00008 (conflicted copy 2026-12-13 101010).txt", "stp00008.txt", SyncTool::Nextcloud},
        {"stamp (Taro's conflicted copy 2026-12-13).dat", "stamp.dat", SyncTool::Dropbox},
        {"stamp (Taro's conflicted copy 2026-12-13 (1)).dat", "stamp.dat", SyncTool::Dropbox},
        {"stamp.dat", std::nullopt},
        {"stamp.dat.20261213-101010.txt", std::nullopt},  // the editor's own kept copy
        {"stamp.sync-conflict-2026-ABCDEFG.dat", std::nullopt},
        {"stamp.dat.3fa2c1d0.tmp", std::nullopt},
        // The original's name holds no line break; its extension has one dot.
        {"st\namp.sync-conflict-20261213-101010-ABCDEFG.dat", std::nullopt},
        {"stamp.sync-conflict-20261213-101010-ABCDEFG.tar.gz", std::nullopt},
        {"stamp (conflicted copy 2026-12-13 101010)", "stamp", SyncTool::Nextcloud},
        {"a (b) (Taro's conflicted copy 2026-12-13 (12)).txt", "a (b).txt", SyncTool::Dropbox},
        {"stamp (Taro's (x) conflicted copy 2026-12-13).dat", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = ParseConflictCopyName(c.name);
        ASSERT_EQ(parsed.has_value(), c.original.has_value());
        if (parsed) {
            EXPECT_EQ(parsed->original, *c.original);
            EXPECT_EQ(parsed->tool, c.tool);
        }
    }
}

std::vector<std::pair<std::string, std::string>> Listed(const fs::path& folder) {
    StampTable table;
    EXPECT_FALSE(LoadStampIndex(folder, table));
    std::vector<std::pair<std::string, std::string>> listed;
    for (const StampEntry& e : table.Slots) {
        listed.emplace_back(ToUtf8(e.Title), test::ReadBytes(folder / BodyFileName(e.FileNumber)));
    }
    return listed;
}

StartQuestions Questions(const fs::path& folder, std::vector<fs::path>& discarded) {
    StartQuestions q;
    q.start = {5000, 6000, 1000, 3405};
    q.screens = {TwipsRect{0, 0, 15360, 19200}};
    q.usageText = folder / "stamp.txt";
    q.discardFile = [&discarded](const fs::path& file) {
        discarded.push_back(file);
        return RemoveFile(file);
    };
    return q;
}

// Two machines each changed stamp.dat while apart; the sync tool kept one
// and put the other beside it, with the body both had changed. The bar takes
// in what only the copies hold, says so once, and the copies go.
TEST(ConflictCopies, WhatOnlyACopyHoldsJoinsTheListWithItsOwnBody) {
    test::TempFolder folder;
    const fs::path app = folder.path();
    // Kept: A's version. A added 8, renamed 2.
    test::WriteBytes(app / "stamp.dat", "one\r\n 1 \r\ntwo A\r\n 12 \r\nA's\r\n 8 \r\n");
    test::WriteBytes(app / "data/stp00001.txt", "1\r\n");
    test::WriteBytes(app / "data/stp00012.txt", "2 by A\r\n");
    test::WriteBytes(app / "data/stp00008.txt", "A's body\r\n");
    // Beside it: B's version. B added 8 too (an older copy of the program)
    // and 9, and changed the body of 1.
    test::WriteBytes(app / "stamp.sync-conflict-20261213-101010-BBBBBBB.dat",
                     "one\r\n 1 \r\ntwo\r\n 2 \r\nB's\r\n 8 \r\nB's nine\r\n 9 \r\n");
    test::WriteBytes(app / "data/stp00008.sync-conflict-20261213-101010-BBBBBBB.txt",
                     "B's body\r\n");
    test::WriteBytes(app / "data/stp00009.txt", "nine\r\n");
    test::WriteBytes(app / "data/stp00001 (conflicted copy 2026-12-13 101010).txt", "1 by B\r\n");
    // The same text as the file: nothing to add.
    test::WriteBytes(app / "data/stp00012.sync-conflict-20261213-101010-BBBBBBB.txt", "2 by A\r\n");

    test::FakeClock clock;
    std::vector<fs::path> discarded;
    BarSession session(app, clock);
    const StartAnswer answer = session.Load(Questions(app, discarded));
    ASSERT_TRUE(answer.run);
    ASSERT_EQ(answer.messages.size(), 1u);
    const std::string box = ToUtf8(answer.messages[0].text);
    EXPECT_NE(box.find("「B's」"), std::string::npos) << box;
    EXPECT_NE(box.find("「one（競合コピー）」"), std::string::npos) << box;

    const std::vector<std::pair<std::string, std::string>> expected = {
        {"one", "1\r\n"},
        {"two A", "2 by A\r\n"},
        {"A's", "A's body\r\n"},
        {"two", ""},  // its body went with A's change
        {"B's", "B's body\r\n"},
        {"B's nine", "nine\r\n"},
        {"one（競合コピー）", "1 by B\r\n"},
    };
    EXPECT_EQ(Listed(app), expected);
    EXPECT_EQ(session.Stamps().StampCount(), 7);
    EXPECT_EQ(discarded.size(), 4u);
    for (const auto& entry : fs::recursive_directory_iterator(app)) {
        EXPECT_FALSE(ParseConflictCopyName(entry.path().filename().string())) << entry.path();
    }

    // Taken in once: a second start finds nothing more to say.
    BarSession again(app, clock);
    std::vector<fs::path> none;
    EXPECT_TRUE(again.Load(Questions(app, none)).messages.empty());
    EXPECT_TRUE(none.empty());
}

// A copy that arrives while the bar runs is taken in at the folder's next
// change, unless the editor is open.
TEST(ConflictCopies, ACopyArrivingWhileTheBarRunsIsTakenInWhenTheEditorIsClosed) {
    test::TempFolder folder;
    const fs::path app = folder.path();
    test::WriteBytes(app / "stamp.dat", "one\r\n 1 \r\n");
    test::FakeClock clock;
    std::vector<fs::path> discarded;
    BarSession session(app, clock);
    ASSERT_TRUE(session.Load(Questions(app, discarded)).run);
    session.Started(1000);

    test::WriteBytes(app / "stamp (conflicted copy 2026-12-13 101010).dat",
                     "one\r\n 1 \r\nother\r\n 5 \r\n");
    session.EditorOpened();
    EXPECT_FALSE(session.IndexChangedOnDisk().message);
    session.EditorClosed();
    const BarEffects fx = session.IndexChangedOnDisk();
    ASSERT_TRUE(fx.message);
    EXPECT_TRUE(fx.refillList);
    ASSERT_EQ(session.Stamps().StampCount(), 2);
    EXPECT_EQ(test::ReadBytes(app / "stamp.dat"), "one\r\n 1 \r\nother\r\n 5 \r\n");
    EXPECT_EQ(discarded.size(), 1u);
    // Its own save brings no second look.
    const BarEffects after = session.IndexChangedOnDisk();
    EXPECT_FALSE(after.message || after.refillList || after.recheckIndex);
}

}  // namespace
}  // namespace mokulo
