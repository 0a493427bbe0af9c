#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/bar_session.h"
#include "core/file_io.h"
#include "core/utf.h"
#include "mokulo_version.h"
#include "test_support.h"

namespace mokulo {
namespace {

using test::At;
using test::FakeClock;
using test::TempFolder;
using test::WriteBytes;

std::string Show(const std::optional<std::u16string>& text) {
    return text ? ToUtf8(*text) : "(none)";
}

// A session over stamps of our own, started at a moment the test sets.
struct Bar {
    TempFolder folder;
    FakeClock clock;
    BarSession session{folder.path(), clock};

    // title, body pairs; the stamps get numbers 1, 2, …
    void Stamps(std::initializer_list<std::pair<std::u16string, std::string>> stamps) {
        int number = 0;
        for (const auto& [title, body] : stamps) {
            ++number;
            session.Stamps().Slots.push_back({title, number});
            char name[32];
            std::snprintf(name, sizeof name, "data/stp%05d.txt", number);
            WriteBytes(folder.path() / name, body);
        }
        session.Stamps().HighestFileNumber = number;
    }

    BarEffects Start(const LocalDateTime& now) {
        clock.now = now;
        return session.Started(1000);
    }

    BarEffects Tick(const LocalDateTime& now) {
        clock.now = now;
        return session.ClockTick([] { return 57; });
    }

    BarEffects Use(int row, std::u16string clipboard = u"") {
        return session.StampUsed(row, [clipboard] { return clipboard; });
    }

    BarEffects Type(std::u16string_view keys) {
        BarEffects last;
        for (char16_t key : keys) {
            last = session.KeyPress(key);
        }
        return last;
    }
};

TEST(BarSession, StartsIdleWithTheVersionCaption) {
    Bar bar;
    const BarEffects fx = bar.Start(At(2026, 12, 13, 9, 0));
    EXPECT_EQ(Show(fx.caption), "Mokulo Ver." MOKULO_VERSION);
    EXPECT_EQ(fx.calcTimer, TimerAction::Stop);
    EXPECT_EQ(bar.session.Calc().State(), CalcState::Idle);
    EXPECT_EQ(bar.session.Roll().State(), RollDownState::Off);
    EXPECT_EQ(Show(bar.Tick(At(2026, 12, 13, 9, 0, 1)).caption), " 57%  09:00:01  2026/12/13(日)");
}

TEST(BarSession, AStampUsedFillsTheClipboardAndRunsItsFirstLine) {
    Bar bar;
    bar.Stamps({{u"mail", "a@b.example\r\n"},
                {u"web", "GO http://x.example/\r\nmore\r\n"},
                {u"run", "RUN /no/such\r\n"},
                {u">>引用符追加", "ignored\r\n"},
                {u"big", std::string(32001, 'a')}});
    bar.Start(At(2026, 12, 13, 9, 0));

    BarEffects fx = bar.Use(0);
    EXPECT_TRUE(fx.clearClipboard);
    EXPECT_EQ(Show(fx.clipboard), "a@b.example");
    EXPECT_FALSE(fx.openTarget);

    fx = bar.Use(1);
    EXPECT_EQ(Show(fx.clipboard), "GO http://x.example/\r\nmore");
    EXPECT_EQ(Show(fx.openTarget), "http://x.example/");
    // Opened: no word. Any failure but a missing target: no word either.
    EXPECT_FALSE(bar.session.ShellAnswered(ShellAnswer::Opened).message);
    bar.Use(1);
    EXPECT_FALSE(bar.session.ShellAnswered(ShellAnswer::OtherFailure).message);

    fx = bar.Use(2);
    EXPECT_EQ(Show(fx.openTarget), "/no/such");
    fx = bar.session.ShellAnswered(ShellAnswer::FileNotFound);
    EXPECT_TRUE(fx.beep);
    ASSERT_TRUE(fx.message);
    EXPECT_EQ(ToUtf8(fx.message->title), "指定されたファイルを起動できません");
    EXPECT_EQ(fx.message->icon, MessageIcon::None);

    // The quote stamp works on the clipboard's text, and does not clear it first.
    fx = bar.Use(3, u"line 1\r\nline 2");
    EXPECT_FALSE(fx.clearClipboard);
    EXPECT_EQ(Show(fx.clipboard), ">>line 1\r\n>>line 2");

    fx = bar.Use(4);
    EXPECT_FALSE(fx.clipboard);
    EXPECT_FALSE(fx.clearClipboard);
    ASSERT_TRUE(fx.message);
    EXPECT_EQ(fx.message->icon, MessageIcon::Stop);
    EXPECT_EQ(ToUtf8(fx.message->text), "スタンプデータが３２ｋＢを超えているので表示できません");

    // A row past the table, or none, does nothing.
    EXPECT_FALSE(bar.Use(5).clipboard);
    EXPECT_FALSE(bar.Use(-1).clipboard);
}

// A click's body is read when the button goes down, so the release only
// hands it over; any sign that it may have changed since has it read again.
TEST(BarSession, ABodyReadAtThePressIsHandedOverAtTheRelease) {
    Bar bar;
    bar.Stamps({{u"mail", "first\r\n"}, {u"web", "second\r\n"}});
    bar.Start(At(2026, 12, 13, 9, 0));
    const auto rewrite = [&](const std::string& body) {
        WriteBytes(bar.folder.path() / "data/stp00001.txt", body);
    };

    // The body as it was at the press: the release reads no file.
    bar.session.RowPressed(0);
    rewrite("changed after the press\r\n");
    EXPECT_EQ(Show(bar.Use(0).clipboard), "first");

    // Each press is used once: the next use of the row reads the file.
    EXPECT_EQ(Show(bar.Use(0).clipboard), "changed after the press");

    // The button came up on another row: that row's body, read then.
    bar.session.RowPressed(0);
    EXPECT_EQ(Show(bar.Use(1).clipboard), "second");

    // The folder's watch reported a change, the button came up having chosen
    // no row, or the editor opened: the press's body is dropped.
    bar.session.RowPressed(0);
    rewrite("after a reported change\r\n");
    bar.session.IndexChangedOnDisk();
    EXPECT_EQ(Show(bar.Use(0).clipboard), "after a reported change");
    bar.session.RowPressed(0);
    bar.session.RowPressed(-1);
    rewrite("after a release on no row\r\n");
    EXPECT_EQ(Show(bar.Use(0).clipboard), "after a release on no row");
    bar.session.RowPressed(0);
    bar.session.EditorOpened();
    bar.session.EditorClosed();
    rewrite("after the editor\r\n");
    EXPECT_EQ(Show(bar.Use(0).clipboard), "after the editor");

    // The row holds another stamp by the release (stamp.dat changed): that
    // stamp's body.
    bar.session.RowPressed(0);
    std::swap(bar.session.Stamps().Slots[0], bar.session.Stamps().Slots[1]);
    EXPECT_EQ(Show(bar.Use(0).clipboard), "second");
}

TEST(BarSession, AnAlarmRingsDuringACalculationAndOkGivesTheCaptionBack) {
    Bar bar;
    bar.Stamps({{u"12:00 会議", "x\r\n"}, {u"12:05 later", "y\r\n"}});
    bar.Start(At(2026, 12, 13, 11, 59, 30));
    bar.Type(u"7+");

    BarEffects fx = bar.Tick(At(2026, 12, 13, 12, 0, 0));
    EXPECT_FALSE(fx.caption);  // the calculator keeps it
    EXPECT_EQ(Show(fx.alarmText), "12:00 会議");
    // While its window is open the alarm does not ring again.
    EXPECT_FALSE(bar.Tick(At(2026, 12, 13, 12, 0, 1)).alarmText);

    fx = bar.session.AlarmOk();
    EXPECT_EQ(Show(fx.caption), "● 時計に戻ります ●");
    EXPECT_EQ(fx.calcTimer, TimerAction::None);
    EXPECT_FALSE(fx.alarmText);
    EXPECT_EQ(bar.session.Calc().State(), CalcState::Idle);
    EXPECT_EQ(ToUtf8(bar.session.Alarms().TimeAlarmAt), "12:05");
    // A second OK (Esc after the click) changes nothing.
    EXPECT_FALSE(bar.session.AlarmOk().caption);
    EXPECT_FALSE(bar.Tick(At(2026, 12, 13, 12, 0, 2)).alarmText);
}

TEST(BarSession, TheDateAlarmOfTheSameMinuteRingsAfterTheTimeAlarmsOk) {
    Bar bar;
    bar.Stamps({{u"26/12/13 12:00 date", "x\r\n"}, {u"12:00 time", "y\r\n"}});
    bar.Start(At(2026, 12, 13, 11, 0));
    EXPECT_EQ(Show(bar.Tick(At(2026, 12, 13, 12, 0, 5)).alarmText), "12:00 time");
    const BarEffects fx = bar.session.AlarmOk();
    EXPECT_EQ(Show(fx.alarmText), "26/12/13 12:00 date");
    EXPECT_TRUE(bar.session.AlarmWindowOpen());
    EXPECT_FALSE(bar.session.AlarmOk().alarmText);
    EXPECT_FALSE(bar.session.AlarmWindowOpen());
}

TEST(BarSession, DivisionByZeroKeepsTheSumShownUntilItsBoxIsClosed) {
    Bar bar;
    bar.Start(At(2026, 12, 13, 9, 0));
    const BarEffects fx = bar.Type(u"8/0=");
    ASSERT_TRUE(fx.message);
    EXPECT_EQ(ToUtf8(fx.message->text), "０では割り算できないんですよ。");
    EXPECT_EQ(fx.message->icon, MessageIcon::Exclamation);
    EXPECT_FALSE(bar.Tick(At(2026, 12, 13, 9, 0, 1)).caption);  // the box is open
    const BarEffects closed = bar.session.MessageClosed();
    EXPECT_EQ(Show(closed.caption), "●時計に戻ります●");
    EXPECT_EQ(Show(bar.Tick(At(2026, 12, 13, 9, 0, 2)).caption), " 57%  09:00:02  2026/12/13(日)");
    // Any other box closing has nothing to follow it.
    EXPECT_FALSE(bar.session.MessageClosed().caption);
}

TEST(BarSession, TheEditorClosingRefillsRearmsAndResets) {
    Bar bar;
    bar.Start(At(2026, 12, 13, 9, 0));
    bar.Type(u"12+3");
    bar.session.Stamps().Slots.push_back({u"10:00 new", 1});
    const BarEffects fx = bar.session.EditorClosed();
    EXPECT_TRUE(fx.refillList);
    EXPECT_EQ(Show(fx.caption), "Mokulo Ver." MOKULO_VERSION);
    EXPECT_EQ(fx.calcTimer, TimerAction::Stop);
    EXPECT_EQ(bar.session.Calc().State(), CalcState::Idle);
    EXPECT_EQ(ToUtf8(bar.session.Alarms().TimeAlarmAt), "10:00");
}

}  // namespace
}  // namespace mokulo

namespace mokulo {
namespace {

StartQuestions Questions(const std::filesystem::path& folder) {
    StartQuestions q;
    q.start = {5000, 6000, 1000, 3405};
    q.screens = {TwipsRect{0, 0, 15360, 19200}};
    q.usageText = folder / "stamp.txt";
    return q;
}

TEST(BarSession, FirstStartWritesTheStampsAndThePlace) {
    test::TempFolder folder;
    test::FakeClock clock;
    BarSession session(folder.path(), clock);
    const StartAnswer answer = session.Load(Questions(folder.path()));
    EXPECT_TRUE(answer.run);
    EXPECT_TRUE(answer.messages.empty());
    EXPECT_EQ(session.Stamps().StampCount(), 4);
    EXPECT_EQ(answer.placed, (TwipsRect{5000, 6000, 1000, 3405}));
    EXPECT_EQ(test::ReadBytes(folder.path() / "stamp.ini"),
              " 5000 \r\n 6000 \r\n 1000 \r\n 3405 \r\n");
}

TEST(BarSession, ASecondCopyOrAFolderThatCannotBeMadeReadsAndWritesNothing) {
    test::TempFolder folder;
    test::FakeClock clock;
    BarSession session(folder.path(), clock);
    StartQuestions q = Questions(folder.path());
    int made = 0;
    q.anotherInstanceRunning = [] { return true; };
    q.makeDataFolder = [&made] {
        ++made;
        return std::u16string();
    };
    StartAnswer answer = session.Load(q);
    EXPECT_FALSE(answer.run);
    ASSERT_EQ(answer.messages.size(), 1u);
    EXPECT_EQ(answer.messages[0], (BarMessage{u"すでに起動されています。", MessageIcon::None, {}}));
    EXPECT_EQ(answer.exitStatus, 0);  // a second copy ends as meant
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));

    q.anotherInstanceRunning = [] { return false; };
    q.makeDataFolder = [] { return std::u16string(u"no folder"); };
    answer = session.Load(q);
    EXPECT_FALSE(answer.run);
    ASSERT_EQ(answer.messages.size(), 1u);
    EXPECT_EQ(answer.messages[0], (BarMessage{u"no folder", MessageIcon::Stop, {}}));
    EXPECT_EQ(answer.exitStatus, 1);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST(BarSession, ADamagedOrFarPlaceStartsWhereAFirstRunWould) {
    struct Case {
        std::string ini;
        TwipsRect placed;
    };
    const Case cases[] = {
        {"garbage\r\n", {5000, 6000, 1000, 3405}},
        {" 1 \r\n 2 \r\n", {5000, 6000, 1000, 3405}},
        {" 1E+30 \r\n 0 \r\n 1000 \r\n 3405 \r\n", {5000, 6000, 1000, 3405}},
        // At the screen's bottom edge: pulled back so that the bar shows.
        {" 15360 \r\n-500 \r\n 1200 \r\n 3600 \r\n", {14160, -500, 1200, 3600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        test::TempFolder folder;
        test::FakeClock clock;
        test::WriteBytes(folder.path() / "stamp.dat", "a\r\n 1 \r\n");
        test::WriteBytes(folder.path() / "stamp.ini", c.ini);
        BarSession session(folder.path(), clock);
        const StartAnswer answer = session.Load(Questions(folder.path()));
        EXPECT_TRUE(answer.run);
        EXPECT_EQ(answer.placed, c.placed);
        // Left as it is until the bar closes and writes a sound one.
        EXPECT_EQ(test::ReadBytes(folder.path() / "stamp.ini"), c.ini);
    }
}

// Two machines on one data folder (a synced folder), each with a place file
// of its own: each bar comes back where it was left on that machine, and the
// folder's stamp.ini, read once for each machine's first start, is never written.
TEST(BarSession, MachinesSharingAFolderEachComeBackWhereTheirBarWasLeft) {
    test::TempFolder shared;
    test::TempFolder settings;
    test::FakeClock clock;
    // Places of their own lie in folders not made yet.
    const std::filesystem::path here = settings.path() / "here" / "places" / "key.ini";
    const std::filesystem::path there = settings.path() / "there" / "places" / "key.ini";
    // Starts the bar with `placeFile`, closes it at `leftAt` and says where it stood.
    const auto run = [&](const std::filesystem::path& placeFile, const TwipsRect& leftAt) {
        BarSession session(shared.path(), clock, placeFile);
        const StartAnswer answer = session.Load(Questions(shared.path()));
        EXPECT_TRUE(answer.run);
        EXPECT_TRUE(answer.messages.empty());
        EXPECT_FALSE(session.Closing(leftAt).message);
        return answer.placed;
    };
    const TwipsRect before{7000, 8000, 1200, 3600};
    const std::string folderIni = " 7000 \r\n 8000 \r\n 1200 \r\n 3600 \r\n";
    test::WriteBytes(shared.path() / "stamp.ini", folderIni);

    // First starts: the place the bar had in the folder carries over to both.
    EXPECT_EQ(run(here, {100, 200, 1000, 3405}), before);
    EXPECT_EQ(run(there, {9000, 300, 1100, 4000}), before);
    EXPECT_EQ(test::ReadBytes(here), " 100 \r\n 200 \r\n 1000 \r\n 3405 \r\n");

    // A sync tool bringing another stamp.ini changes nothing any more.
    const std::string synced = " 1 \r\n 2 \r\n 1000 \r\n 3405 \r\n";
    test::WriteBytes(shared.path() / "stamp.ini", synced);
    EXPECT_EQ(run(here, {100, 200, 1000, 3405}), (TwipsRect{100, 200, 1000, 3405}));
    EXPECT_EQ(run(there, {9000, 300, 1100, 4000}), (TwipsRect{9000, 300, 1100, 4000}));
    EXPECT_EQ(test::ReadBytes(shared.path() / "stamp.ini"), synced);

    // A folder without stamp.ini: the first-run place, kept in this
    // machine's file, and none written into the folder.
    test::TempFolder fresh;
    const std::filesystem::path own = settings.path() / "fresh.ini";
    BarSession session(fresh.path(), clock, own);
    EXPECT_EQ(session.Load(Questions(fresh.path())).placed, (TwipsRect{5000, 6000, 1000, 3405}));
    EXPECT_EQ(test::ReadBytes(own), " 5000 \r\n 6000 \r\n 1000 \r\n 3405 \r\n");
    EXPECT_FALSE(session.Closing({10, 20, 1000, 3405}).message);
    EXPECT_FALSE(std::filesystem::exists(fresh.path() / "stamp.ini"));
}

// A portable copy names the folder's own stamp.ini: written on the first
// start, read on the next, rewritten at closing.
TEST(BarSession, APortableCopyKeepsItsPlaceInTheFoldersStampIni) {
    test::TempFolder folder;
    test::FakeClock clock;
    const std::filesystem::path ini = folder.path() / "stamp.ini";
    {
        BarSession session(folder.path(), clock, ini);
        EXPECT_EQ(session.Load(Questions(folder.path())).placed,
                  (TwipsRect{5000, 6000, 1000, 3405}));
        EXPECT_EQ(test::ReadBytes(ini), " 5000 \r\n 6000 \r\n 1000 \r\n 3405 \r\n");
        EXPECT_FALSE(session.Closing({100, 200, 1000, 3405}).message);
    }
    BarSession session(folder.path(), clock, ini);
    EXPECT_EQ(session.Load(Questions(folder.path())).placed, (TwipsRect{100, 200, 1000, 3405}));
    EXPECT_EQ(test::ReadBytes(ini), " 100 \r\n 200 \r\n 1000 \r\n 3405 \r\n");
}

TEST(BarSession, AnUnreadableIndexEndsTheStartWithItsReason) {
    test::TempFolder folder;
    test::FakeClock clock;
    std::filesystem::create_directory(folder.path() / "stamp.dat");
    BarSession session(folder.path(), clock);
    const StartAnswer answer = session.Load(Questions(folder.path()));
    EXPECT_FALSE(answer.run);
    ASSERT_EQ(answer.messages.size(), 1u);
    EXPECT_EQ(answer.messages[0].icon, MessageIcon::Stop);
    EXPECT_NE(ToUtf8(answer.messages[0].text).find("読み込めませんでした"), std::string::npos);
    EXPECT_EQ(answer.exitStatus, 1);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "stamp.ini"));
}

// A folder whose stamp.dat is gone but whose bodies are there: the start
// keeps every body, lists each after the defaults and says so once.
TEST(BarSession, AFirstStartOverBodiesKeepsThemAndSaysSoOnce) {
    test::TempFolder folder;
    test::FakeClock clock;
    for (int n = 1; n <= 5; ++n) {
        test::WriteBytes(folder.path() / ("data/stp0000" + std::to_string(n) + ".txt"),
                         "text " + std::to_string(n) + "\r\n");
    }
    {
        BarSession session(folder.path(), clock);
        const StartAnswer answer = session.Load(Questions(folder.path()));
        ASSERT_TRUE(answer.run);
        ASSERT_EQ(answer.messages.size(), 1u);
        EXPECT_NE(ToUtf8(answer.messages[0].text).find("5 件"), std::string::npos)
            << ToUtf8(answer.messages[0].text);
        EXPECT_EQ(session.Stamps().StampCount(), 9);
        EXPECT_EQ(ToUtf8(session.Stamps().Slot(9).Title), "text 5");
    }
    for (int n = 1; n <= 5; ++n) {
        EXPECT_EQ(test::ReadBytes(folder.path() / ("data/stp0000" + std::to_string(n) + ".txt")),
                  "text " + std::to_string(n) + "\r\n");
    }
    BarSession again(folder.path(), clock);
    const StartAnswer answer = again.Load(Questions(folder.path()));
    EXPECT_TRUE(answer.run);
    EXPECT_TRUE(answer.messages.empty());
    EXPECT_EQ(again.Stamps().StampCount(), 9);
}

#ifndef _WIN32
// A stamp.dat that is there but cannot be read is no first run: the start
// says which file and why, writes nothing and ends as a failure.
TEST(BarSession, AnIndexThatIsThereButCannotBeReadIsNoFirstRun) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        const char* reason;  // part of the system's text, as strerror gives it
    };
    namespace fs = std::filesystem;
    const Case cases[] = {
        {"a link to a drive not mounted",
         [](const fs::path& f) { fs::create_symlink("/media/none/stamp.dat", f / "stamp.dat"); },
         "No such file"},
        {"a loop of links",
         [](const fs::path& f) {
             fs::create_symlink("loop", f / "stamp.dat");
             fs::create_symlink("stamp.dat", f / "loop");
         },
         "symbolic links"},
        {"a folder", [](const fs::path& f) { fs::create_directory(f / "stamp.dat"); }, "directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder folder;
        test::FakeClock clock;
        test::WriteBytes(folder.path() / "data/stp00001.txt", "mine\r\n");
        c.make(folder.path());
        std::set<fs::path> before;
        for (const auto& e : fs::recursive_directory_iterator(folder.path())) {
            before.insert(e.path());
        }
        BarSession session(folder.path(), clock);
        const StartAnswer answer = session.Load(Questions(folder.path()));
        EXPECT_FALSE(answer.run);
        EXPECT_EQ(answer.exitStatus, 1);
        ASSERT_EQ(answer.messages.size(), 1u);
        const std::string text = ToUtf8(answer.messages[0].text);
        EXPECT_NE(text.find(ToUtf8(PathText(folder.path() / "stamp.dat"))), std::string::npos)
            << text;
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        std::set<fs::path> after;
        for (const auto& e : fs::recursive_directory_iterator(folder.path())) {
            after.insert(e.path());
        }
        EXPECT_EQ(after, before);
        EXPECT_EQ(test::ReadBytes(folder.path() / "data/stp00001.txt"), "mine\r\n");
    }
}
#endif

// Another program changes stamp.dat while the bar runs: the list and the
// alarms follow once two looks at the file agree, unless the editor is open;
// the bar's own saves and a file that cannot be read change nothing.
TEST(BarSession, AnOutsideChangeOfTheIndexIsLoadedWhileTheEditorIsClosed) {
    test::TempFolder folder;
    test::FakeClock clock;
    clock.now = At(2026, 12, 13, 9, 0);
    const std::filesystem::path index = folder.path() / "stamp.dat";
    test::WriteBytes(index, "a\r\n 1 \r\nb\r\n 9 \r\n");
    BarSession session(folder.path(), clock);
    ASSERT_TRUE(session.Load(Questions(folder.path())).run);
    session.Started(1000);
    EXPECT_FALSE(session.IndexChangedOnDisk().recheckIndex);

    test::WriteBytes(index, "10:00 会議\r\n 2 \r\n");
    BarEffects fx = session.IndexChangedOnDisk();
    EXPECT_TRUE(fx.recheckIndex);
    EXPECT_FALSE(fx.refillList);
    fx = session.IndexChangedOnDisk();
    EXPECT_TRUE(fx.refillList);
    EXPECT_FALSE(fx.recheckIndex);
    ASSERT_EQ(session.Stamps().StampCount(), 1);
    EXPECT_EQ(ToUtf8(session.Alarms().TimeAlarmAt), "10:00");
    // 9 was given out in this run and is not given out again.
    EXPECT_EQ(session.Stamps().HighestFileNumber, 9);
    fx = session.IndexChangedOnDisk();
    EXPECT_FALSE(fx.refillList || fx.recheckIndex);

    session.EditorOpened();
    test::WriteBytes(index, "c\r\n 3 \r\n");
    EXPECT_FALSE(session.IndexChangedOnDisk().recheckIndex);
    EXPECT_EQ(session.Stamps().StampCount(), 1);
    session.EditorClosed();
    EXPECT_TRUE(session.IndexChangedOnDisk().recheckIndex);
    EXPECT_TRUE(session.IndexChangedOnDisk().refillList);

    std::filesystem::remove(index);
    std::filesystem::create_directory(index);
    fx = session.IndexChangedOnDisk();
    EXPECT_FALSE(fx.refillList || fx.recheckIndex);
    EXPECT_EQ(ToUtf8(session.Stamps().Slot(1).Title), "c");
}

// Another program writes stamp.dat in place, in parts: no part is taken
// until the whole file has stood still, so no title ever pastes another
// stamp's body.
TEST(BarSession, AnIndexStillBeingWrittenIsNotLoaded) {
    test::TempFolder folder;
    test::FakeClock clock;
    const std::filesystem::path index = folder.path() / "stamp.dat";
    const std::string whole = "挨拶\r\n 1 \r\n住所\r\n 2 \r\n署名\r\n 3 \r\n";
    test::WriteBytes(index, "old\r\n 7 \r\n");
    BarSession session(folder.path(), clock);
    ASSERT_TRUE(session.Load(Questions(folder.path())).run);
    session.Started(1000);

    // Cut inside a title, before a number, inside a number: never taken,
    // however often asked.
    const std::size_t lastTitle = whole.find("署名");
    for (std::size_t cut : {lastTitle + 3, lastTitle + 8, whole.size() - 3}) {
        SCOPED_TRACE(cut);
        test::WriteBytes(index, whole.substr(0, cut));
        for (int look = 0; look < 3; ++look) {
            const BarEffects fx = session.IndexChangedOnDisk();
            EXPECT_FALSE(fx.refillList);
            EXPECT_FALSE(fx.recheckIndex);
        }
        EXPECT_EQ(ToUtf8(session.Stamps().Slot(1).Title), "old");
    }
    // A part that ends at a record's end waits for a second look, and the
    // writer's next part comes first.
    test::WriteBytes(index, whole.substr(0, lastTitle));
    EXPECT_TRUE(session.IndexChangedOnDisk().recheckIndex);
    test::WriteBytes(index, whole);
    EXPECT_TRUE(session.IndexChangedOnDisk().recheckIndex);
    EXPECT_TRUE(session.IndexChangedOnDisk().refillList);
    ASSERT_EQ(session.Stamps().StampCount(), 3);
    EXPECT_EQ(session.Stamps().Slot(3).FileNumber, 3);
}

// A tiling window manager lays the bar out as a tile (i3: 640 × 800 pixels
// at 0, 0). That size is its, not the bar's: closing keeps the bar's own
// last size, from its start or a drag of the user's, at the place it stands.
TEST(BarSession, ASizeTheWindowManagerForcedIsNeverKept) {
    const TwipsRect tile{0, 0, 12000, 9600};
    struct Case {
        const char* what;
        std::vector<std::pair<TwipsRect, bool>> resizes;  // outer, forced
        TwipsRect closingAt;
        std::string kept;
    };
    const Case cases[] = {
        {"forced at start", {{tile, true}}, tile, " 0 \r\n 0 \r\n 1000 \r\n 3405 \r\n"},
        {"forced, then moved",
         {{tile, true}},
         {300, 450, 12000, 9600},
         " 300 \r\n 450 \r\n 1000 \r\n 3405 \r\n"},
        {"dragged, then forced",
         {{{5000, 6000, 1500, 4200}, false}, {tile, true}},
         tile,
         " 0 \r\n 0 \r\n 1500 \r\n 4200 \r\n"},
        {"forced, then dragged",
         {{tile, true}, {{0, 0, 1200, 3900}, false}},
         {0, 0, 1200, 3900},
         " 0 \r\n 0 \r\n 1200 \r\n 3900 \r\n"},
        {"never forced",
         {{{5000, 6000, 1500, 4200}, false}},
         {5000, 6000, 1500, 4200},
         " 5000 \r\n 6000 \r\n 1500 \r\n 4200 \r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempFolder folder;
        test::FakeClock clock;
        BarSession session(folder.path(), clock);
        ASSERT_EQ(session.Load(Questions(folder.path())).placed,
                  (TwipsRect{5000, 6000, 1000, 3405}));
        for (const auto& [outer, forced] : c.resizes) {
            session.Resized(outer, forced);
        }
        EXPECT_FALSE(session.Closing(c.closingAt).message);
        EXPECT_EQ(test::ReadBytes(folder.path() / "stamp.ini"), c.kept);
    }
}

TEST(BarSession, TheBarsMeasuresSizeTheListRollItDownAndAreKeptAtClose) {
    Bar bar;
    bar.Start(At(2026, 12, 13, 9, 0));
    const TwipsRect outer{5000, 6000, 1000, 3405};
    EXPECT_EQ(bar.session.Resized(outer).listSize, (ListSize{700, 3035}));

    // Down to the screen's bottom (11520 twips), then back to where it was.
    BarEffects fx = bar.session.DoubleClicked(outer, {TwipsRect{0, 0, 11520, 15360}});
    ASSERT_TRUE(fx.place);
    EXPECT_EQ(*fx.place, (TwipsRect{5000, 6000, 6520, 3405}));
    EXPECT_EQ(bar.session.Roll().State(), RollDownState::On);
    fx = bar.session.DoubleClicked(*fx.place, {TwipsRect{0, 0, 11520, 15360}});
    ASSERT_TRUE(fx.place);
    EXPECT_EQ(*fx.place, outer);

    EXPECT_FALSE(bar.session.Closing(outer).message);
    EXPECT_EQ(test::ReadBytes(bar.folder.path() / "stamp.ini"),
              " 5000 \r\n 6000 \r\n 1000 \r\n 3405 \r\n");

    // A place that cannot be written is said, and the bar still closes.
    std::filesystem::remove(bar.folder.path() / "stamp.ini");
    std::filesystem::create_directory(bar.folder.path() / "stamp.ini");
    const BarEffects failed = bar.session.Closing(outer);
    ASSERT_TRUE(failed.message);
    EXPECT_EQ(failed.message->icon, MessageIcon::Stop);
    EXPECT_NE(ToUtf8(failed.message->text).find("stamp.ini"), std::string::npos)
        << ToUtf8(failed.message->text);
}

}  // namespace
}  // namespace mokulo
