/*
 * Tests a StampBar as a user meets it: each test builds its own BarFixture, starts the bar, drives
 * it with mouse, key and accessibility events or with direct calls such as ClockTick, then checks
 * what the fixture recorded. Those records are the clipboard text and its clear count, the shell
 * targets, the beeps, the message boxes with text, icon and title, and the files in the fixture's
 * folder. The bar's caption doubles as the calculator's display and the clock, so many checks read
 * windowTitle. Helpers in the anonymous namespace find rows, write stamp files, find the open menu
 * and compare screenshots by WCAG contrast.
 */
#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>

#include "accessible_tree.h"
#include "bar_fixture.h"
#include "core/placement_file.h"
#include "find_control.h"
#include "mokulo_version.h"
#include "platform/twips.h"
#include "rendered_contrast.h"
#include "ui/alarm_window.h"
#include "ui/stamp_list.h"

using namespace mokulo;
using namespace mokulo::ui;
using mokulo::test::Control;
using ui::test::At;
using ui::test::BarFixture;
using ui::test::ContrastRatio;

namespace {

// visualItemRect is in viewport coordinates, so this point is meant for events sent to the list's
// viewport, not to the list itself.
QPoint RowCentre(StampList* list, int row) {
    return list->visualItemRect(list->item(row)).center();
}

using ui::test::ClickRow;

// Stamps of our own: title lines and body texts, all ASCII or Shift-JIS safe.
void WriteStamps(BarFixture& f, const std::string& index) {
    // In these tests each entry is a title line followed by a number line, and the number 1 pairs
    // with data/stp00001.txt as that stamp's body.
    ui::test::WriteBytes(f.folder() / "stamp.dat", index);
}

// The bar's menu, when one is open.
QMenu* ShownMenu(StampBar& bar) {
    // Several menus named BarMenu may exist as children at once, so only a visible one counts as
    // open.
    for (QMenu* open : bar.findChildren<QMenu*>("BarMenu")) {
        if (open->isVisible()) {
            return open;
        }
    }
    // No visible menu gives nullptr, which the tests check with QVERIFY.
    return nullptr;
}

// The bar, started, shown and holding the keyboard, as the user finds it.
StampBar& StartActive(BarFixture& f) {
    StampBar& bar = f.StartShown();
    // Both calls are made because activation goes through the window system and may be refused or
    // delayed; the wait below settles it.
    bar.activateWindow();
    QApplication::setActiveWindow(&bar);
    // qFatal ends the whole run, not just this test, since focus and key checks made on an
    // inactive window would fail for reasons unrelated to the bar.
    if (!QTest::qWaitForWindowActive(&bar)) {
        qFatal("the bar did not become active");
    }
    return bar;
}

// Pixels of two pictures of one control that differ by 3:1 or more, as a
// focus mark must from what it replaces to be seen.
int ClearlyChangedPixels(const QImage& before, const QImage& after) {
    int changed = 0;
    // Only the area both pictures share is compared, so pictures of different sizes are never read
    // out of bounds.
    for (int y = 0; y < std::min(before.height(), after.height()); ++y) {
        for (int x = 0; x < std::min(before.width(), after.width()); ++x) {
            // QColor built from a QRgb drops the alpha, so only the drawn colour counts. Black
            // against white scores 21 and counts; two greys at 2.5:1 do not.
            if (ContrastRatio(QColor(before.pixel(x, y)), QColor(after.pixel(x, y))) >= 3) {
                ++changed;
            }
        }
    }
    return changed;
}

}  // namespace

// Each private slot is a test that QtTest runs in order. A slot ending in _data fills a table, and
// its partner runs once per row, reading the columns with QFETCH.
class StampBarTest : public QObject {
    Q_OBJECT

  private slots:
    void firstRunCreatesTheStampsAndShowsThem() {
        BarFixture f;
        // The clock is set before Create so that Start reads 9:00.
        f.clock.now = At(9, 0);
        StampBar& bar = f.Create();
        // Start returns true only when this copy may run and its files could be made.
        QVERIFY(bar.Start());
        QCOMPARE(bar.windowTitle(), QStringLiteral("Mokulo Ver." MOKULO_VERSION));
        // A first run gets four default stamps, the last being the quote stamp.
        QCOMPARE(f.controls.stampList->count(), 4);
        QCOMPARE(f.controls.stampList->item(3)->text(), QStringLiteral(">>引用符追加"));
        // -1 means no row selected; SelectedRow reports that after a fresh start.
        QCOMPARE(f.controls.stampList->SelectedRow(), -1);
        // Bodies live in data/stpNNNNN.txt, so the fourth default stamp's body exists after start.
        QVERIFY(std::filesystem::exists(f.folder() / "data" / "stp00004.txt"));
        // The calculator's timer sleeps until a key is typed, while the clock's timer runs from
        // the start.
        QVERIFY(!f.controls.calcTimer->isActive());
        QVERIFY(f.controls.clockTimer->isActive());
        // The compiled-in icon, pixel for pixel the drawing's PNGs: stored
        // pixels left behind by a new drawing, or compressed by the resource
        // compiler, would show as another picture or as noise.
        QCOMPARE(bar.windowIcon().availableSizes(),
                 QList<QSize>({{32, 32}, {48, 48}, {64, 64}, {128, 128}}));
        // Every size the icon offers must match its PNG, converted to the premultiplied format the
        // pixmap comes back in.
        for (const QSize& size : bar.windowIcon().availableSizes()) {
            const QImage drawn(QStringLiteral(MOKULO_ICON_DIR "/mokulo-%1.png").arg(size.width()));
            QVERIFY(!drawn.isNull());
            QCOMPARE(bar.windowIcon().pixmap(size).toImage(),
                     drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        }

        // stamp.ini: centred at the size it is built with (a client area of
        // 3285 twips in the bar's own frame), then 1000 high and 3405 wide.
        const auto saved = ReadPlacementFile(f.folder());
        // ReadPlacementFile gives an optional, which is empty if stamp.ini is missing or
        // unreadable.
        QVERIFY(saved);
        QCOMPARE(saved->Height, 1000.0f);
        QCOMPARE(saved->Width, 3405.0f);
        // The test reckons 15 twips per pixel, so a 1920-pixel-wide screen is 28800 twips.
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size() * 15;
        // The left edge comes from the width the bar is built at, client plus frame, not from the
        // saved 3405. On a 1920-pixel screen Left is (28800 − builtWidth) / 2.
        const float builtWidth = 3285.0f + BarFrame::kFrameExtra.width() * 15;
        QCOMPARE(saved->Left, (screen.width() - builtWidth) / 2);
        // A normal first run shows no message box.
        QVERIFY(f.messages.shown.empty());
    }

    void secondCopyIsRefusedAndTouchesNothing() {
        BarFixture f;
        // This tells the fixture that another copy already holds the instance lock.
        f.otherInstance = true;
        QVERIFY(!f.Create().Start());
        QCOMPARE(f.messages.shown.size(), size_t(1));
        QCOMPARE(f.messages.shown[0].text, QStringLiteral("すでに起動されています。"));
        QCOMPARE(f.messages.shown[0].icon, MessageIcon::None);
        QCOMPARE(f.messages.shown[0].title, QString());
        // The folder stays empty: a refused copy writes no stamps and no stamp.ini.
        QVERIFY(std::filesystem::is_empty(f.folder()));
        // foldersMade of 0 shows the data folder is not made before the single-instance check.
        QCOMPARE(f.foldersMade, 0);  // asked only once this copy may run
    }

    void dataFolderThatCannotBeMadeEndsTheProgramWithItsReason() {
        BarFixture f;
        // The fixture's folder maker will fail and return this text.
        f.folderError = u"データを置くフォルダ「/x」を作れませんでした。";
        QVERIFY(!f.Create().Start());
        // Exactly one attempt is made to create the folder, with no retry.
        QCOMPARE(f.foldersMade, 1);
        QCOMPARE(f.messages.shown.size(), size_t(1));
        // The failure text is shown as given, under a Stop icon.
        QCOMPARE(f.messages.shown[0].text,
                 QStringLiteral("データを置くフォルダ「/x」を作れませんでした。"));
        QCOMPARE(f.messages.shown[0].icon, MessageIcon::Stop);
        QVERIFY(std::filesystem::is_empty(f.folder()));
    }

    void unreadableIndexEndsTheProgramWithAMessage() {
        BarFixture f;
        // A directory in place of stamp.dat makes the index unreadable as a file.
        std::filesystem::create_directory(f.folder() / "stamp.dat");
        QVERIFY(!f.Create().Start());
        QCOMPARE(f.messages.shown.size(), size_t(1));
        QCOMPARE(f.messages.shown[0].icon, MessageIcon::Stop);
        // A failed start leaves no stamp.ini, so placement is only saved once the index has
        // loaded.
        QVERIFY(!std::filesystem::exists(f.folder() / "stamp.ini"));
    }

    void everyMouseClickUsesTheRowOnce() {
        BarFixture f;
        f.StartShown();
        // Row 2 of the default stamps is a plain text body, so using it clears the clipboard and
        // then sets the text.
        ClickRow(f.controls.stampList, 2);
        QCOMPARE(f.clipboard.text, QStringLiteral("mokulo@vorkel.example"));
        QCOMPARE(f.clipboard.clears, 1);
        // Clicking the already selected row still uses it, which shows that selection change is
        // not the trigger.
        ClickRow(f.controls.stampList, 2);  // the selected row again
        QCOMPARE(f.clipboard.clears, 2);
        // A plain body never reaches the shell.
        QVERIFY(f.shell.targets.empty());
    }

    void mouseDragUsesOnlyTheRowSelectedWhenTheButtonComesUp_data() {
        // Each row presses on one stamp, drags, and expects the stamp under the last row passed
        // over to be used.
        QTest::addColumn<int>("pressed");
        QTest::addColumn<int>("over");      // the row the pointer goes to
        QTest::addColumn<bool>("outside");  // then on, out of the list to its right
        QTest::addColumn<QString>("used");
        QTest::newRow("down on 0, up on 2") << 0 << 2 << false << "mokulo@vorkel.example";
        QTest::newRow("down on 2, up on 1") << 2 << 1 << false << "GO http://www.vorkel.example/";
        // When the pointer leaves the list to the right, the selection stays on row 1, the last
        // row it crossed.
        QTest::newRow("down on 0, over 1, up outside")
            << 0 << 1 << true << "GO http://www.vorkel.example/";
    }
    void mouseDragUsesOnlyTheRowSelectedWhenTheButtonComesUp() {
        QFETCH(int, pressed);
        QFETCH(int, over);
        QFETCH(bool, outside);
        QFETCH(QString, used);
        BarFixture f;
        f.StartShown();
        // The path ends at the target row's centre, or, with outside set, 40 pixels past the
        // viewport's right edge at the same height.
        const QPoint row = RowCentre(f.controls.stampList, over);
        if (outside) {
            ui::test::DragFromRow(
                f.controls.stampList, pressed,
                {row, QPoint(f.controls.stampList->viewport()->width() + 40, row.y())});
        } else {
            ui::test::DragFromRow(f.controls.stampList, pressed, {row});
        }
        // The selection follows the drag even when the release happens outside the list.
        QCOMPARE(f.controls.stampList->SelectedRow(), over);
        // One clear means one use for the whole press, drag and release.
        QCOMPARE(f.clipboard.clears, 1);
        QCOMPARE(f.clipboard.text, used);
        // Row 0's RUN line was only pressed on, never run.
        for (const QString& target : f.shell.targets) {
            // Row 0's body opens stamp.txt, as the usage menu item does below, so any target
            // ending that way would mean the pressed row ran.
            QVERIFY(!target.endsWith(QStringLiteral("stamp.txt")));
        }
    }

    void keyboardMovesUseEachStampPassedAndRefillUsesNone() {
        BarFixture f;
        StampBar& bar = f.StartShown();
        ClickRow(f.controls.stampList, 2);
        f.controls.stampList->setFocus();
        // Down from row 2 selects row 3 and uses it at once.
        QTest::keyClick(f.controls.stampList, Qt::Key_Down);
        // Row 3 is the quote stamp: it quotes the text row 2 put there.
        QCOMPARE(f.clipboard.text, QStringLiteral(">>mokulo@vorkel.example"));
        QTest::keyClick(f.controls.stampList, Qt::Key_Up);
        QCOMPARE(f.clipboard.text, QStringLiteral("mokulo@vorkel.example"));
        // The quote stamp adds to the existing text without clearing, so the two clears come from
        // the click and from Up.
        QCOMPARE(f.clipboard.clears, 2);

        // Refilling the list drops the selection and uses no stamp, so clears stays at 2.
        bar.RefillStampList();
        QCOMPARE(f.controls.stampList->SelectedRow(), -1);
        QCOMPARE(f.clipboard.clears, 2);
    }

    void commandWhoseTargetIsMissingBeepsAndTellsWhy_data() {
        // The body's first line carries the command; target is what the shell should receive.
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        // RUN takes the rest of the line after one space, including the space inside the file
        // name.
        QTest::newRow("RUN")
            << "RUN /no/such file.exe\r\nsecond line"
            << "/no/such file.exe"
            << "ファイルの存在、拡張子とアプリケーションの\r関連付けを確認してください。"
            << "指定されたファイルを起動できません";
        // The command word's case does not matter. Only one space after it is dropped, so the
        // target keeps the second space and starts with " www".
        QTest::newRow("go") << "go  www.example.com"
                            << " www.example.com"
                            << "インターネットに接続する環境を整えてから\rもう一度お試し下さい。"
                            << "インターネットにアクセスできません。";
    }
    // The message texts use a bare \r as their line break, and they are compared exactly.
    void commandWhoseTargetIsMissingBeepsAndTellsWhy() {
        QFETCH(QString, body);
        QFETCH(QString, target);
        QFETCH(QString, text);
        QFETCH(QString, title);
        BarFixture f;
        WriteStamps(f, "cmd\r\n 1 \r\n");
        // The trailing \r\n is written so that the expected clipboard text shows it gets dropped.
        ui::test::WriteBytes(f.folder() / "data" / "stp00001.txt", body.toStdString() + "\r\n");
        // The shell reports the target as missing, the one answer that should beep and explain.
        f.shell.result = ShellAnswer::FileNotFound;
        f.StartShown();
        ClickRow(f.controls.stampList, 0);
        QCOMPARE(f.clipboard.text, body);  // the whole body, command line included
        // Only the first line's target reaches the shell; "second line" is never run.
        QCOMPARE(f.shell.targets, std::vector<QString>{target});
        QCOMPARE(f.beeper.beeps, 1);
        QCOMPARE(f.messages.shown.size(), size_t(1));
        QCOMPARE(f.messages.shown[0].text, text);
        QCOMPARE(f.messages.shown[0].icon, MessageIcon::None);
        QCOMPARE(f.messages.shown[0].title, title);

        // Any other shell failure is silent: no new message and no new beep.
        f.shell.result = ShellAnswer::OtherFailure;  // no word
        ClickRow(f.controls.stampList, 0);
        QCOMPARE(f.messages.shown.size(), size_t(1));
        QCOMPARE(f.beeper.beeps, 1);
    }

    // The list tells the session of the press: the body is read while the
    // button is down, and the release hands that text over.
    void aClickHandsOverTheBodyReadAtItsPress() {
        BarFixture f;
        WriteStamps(f, "mail\r\n 1 \r\n");
        const auto body = f.folder() / "data" / "stp00001.txt";
        ui::test::WriteBytes(body, "at the press\r\n");
        f.StartShown();
        QWidget* viewport = f.controls.stampList->viewport();
        const QPoint row =
            f.controls.stampList->visualItemRect(f.controls.stampList->item(0)).center();
        // The press alone reads the body; rewriting the file before the release must not change
        // what is handed over.
        QTest::mousePress(viewport, Qt::LeftButton, {}, row);
        ui::test::WriteBytes(body, "after the press\r\n");
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, row);
        // The trailing line end is dropped from the body.
        QCOMPARE(f.clipboard.text, QStringLiteral("at the press"));

        // The next click reads the file anew.
        ClickRow(f.controls.stampList, 0);
        QCOMPARE(f.clipboard.text, QStringLiteral("after the press"));
    }

    // 14 bytes of GO line plus 32001 bytes of text make a 32015-byte body, which is refused.
    void tooLargeBodyLeavesTheClipboardAndRunsNothing() {
        BarFixture f;
        WriteStamps(f, "big\r\n 1 \r\n");
        ui::test::WriteBytes(f.folder() / "data" / "stp00001.txt",
                             "GO http://x/\r\n" + std::string(32001, 'a'));
        // Preset text shows the refusal leaves the clipboard as it was, not emptied.
        f.clipboard.text = QStringLiteral("kept");
        f.StartShown();
        ClickRow(f.controls.stampList, 0);
        QCOMPARE(f.clipboard.text, QStringLiteral("kept"));
        // The GO line is not run either, even though it fits.
        QVERIFY(f.shell.targets.empty());
        QCOMPARE(f.messages.shown.size(), size_t(1));
        QCOMPARE(f.messages.shown[0].text,
                 QStringLiteral("スタンプデータが３２ｋＢを超えているので表示できません"));
        QCOMPARE(f.messages.shown[0].icon, MessageIcon::Stop);
    }

    void typedKeysReachTheCalculatorBeforeTheFocusedList_data() {
        // keys are typed into the focused list; caption is the calculator's display afterwards.
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("caption");
        // The calculator works left to right without precedence: (12+3)*4 = 60, not 12+12.
        QTest::newRow("chain") << "12+3*4="
                               << "60";
        // ':' acts as '*' and ';' as '+': 6*7 gives 42, and the pending '+' is shown after it.
        QTest::newRow("aliases") << "6:7;"
                                 << "42+";
        // A result shows 15 significant digits, so 10/3 is a 3 followed by fourteen more 3s.
        QTest::newRow("thirds") << "10/3="
                                << "3.33333333333333";
        // Leading zeros of an operand are kept as typed.
        QTest::newRow("leading zeros") << "0075"
                                       << "0075";
    }
    void typedKeysReachTheCalculatorBeforeTheFocusedList() {
        QFETCH(QString, keys);
        QFETCH(QString, caption);
        BarFixture f;
        StampBar& bar = f.StartShown();
        bar.activateWindow();
        f.controls.stampList->setFocus();
        // The list has the focus, yet the bar's key preview sends the digits to the calculator
        // first.
        QTest::keyClicks(f.controls.stampList, keys);
        QCOMPARE(bar.windowTitle(), caption);
        // A shown calculation starts the calculator's timer.
        QVERIFY(f.controls.calcTimer->isActive());
    }

    // The bar's windows, the alarm and the menu, take their own keys: a
    // calculation in the bar stays as it was.
    void keysTypedInOtherWindowsLeaveTheCalculatorAlone() {
        BarFixture f;
        WriteStamps(f, "12:00 a\r\n 1 \r\n");
        f.clock.now = At(11, 0);
        StampBar& bar = f.StartShown();
        f.controls.stampList->setFocus();
        // "5" starts a calculation in the bar, which is Operand1 afterwards.
        QTest::keyClicks(f.controls.stampList, "5");
        f.clock.now = At(12, 0);
        // The tick at 12:00 opens the alarm and beeps once.
        bar.ClockTick();
        QVERIFY(bar.ShownAlarm());
        // These keys go to the alarm's OK button, and the menu's keys follow, so neither window
        // passes them to the bar's calculator.
        QTest::keyClicks(ui::test::ControlsOf(*bar.ShownAlarm()).okButton, "+3=");
        // Popup is given a global point, so the client centre is mapped to the screen.
        bar.Menu().Popup(bar.mapToGlobal(bar.ClientRect().center()));
        auto* menu = bar.findChild<QMenu*>("BarMenu");
        QVERIFY(menu);
        QTest::keyClicks(menu, "*4=");
        menu->close();
        // Still on the first operand with "5" shown: none of "+3=" or "*4=" reached it.
        QCOMPARE(bar.Calc().State(), CalcState::Operand1);
        QCOMPARE(bar.windowTitle(), QStringLiteral("5"));
        // A key in the calculator that is not accepted would have beeped, so one beep means only
        // the alarm sounded.
        QCOMPARE(f.beeper.beeps, 1);  // the alarm's alone
    }

    void enterAndEscapeAndCopyAsAPersonTypesThem() {
        BarFixture f;
        StampBar& bar = f.StartShown();
        f.controls.stampList->setFocus();
        QTest::keyClicks(f.controls.stampList, "5+3");
        // Return acts as '=', turning "5+3" into 8.
        QTest::keyClick(f.controls.stampList, Qt::Key_Return);
        QCOMPARE(bar.windowTitle(), QStringLiteral("8"));
        // C copies the displayed result to the clipboard.
        QTest::keyClick(f.controls.stampList, Qt::Key_C);
        QCOMPARE(f.clipboard.text, QStringLiteral("8"));
        const int beepsBefore = f.beeper.beeps;
        QTest::keyClick(f.controls.stampList, Qt::Key_Escape);
        QCOMPARE(bar.windowTitle(), QStringLiteral("●時計に戻ります●"));
        // Escape ends the calculation, shows the returning message and stops the calculator's
        // timer.
        QVERIFY(!f.controls.calcTimer->isActive());
        // The Esc character comes after its key-down, to an idle calculator.
        QCOMPARE(f.beeper.beeps, beepsBefore + 1);
    }

    void controlKeysOtherThanTheCalculatorsGoToTheList_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        // Each row sends a key together with the control text X11 would attach to it; none of
        // these is a calculator key.
        QTest::newRow("Delete (U+007F on X11)") << int(Qt::Key_Delete) << QStringLiteral("\x7f");
        QTest::newRow("Ctrl+A") << int(Qt::Key_A) << QStringLiteral("\x01");
        QTest::newRow("Tab") << int(Qt::Key_Tab) << QStringLiteral("\t");
    }
    void controlKeysOtherThanTheCalculatorsGoToTheList() {
        QFETCH(int, key);
        QFETCH(QString, text);
        BarFixture f;
        StampBar& bar = f.StartShown();
        f.controls.stampList->setFocus();
        // "5" puts the calculator mid-operand, so a stray key would show in the caption or the
        // state.
        QTest::keyClicks(f.controls.stampList, "5");
        const int beeps = f.beeper.beeps;
        // What reaches the list after the bar's key preview.
        int reached = 0;
        // An event filter on the list counts the key presses that get past the bar's preview, and
        // returns false so the list still handles them.
        struct Watch : QObject {
            int* count;
            explicit Watch(int* c) : count(c) {}
            bool eventFilter(QObject*, QEvent* e) override {
                *count += e->type() == QEvent::KeyPress;
                return false;
            }
        } watch(&reached);
        // The filter is installed on the list before the key event is sent, so it sees what
        // arrives after the bar's preview.
        f.controls.stampList->installEventFilter(&watch);
        // The event is built by hand so that it carries exactly the text of the row; Ctrl is added
        // only for A.
        QKeyEvent press(QEvent::KeyPress, key,
                        key == Qt::Key_A ? Qt::ControlModifier : Qt::NoModifier, text);
        QApplication::sendEvent(f.controls.stampList, &press);
        // The key reached the list once, and the calculator neither beeped nor changed its caption
        // or state.
        QCOMPARE(reached, 1);
        QCOMPARE(f.beeper.beeps, beeps);
        QCOMPARE(bar.windowTitle(), QStringLiteral("5"));
        QCOMPARE(bar.Calc().State(), CalcState::Operand1);
    }

    void divisionByZeroShowsTheMessageThenGivesTheCaptionBack() {
        BarFixture f;
        f.clock.now = At(12, 34, 56);
        StampBar& bar = f.StartShown();
        QStringList captionsWhileOpen;
        // The fixture runs this while the message box is open, which stands for a clock tick
        // during the modal box.
        f.messages.whileOpen = [&] {
            bar.ClockTick();
            captionsWhileOpen << bar.windowTitle();
        };
        f.controls.stampList->setFocus();
        // "8/0=" reaches '=' with a zero divisor, which opens the message.
        QTest::keyClicks(f.controls.stampList, "8/0=");
        // The clock ticked while the box was open and left the sum shown.
        QCOMPARE(captionsWhileOpen, QStringList{QStringLiteral("8/0")});
        // One message with an Exclamation icon, not Stop.
        QCOMPARE(f.messages.shown.size(), size_t(1));
        QCOMPARE(f.messages.shown[0].text, QStringLiteral("０では割り算できないんですよ。"));
        QCOMPARE(f.messages.shown[0].icon, MessageIcon::Exclamation);
        // After the box closes the caption reads the returning message, not the sum.
        QCOMPARE(bar.windowTitle(), QStringLiteral("●時計に戻ります●"));
        // The calculator's timer still runs and will hand the caption back when it ends.
        QVERIFY(f.controls.calcTimer->isActive());  // left running
        bar.ClockTick();
        // Here a plain tick already shows the clock, built from the fixture's clock reading.
        QCOMPARE(bar.windowTitle(), QStringLiteral(" 57%  12:34:56  2026/12/13(日)"));
    }

    void clockLeavesACalculationAloneAndTakesTheCaptionBackAfter() {
        BarFixture f;
        f.clock.now = At(12, 34, 56);
        StampBar& bar = f.StartShown();
        f.controls.stampList->setFocus();
        QTest::keyClicks(f.controls.stampList, "5");
        // While a calculation is shown a tick does not overwrite it.
        bar.ClockTick();
        QCOMPARE(bar.windowTitle(), QStringLiteral("5"));
        // When the calculator's time ends the caption shows the returning message first.
        bar.CalcTimedOut();
        QCOMPARE(bar.windowTitle(), QStringLiteral("●時計に戻ります●"));
        // Only the next tick after that brings the clock back.
        bar.ClockTick();
        QCOMPARE(bar.windowTitle(), QStringLiteral(" 57%  12:34:56  2026/12/13(日)"));
    }

    void alarmFiresAtItsMinuteOnceAndTheClockGoesOn() {
        BarFixture f;
        WriteStamps(f, "12:00 \x89\xEF\x8B\x63\r\n 1 \r\n12:01 later\r\n 2 \r\n");  // 会議
        // A tick 30 seconds before the minute opens no alarm.
        f.clock.now = At(11, 59, 30);
        StampBar& bar = f.StartShown();
        bar.ClockTick();
        QVERIFY(!bar.ShownAlarm());

        f.clock.now = At(12, 0, 0);
        f.controls.stampList->setFocus();
        // This is typed so that answering the alarm can be seen to reset it.
        QTest::keyClicks(f.controls.stampList, "7");  // a calculation in progress
        // The tick at 12:00:00 opens the 12:00 alarm while the calculation is still shown.
        bar.ClockTick();
        AlarmWindow* alarm = bar.ShownAlarm();
        QVERIFY(alarm);
        QVERIFY(alarm->isVisible());
        const ui::test::AlarmControls shown = ui::test::ControlsOf(*alarm);
        // The alarm shows its time and title together in one label.
        QCOMPARE(alarm->windowTitle(), QStringLiteral("◆ ご主人様　お時間でございます ◆"));
        QCOMPARE(shown.titleLabel->text(), QStringLiteral("12:00 会議"));
        QCOMPARE(f.beeper.beeps, 1);

        // Ticks go on while it is open; no second window.
        f.clock.now = At(12, 0, 1);
        // A tick within the same minute keeps the same window and does not beep again.
        bar.ClockTick();
        QCOMPARE(bar.ShownAlarm(), alarm);
        QCOMPARE(f.beeper.beeps, 1);

        // QPointer turns null if answering deletes the window, so the check below holds whether it
        // is deleted or only hidden.
        QPointer<AlarmWindow> answered = alarm;
        QTest::mouseClick(shown.okButton, Qt::LeftButton);
        QVERIFY(!bar.ShownAlarm());
        QVERIFY(answered.isNull() || !answered->isVisible());
        // Answering shows the returning message with spaces inside the marks, unlike the form
        // Escape gives.
        QCOMPARE(bar.windowTitle(), QStringLiteral("● 時計に戻ります ●"));
        // Answering drops the calculation in progress: the state goes back to Idle.
        QCOMPARE(bar.Calc().State(), CalcState::Idle);
        // The next timed alarm, 12:01, is now the one awaited.
        QCOMPARE(bar.Session().Alarms().TimeAlarmAt, std::u16string(u"12:01"));

        f.clock.now = At(12, 0, 2);
        // The 12:00 alarm does not come back in its own minute, and the clock takes the caption
        // again.
        bar.ClockTick();
        QVERIFY(!bar.ShownAlarm());
        QCOMPARE(bar.windowTitle(), QStringLiteral(" 57%  12:00:02  2026/12/13(日)"));
    }

    void escapeOrTheWindowManagersCloseAnswerTheAlarmOnce() {
        BarFixture f;
        ui::test::WriteBytes(f.folder() / "stamp.dat", "12:00 a\r\n 1 \r\n");
        f.clock.now = At(11, 0);
        StampBar& bar = f.StartShown();
        f.clock.now = At(12, 0);
        bar.ClockTick();
        QPointer<AlarmWindow> alarm = bar.ShownAlarm();
        QVERIFY(alarm);
        // close() goes through the same path a window manager's close would.
        alarm->close();
        QVERIFY(!bar.ShownAlarm());
        QVERIFY(alarm.isNull() || !alarm->isVisible());
        // With no other timed stamp, the next alarm is recorded as 99:99.
        QCOMPARE(bar.Session().Alarms().TimeAlarmAt, std::u16string(u"99:99"));
        // A close is treated as an answer, giving the same caption as OK.
        QCOMPARE(bar.windowTitle(), QStringLiteral("● 時計に戻ります ●"));
    }

    void alarmWindowShowsTheWholeTitle_data() {
        // Number of " meeting" words after "12:00" in the alarm title.
        QTest::addColumn<int>("words");
        QTest::newRow("short: its first size") << 1;
        QTest::newRow("longer than the label: wider") << 8;
        QTest::newRow("longer than the screen: wrapped") << 60;
    }
    void alarmWindowShowsTheWholeTitle() {
        QFETCH(int, words);
        std::string title = "12:00";
        // The title grows by 8 characters per word, so 60 words give 485 characters.
        for (int i = 0; i < words; ++i) {
            title += " meeting";
        }
        BarFixture f;
        WriteStamps(f, title + "\r\n 1 \r\n");
        f.clock.now = At(11, 0);
        StampBar& bar = f.StartShown();
        f.clock.now = At(12, 0);
        bar.ClockTick();
        AlarmWindow* alarm = bar.ShownAlarm();
        QVERIFY(alarm);
        const ui::test::AlarmControls shown = ui::test::ControlsOf(*alarm);
        QLabel* label = shown.titleLabel;
        QCOMPARE(label->text(), QString::fromStdString(title));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // Whatever its length, the alarm window stays within the screen's usable area.
        QVERIFY(screen.contains(alarm->geometry()));
        QVERIFY(alarm->rect().contains(label->geometry()));
        // The label must end above the OK button, never overlapping it.
        QVERIFY(label->geometry().bottom() < shown.okButton->geometry().top());
        const int width = label->fontMetrics().horizontalAdvance(label->text());
        // A wrapped label must be tall enough for its text at its width; an unwrapped one must be
        // wide enough for the whole line.
        if (label->wordWrap()) {
            QVERIFY(label->height() >= label->heightForWidth(label->width()));
        } else {
            QVERIFY(width <= label->width());
        }
        if (words == 1) {
            // A one-word title keeps the window's first size, 5835 by 1170 twips.
            QCOMPARE(alarm->size(), platform::TwipsToPixels(QSizeF(5835, 1170)));
        }
    }

    void timeAndDateAlarmOfOneMinuteShowOneAfterTheOther() {
        BarFixture f;
        // A dated stamp and a timed stamp share 12:00 on the fixture's day.
        WriteStamps(f, "26/12/13 12:00 date\r\n 1 \r\n12:00 time\r\n 2 \r\n");
        f.clock.now = At(11, 0);
        StampBar& bar = f.StartShown();
        // At 12:00:05 the minute has not turned, so both alarms are due.
        f.clock.now = At(12, 0, 5);
        bar.ClockTick();
        QVERIFY(bar.ShownAlarm());
        const ui::test::AlarmControls first = ui::test::ControlsOf(*bar.ShownAlarm());
        // The time alarm shows first.
        QCOMPARE(first.titleLabel->text(), QStringLiteral("12:00 time"));
        QTest::mouseClick(first.okButton, Qt::LeftButton);
        // OK on the first opens the date alarm at once, without waiting for a tick.
        QVERIFY(bar.ShownAlarm());
        const ui::test::AlarmControls second = ui::test::ControlsOf(*bar.ShownAlarm());
        QCOMPARE(second.titleLabel->text(), QStringLiteral("26/12/13 12:00 date"));
        QTest::mouseClick(second.okButton, Qt::LeftButton);
        QVERIFY(!bar.ShownAlarm());
    }

    // A right-click on the caption strip or the green surface opens the bar's
    // menu; one on the list does nothing.
    void rightClickOpensTheBarsMenuButNotOnTheList() {
        BarFixture f;
        StampBar& bar = f.StartShown();
        // This finds a visible BarMenu the same way ShownMenu does.
        auto shownMenu = [&bar]() -> QMenu* {
            for (QMenu* open : bar.findChildren<QMenu*>("BarMenu")) {
                if (open->isVisible()) {
                    return open;
                }
            }
            return nullptr;
        };
        // Clicks through the window, as the window system gives them, so
        // that each widget's right-click rules apply.
        auto rightClick = [&bar](QPoint pos) {
            QTest::mouseClick(bar.windowHandle(), Qt::RightButton, {}, pos);
        };
        auto* list = f.controls.stampList;
        // A point 5 pixels inside the list, in the bar's coordinates; a right-click there must
        // open nothing.
        rightClick(list->mapTo(&bar, QPoint(5, 5)));
        QVERIFY(!shownMenu());

        for (const QPoint pos :
             {bar.CaptionRect().center(), bar.ClientRect().bottomLeft() + QPoint(2, -2)}) {
            rightClick(pos);
            QMenu* menu = shownMenu();
            // On failure the message names the point that opened no menu.
            QVERIFY2(menu, qPrintable(QStringLiteral("at %1,%2").arg(pos.x()).arg(pos.y())));
            QStringList items;
            for (QAction* action : menu->actions()) {
                items << action->text();
            }
            // The menu holds exactly these three items in this order.
            QCOMPARE(items, (QStringList{"ログイン時に起動する", "使い方", "バージョン情報"}));
            QVERIFY(menu->actions()[0]->isCheckable());
            // The login item is checkable and starts unchecked, since autostart is off in a fresh
            // fixture.
            QVERIFY(!menu->actions()[0]->isChecked());
            menu->close();
        }
    }

    // The menu key and Shift+F10 open the bar's menu from each of its
    // controls, at that control; they type nothing into the calculator.
    void menuKeyAndShiftF10OpenTheMenuAtTheFocusedControl_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("shiftF10");
        // Three controls times two ways give six rows.
        for (const char* control : {"stampList", "editorButton", "quitButton"}) {
            QTest::addRow("%s, menu key", control) << control << false;
            QTest::addRow("%s, Shift+F10", control) << control << true;
        }
    }

    void menuKeyAndShiftF10OpenTheMenuAtTheFocusedControl() {
        QFETCH(QString, control);
        QFETCH(bool, shiftF10);
        BarFixture f;
        // The bar must be active for the focus and the keys to land where sent.
        StampBar& bar = StartActive(f);
        // Control finds the widget by object name.
        QWidget* focused = Control<QWidget>(bar, control.toLatin1().constData());
        focused->setFocus(Qt::TabFocusReason);
        // This confirms the focus really moved before the key is sent.
        QCOMPARE(QApplication::focusWidget(), focused);
        // The caption is saved so that any key reaching the calculator would show as a change.
        const QString caption = bar.windowTitle();

        if (shiftF10) {
            QTest::keyClick(focused, Qt::Key_F10, Qt::ShiftModifier);
        } else {
            // As the window system gives the menu key: the key, then the
            // window's request for a menu from the keyboard, which Qt hands
            // to the control with the focus.
            QTest::keyClick(focused, Qt::Key_Menu);
            // A Keyboard reason with position 0,0 is what the window system sends for the menu
            // key; Qt passes it on to the focused widget.
            QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(0, 0),
                                      bar.mapToGlobal(QPoint(0, 0)));
            QCoreApplication::sendEvent(bar.windowHandle(), &request);
        }
        QMenu* menu = ShownMenu(bar);
        QVERIFY(menu);
        // The menu's top-left corner must fall inside the focused control on screen, not at the
        // mouse or the bar's corner.
        const QRect controlOnScreen(focused->mapToGlobal(QPoint(0, 0)), focused->size());
        QVERIFY2(controlOnScreen.contains(menu->pos()),
                 qPrintable(QStringLiteral("menu at %1,%2").arg(menu->x()).arg(menu->y())));
        // Only one BarMenu exists, so the key and the request did not each open a menu.
        QCOMPARE(int(bar.findChildren<QMenu*>("BarMenu").size()), 1);
        // An unchanged caption means neither key reached the calculator.
        QCOMPARE(bar.windowTitle(), caption);
        menu->close();
    }

    // The control with the keyboard focus shows it clearly: an outline of
    // 3:1 or more against what is there without the focus, around the
    // control, not a faint line or nothing.
    void theFocusedControlIsClearlyMarked_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("other");
        // control is the one whose look is tested; other is where the focus goes for the unfocused
        // picture.
        QTest::newRow("list") << "stampList"
                              << "editorButton";
        QTest::newRow("登") << "editorButton"
                            << "stampList";
        QTest::newRow("終") << "quitButton"
                            << "stampList";
    }

    // The same control is grabbed twice, focused and then unfocused, so only the focus mark
    // differs.
    void theFocusedControlIsClearlyMarked() {
        QFETCH(QString, control);
        QFETCH(QString, other);
        BarFixture f;
        StampBar& bar = StartActive(f);
        QWidget* marked = Control<QWidget>(bar, control.toLatin1().constData());
        marked->setFocus(Qt::OtherFocusReason);
        QVERIFY(marked->hasFocus());
        const QImage focusedLook = marked->grab().toImage();
        // Focus is moved within the bar rather than cleared, so the window stays active for both
        // pictures.
        Control<QWidget>(bar, other.toLatin1().constData())->setFocus(Qt::OtherFocusReason);
        QVERIFY(!marked->hasFocus());
        const QImage unfocusedLook = marked->grab().toImage();
        // An outline, not a dot: at least as many pixels as a line of one
        // pixel along half the control's edges (its corners and the style's
        // own frame may take the rest).
        const int around = (marked->width() + marked->height()) * focusedLook.devicePixelRatio();
        // For a 100×30 control at ratio 1, 130 pixels must change by 3:1. A full one-pixel outline
        // would be 256, so half the edges must clearly change.
        QVERIFY2(ClearlyChangedPixels(unfocusedLook, focusedLook) >= around,
                 qPrintable(QStringLiteral("%1 of %2 pixels")
                                .arg(ClearlyChangedPixels(unfocusedLook, focusedLook))
                                .arg(around)));
    }

    void theMenusItemsStartAtLoginShowTheUsageAndTheVersion() {
        BarFixture f;
        StampBar& bar = f.StartShown();
        // SetAutostart writes through the fixture; on and off each show in autostart.on.
        bar.Menu().SetAutostart(true);
        QVERIFY(f.autostart.on);
        bar.Menu().SetAutostart(false);
        QVERIFY(!f.autostart.on);
        // failWith makes the next save fail with this path.
        f.autostart.failWith = "/home/u/.config/autostart/mokulo.desktop";
        bar.Menu().SetAutostart(true);
        QCOMPARE(int(f.messages.shown.size()), 1);
        // The message names the file that could not be saved.
        QVERIFY(f.messages.shown[0].text.contains("mokulo.desktop」を保存できませんでした"));

        // 使い方 opens the usage text as the first default stamp does.
        f.shell.result = ShellAnswer::FileNotFound;
        const QString clipboardBefore = f.clipboard.text;
        // The usage item opens stamp.txt in the data folder through the shell.
        bar.Menu().ShowUsage();
        QCOMPARE(f.shell.targets.back(),
                 QString::fromStdU16String(PathText(f.folder() / "stamp.txt")));
        // A missing file gives the same title as a failed RUN stamp.
        QCOMPARE(f.messages.shown.back().title,
                 QStringLiteral("指定されたファイルを起動できません"));
        // Unlike a stamp, the menu item leaves the clipboard untouched.
        QCOMPARE(f.clipboard.text, clipboardBefore);

        bar.Menu().ShowAbout();
        QCOMPARE(f.messages.shown.back().title, QStringLiteral("バージョン情報"));
        // The about box starts with the version, names the data folder and mentions MIT.
        QVERIFY(f.messages.shown.back().text.startsWith("Mokulo Ver." MOKULO_VERSION));
        QVERIFY(
            f.messages.shown.back().text.contains(QString::fromStdU16String(PathText(f.folder()))));
        QVERIFY(f.messages.shown.back().text.contains("MIT"));
    }

    // Screen readers hear what each control is, and the caption strip's
    // text, but not a clock tick within the minute.
    void controlsAndTheCaptionHaveNamesForScreenReaders() {
        BarFixture f;
        // The clock is set a second into the minute, so the next second stays in the same minute.
        f.clock.now = ui::test::At(9, 0, 1);
        StampBar& bar = f.StartShown();
        QCOMPARE(f.controls.editorButton->accessibleName(),
                 QStringLiteral("スタンプの登録・変更・削除"));
        QCOMPARE(f.controls.quitButton->accessibleName(), QStringLiteral("終了"));
        QCOMPARE(f.controls.stampList->accessibleName(), QStringLiteral("スタンプ"));
        auto* strip = Control<QWidget>(bar, "CaptionStrip");
        // Before any tick, the strip's name is the starting caption.
        QCOMPARE(strip->accessibleName(), QStringLiteral("Mokulo Ver." MOKULO_VERSION));
        // Read as static text, by that name.
        QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(strip);
        QVERIFY(heard != nullptr);
        QCOMPARE(heard->role(), QAccessible::StaticText);
        QCOMPARE(heard->text(QAccessible::Name), QStringLiteral("Mokulo Ver." MOKULO_VERSION));
        // The first tick gives the strip a name with the time.
        bar.ClockTick();
        const QString first = strip->accessibleName();
        QVERIFY2(first.contains("09:00:01"), qPrintable(first));
        f.clock.now = ui::test::At(9, 0, 2);
        bar.ClockTick();
        // A tick within the same minute updates the caption but not the name, so screen readers
        // are not told every second.
        QCOMPARE(strip->accessibleName(), first);
        QVERIFY(bar.windowTitle().contains("09:00:02"));
        f.clock.now = ui::test::At(9, 1, 0);
        bar.ClockTick();
        // When the minute turns, the name follows.
        QVERIFY(strip->accessibleName().contains("09:01:00"));
        QTest::keyClicks(f.controls.stampList, "7");
        // A calculation's caption is named at once, without a tick.
        QCOMPARE(strip->accessibleName(), QStringLiteral("7"));
        // Esc gives the caption back to the clock; the next tick is heard
        // at once, though the minute has not turned.
        QTest::keyClick(f.controls.stampList, Qt::Key_Escape);
        // Escape hands the caption back to the clock, and the name shows the returning message.
        QCOMPARE(strip->accessibleName(), QStringLiteral("●時計に戻ります●"));
        f.clock.now = ui::test::At(9, 1, 5);
        bar.ClockTick();
        // The name matches the caption again at this first clock tick, though it falls mid-minute.
        QCOMPARE(strip->accessibleName(), bar.windowTitle());
        QVERIFY(bar.windowTitle().contains("09:01:05"));
    }

    // The bar is a window to screen readers, and every control in it, each
    // row of the list too, has a name.
    void screenReadersSeeAFrameWithEveryControlNamed() {
        BarFixture f;
        StampBar& bar = f.StartShown();
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&bar);
        // The bar itself is reported as a window.
        QCOMPARE(window->role(), QAccessible::Window);
        QStringList rows;
        for (const ui::test::AccessibleNode& node : ui::test::AccessibleTree(&bar)) {
            // Any node with a control role must have a non-empty name; its path identifies it on
            // failure.
            QVERIFY2(!ui::test::IsControl(node.role) || !node.name.isEmpty(),
                     qPrintable(node.path));
            if (node.role == QAccessible::ListItem) {
                rows << node.name;
            }
        }
        // Four list items, one per default stamp, with the quote stamp last.
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows.back(), QStringLiteral(">>引用符追加"));
    }

    // A screen reader's first action on a row uses its stamp by the rules of
    // a click: a body to the clipboard, a GO line to the shell, a quote.
    void aRowsFirstActionUsesItsStampAsAClickDoes() {
        BarFixture f;
        f.StartShown();
        // Preset text gives the quote stamp something to quote.
        f.clipboard.text = QStringLiteral("line");
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(f.controls.stampList);
        // Runs the row's first action; its name.
        const auto press = [list](int row) {
            QAccessibleActionInterface* actions = list->child(row)->actionInterface();
            // A row with no action interface or no actions gives an empty name and runs nothing.
            const QString first = actions ? actions->actionNames().value(0) : QString();
            if (!first.isEmpty()) {
                actions->doAction(first);
            }
            return first;
        };
        const QString use = QAccessibleActionInterface::pressAction();
        // Row 3 quotes the preset text.
        QCOMPARE(press(3), use);
        QCOMPARE(f.clipboard.text, QStringLiteral(">>line"));
        QCOMPARE(press(2), use);
        QCOMPARE(f.clipboard.text, QStringLiteral("mokulo@vorkel.example"));
        // Using a row through its action also selects it, as a click would.
        QCOMPARE(f.controls.stampList->SelectedRow(), 2);
        QCOMPARE(press(2), use);  // the selected row again, as a second click
        // The second press on the selected row clears again, as a second click does.
        QCOMPARE(f.clipboard.clears, 2);
        QCOMPARE(press(1), use);
        // A GO stamp puts its whole line on the clipboard and hands the text after "GO " to the
        // shell.
        QCOMPARE(f.clipboard.text, QStringLiteral("GO http://www.vorkel.example/"));
        QCOMPARE(f.shell.targets,
                 std::vector<QString>{QStringLiteral("http://www.vorkel.example/")});
        // The selection moved to row 1 and left row 2.
        QVERIFY(list->child(1)->state().selected);
        QVERIFY(!list->child(2)->state().selected);
    }

    void doubleClickRollsTheBarDownToTheScreenBottomAndBack() {
        BarFixture f;
        StampBar& bar = f.StartShown();
        const TwipsRect before = bar.OuterTwips();
        // Rolling down keeps the top and stretches the bar to the screen's bottom.
        bar.ToggleRollDown();
        const TwipsRect down = bar.OuterTwips();
        QCOMPARE(down.Top, before.Top);
        // bottom() is the last pixel row, so +1 gives the screen's height in pixels before it is
        // turned into twips.
        QCOMPARE(down.Height, platform::PixelsToTwips(
                                  QGuiApplication::primaryScreen()->geometry().bottom() + 1) -
                                  before.Top);
        QCOMPARE(bar.Roll().State(), RollDownState::On);
        // The list fills all but 300 twips of the rolled-down height.
        QCOMPARE(f.controls.stampList->height(), platform::TwipsToPixels(down.Height - 300));
        bar.ToggleRollDown();
        // A second toggle restores the height from before.
        QCOMPARE(bar.OuterTwips().Height, before.Height);
    }

    void doubleClickOnARowUsesItOnceThenRollsDown() {
        BarFixture f;
        StampBar& bar = f.StartShown();
        const float height = bar.OuterTwips().Height;
        // As the mouse sends it: a click, then a press the system reports as
        // a double-click, then its release.
        const QPoint row = RowCentre(f.controls.stampList, 2);
        // The click uses row 2; the double-click press and its release must not use it again.
        QTest::mouseClick(f.controls.stampList->viewport(), Qt::LeftButton, {}, row);
        QTest::mouseDClick(f.controls.stampList->viewport(), Qt::LeftButton, {}, row);
        QTest::mouseRelease(f.controls.stampList->viewport(), Qt::LeftButton, {}, row);
        // One clear in all: the double-click only rolls the bar down.
        QCOMPARE(f.clipboard.clears, 1);
        QVERIFY(bar.OuterTwips().Height > height);
    }

    void closingSavesThePlaceAndSizeEvenRolledDown() {
        BarFixture f;
        StampBar& bar = f.StartShown();
        bar.ToggleRollDown();
        const TwipsRect down = bar.OuterTwips();
        // Closing writes stamp.ini.
        bar.close();
        // The rolled-down rectangle is saved as it stands, not the size before rolling.
        QCOMPARE(ReadPlacementFile(f.folder()), std::optional<TwipsRect>(down));
    }

    void savedPlaceBeyondTheScreenIsPulledBack() {
        BarFixture f;
        // Screen size in twips, at 15 per pixel.
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size() * 15;
        // stamp.ini holds top, left, height and width in that order. The top here is the screen's
        // height, which would put the whole bar below the screen.
        ui::test::WriteBytes(f.folder() / "stamp.ini", " " + std::to_string(screen.height()) +
                                                           " \r\n 1500 \r\n 1200 \r\n 3600 \r\n");
        StampBar& bar = f.StartShown();
        const TwipsRect placed = bar.OuterTwips();
        // The top is pulled up so the 1200-twip bar ends at the screen's bottom; left and height
        // are kept.
        QCOMPARE(placed.Top, screen.height() - 1200.0f);
        QCOMPARE(placed.Left, 1500.0f);
        QCOMPARE(placed.Height, 1200.0f);
        // The list is 370 twips narrower than the saved width of 3600.
        QCOMPARE(f.controls.stampList->width(), platform::TwipsToPixels(3600 - 370));
    }
};

// QTEST_MAIN makes the QApplication the widgets need and runs each slot. The .moc include is
// needed because the Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(StampBarTest)
#include "stamp_bar_test.moc"
