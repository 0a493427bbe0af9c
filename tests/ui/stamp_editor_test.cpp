#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "accessible_tree.h"
#include "bar_fixture.h"
#include "core/cp932.h"
#include "core/file_io.h"
#include "core/placement_file.h"
#include "core/stamp_store.h"
#include "mokulo_version.h"
#include "ui/stamp_editor.h"
#include "ui/stamp_list.h"

using namespace mokulo;
using namespace mokulo::ui;
using ui::test::BarFixture;

namespace {

// An editor over a folder of stamps "a", "b", "c" with bodies "A", "B", "C".
struct EditorFixture {
    // Holds the stamp.dat index and the data/stpNNNNN.txt bodies; it is removed with the fixture.
    QTemporaryDir dir;
    StampTable stamps;
    mokulo::test::RecordingMessageBoxes messages;
    mokulo::test::ScriptedOpenFileDialog dialog;
    mokulo::test::FakeClock clock;
    // Counts calls of the editor's afterSave callback, so a test can tell a successful
    // save-and-close from one that stayed open.
    int afterSaves = 0;
    // Built last in the constructor because it is given pointers to the members above, which must
    // outlive it.
    std::unique_ptr<StampEditor> editor;
    // Filled by ControlsOf only after the editor exists and is shown.
    ui::test::EditorControls controls;

    std::filesystem::path folder() const { return dir.path().toStdString(); }

    // Slot i+1 gets file number i+1: with the default count of 3 that is ("a",1), ("b",2),
    // ("c",3), and HighestFileNumber 3, so the first added stamp takes number 4.
    explicit EditorFixture(int count = 3) {
        for (int i = 0; i < count; ++i) {
            // The title letter is counted up from 'a' and the body letter from 'A', so i = 2 gives
            // title "c" and body "C".
            const char16_t name = static_cast<char16_t>(u'a' + i);
            const char16_t body = static_cast<char16_t>(u'A' + i);
            stamps.Slots.push_back({std::u16string(1, name), i + 1});
            WriteBodyText(folder(), i + 1, std::u16string(1, body));
        }
        stamps.HighestFileNumber = count;
        EditorServices services;
        services.stamps = &stamps;
        services.clock = &clock;
        services.dataFolder = folder();
        services.messages = &messages;
        services.openFileDialog = &dialog;
        // Captures this, which is safe only because the editor member dies with the fixture.
        services.afterSave = [this] { ++afterSaves; };
        services.freshNumbers = {};  // the numbers above the highest, in turn
        editor = std::make_unique<StampEditor>(services, nullptr);
        editor->show();
        controls = ui::test::ControlsOf(*editor);
    }

    void ClickRow(int row) { ui::test::ClickRow(controls.stampList, row); }
    void Press(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // Reads the titles as the list widget shows them, not from the table, so a test sees what the
    // user sees.
    QStringList Rows() const {
        QStringList rows;
        for (int i = 0; i < controls.stampList->count(); ++i) {
            rows << controls.stampList->item(i)->text();
        }
        return rows;
    }
    // Gives an empty string when no box was shown, so a comparison fails with readable text
    // instead of touching an empty container.
    QString LastMessage() const {
        return messages.shown.empty() ? QString() : messages.shown.back().text;
    }
};

// Opens the editor from the bar within the program's event loop, does `edit`
// in it, then the system asks the program to end, as a termination signal
// does; the status the program's loop ends with.
int TerminatedWhileEditing(StampBar& bar, const std::function<void(StampEditor&)>& edit) {
    // The outer timer fires once QApplication::exec is running. It queues the inner timer and then
    // clicks the editor button. The click does not return while the editor is open, so the inner
    // timer fires inside the editor's loop. There it edits and requests termination. `edit` is
    // captured by reference, which holds only because exec does not return until both timers have
    // run.
    QTimer::singleShot(0, &bar, [&bar, &edit] {
        QTimer::singleShot(0, &bar, [&bar, &edit] {
            // When no editor is found the edit is skipped, but Terminate is still called, so the
            // loop always ends.
            if (auto* editor = bar.findChild<StampEditor*>()) {
                edit(*editor);
            }
            bar.Terminate();
        });
        ui::test::ControlsOf(bar).editorButton->click();
    });
    return QApplication::exec();
}

// Slots are numbered from 1 up to StampCount inclusive.
QStringList Titles(const StampTable& stamps) {
    QStringList titles;
    for (int slot = 1; slot <= stamps.StampCount(); ++slot) {
        titles << QString::fromStdU16String(stamps.Slot(slot).Title);
    }
    return titles;
}

}  // namespace

// Each slot builds its own fixture, so no table, folder or window is carried over from one test to
// the next.
class StampEditorTest : public QObject {
    Q_OBJECT

  private slots:
    void opensEmptyWithItsCaptionAtTheTopLeft() {
        EditorFixture f;
        // The expected caption ends in a space, so the comparison is exact about that trailing
        // character.
        QCOMPARE(f.editor->windowTitle(), QStringLiteral("スタンプデータの登録・変更・削除 "));
        QCOMPARE(f.Rows(), (QStringList{"a", "b", "c"}));
        // Opening selects no row, and the boxes stay empty until a row is clicked.
        QCOMPARE(f.controls.stampList->SelectedRow(), -1);
        QVERIFY(f.controls.bodyEdit->toPlainText().isEmpty());
        QVERIFY(f.controls.titleEdit->text().isEmpty());
        QVERIFY(f.controls.goExampleLabel->text().contains("GO http://www.vorkel.example/"));
    }

    // Screen readers meet every example once, in its sentence, and no
    // control without a name: the blue line and the body's scroll bars too.
    void screenReadersReadEachExampleOnceAndEveryControlByName() {
        EditorFixture f;
        int goExamples = 0;
        int runExamples = 0;
        for (const ui::test::AccessibleNode& node : ui::test::AccessibleTree(f.editor.get())) {
            // A node that is a control fails the check if its name is empty. The node's path is
            // printed to show which one.
            QVERIFY2(!ui::test::IsControl(node.role) || !node.name.isEmpty(),
                     qPrintable(node.path));
            goExamples += node.name.contains("GO http://www.vorkel.example/");
            runExamples += node.name.contains("RUN C:\\WINDOWS\\NOTEPAD.EXE");
            // Whichever node carries the example must read it in its full sentence form, from the
            // leading "GO･･･" to the closing bracket.
            if (node.name.contains("GO http")) {
                QVERIFY2(node.name.startsWith("GO･･･") && node.name.endsWith("）"),
                         qPrintable(node.name));
            }
        }
        QCOMPARE(goExamples, 1);
        QCOMPARE(runExamples, 1);
    }

    // Screen readers name every box by its label and every button by its
    // caption, and tell what each does.
    void everyControlHasANameForScreenReaders() {
        EditorFixture f;
        QCOMPARE(f.controls.titleEdit->accessibleName(), QStringLiteral("スタンプのタイトル"));
        QCOMPARE(f.controls.bodyEdit->accessibleName(), QStringLiteral("本文"));
        QCOMPARE(f.controls.stampList->accessibleName(), QStringLiteral("スタンプ"));
        for (QPushButton* button :
             {f.controls.moveUpButton, f.controls.moveDownButton, f.controls.addButton,
              f.controls.changeButton, f.controls.deleteButton, f.controls.saveAndCloseButton,
              f.controls.browseButton}) {
            // A button's accessible name must equal its caption, and its description must not be
            // empty.
            QCOMPARE(button->accessibleName(), button->text());
            QVERIFY2(!button->accessibleDescription().isEmpty(), qPrintable(button->objectName()));
        }
    }

    void rowClickShowsTitleAndBodyWithItsLineBreaks() {
        EditorFixture f;
        // The body is rewritten after the fixture is built, so the click has to read the file
        // again and keep its CRLF pairs as they are.
        WriteBodyText(f.folder(), 2, u"one\r\ntwo\r\n");
        f.ClickRow(1);
        QCOMPARE(f.controls.titleEdit->text(), QStringLiteral("b"));
        QCOMPARE(f.editor->BodyText(), QStringLiteral("one\r\ntwo\r\n"));
    }

    void tooLargeBodyKeepsThePreviousBodyAndShowsTheNewTitle() {
        EditorFixture f;
        f.ClickRow(0);
        // Stamp 2's body file is made large enough that the editor refuses it. Row 0 is clicked
        // first, so there is an earlier body ("A") that must stay in the box.
        ui::test::WriteBytes(f.folder() / "data" / "stp00002.txt", std::string(32001, 'x'));
        f.ClickRow(1);
        QCOMPARE(f.controls.titleEdit->text(), QStringLiteral("b"));
        QCOMPARE(f.editor->BodyText(), QStringLiteral("A"));
        QCOMPARE(f.messages.shown.back().icon, MessageIcon::Stop);
    }

    void movesCarryTheStampAndSelectIt() {
        EditorFixture f;
        f.ClickRow(1);
        // The typed title is never saved. After the move the boxes are reloaded from the moved
        // stamp, so "typed over" is lost.
        f.controls.titleEdit->setText(QStringLiteral("typed over"));
        f.Press(f.controls.moveUpButton);
        QCOMPARE(f.Rows(), (QStringList{"b", "a", "c"}));
        // The moved stamp keeps its file number 2 at its new place in slot 1, so its body follows
        // it.
        QCOMPARE(f.stamps.Slot(1).FileNumber, 2);
        QCOMPARE(f.controls.stampList->SelectedRow(), 0);
        QCOMPARE(f.controls.titleEdit->text(), QStringLiteral("b"));  // reloaded
        QCOMPARE(f.editor->BodyText(), QStringLiteral("B"));
        f.Press(f.controls.moveDownButton);
        QCOMPARE(f.Rows(), (QStringList{"a", "b", "c"}));
        QCOMPARE(f.controls.stampList->SelectedRow(), 1);
    }

    void refusalsChangeNothing_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("message");
        QTest::newRow("up, none") << -1 << "up"
                                  << "移動する項目を選択して下さい。";
        QTest::newRow("down, none") << -1 << "down"
                                    << "移動する項目を選択して下さい。";
        QTest::newRow("up, first") << 0 << "up"
                                   << "それより上には移動できません。";
        QTest::newRow("down, last") << 2 << "down"
                                    << "それより下には移動できません。";
        QTest::newRow("change, none") << -1 << "change"
                                      << "変更登録する項目を選択して下さい。";
        QTest::newRow("delete, none") << -1 << "delete"
                                      << "削除する項目を選択して下さい。";
    }
    void refusalsChangeNothing() {
        QFETCH(int, row);
        QFETCH(QString, button);
        QFETCH(QString, message);
        EditorFixture f;
        // Row -1 stands for "nothing selected", so no click is made. The final check then expects
        // the selection still to be -1.
        if (row >= 0) {
            f.ClickRow(row);
        }
        QPushButton* b = button == "up"       ? f.controls.moveUpButton
                         : button == "down"   ? f.controls.moveDownButton
                         : button == "change" ? f.controls.changeButton
                                              : f.controls.deleteButton;
        f.Press(b);
        QCOMPARE(f.LastMessage(), message);
        // Each refusal box carries the title "Stamp" and no icon. Errors such as an oversized body
        // use the Stop icon instead.
        QCOMPARE(f.messages.shown.back().title, QStringLiteral("Stamp"));
        QCOMPARE(f.messages.shown.back().icon, MessageIcon::None);
        QCOMPARE(f.Rows(), (QStringList{"a", "b", "c"}));
        QCOMPARE(f.controls.stampList->SelectedRow(), row);
    }

    void addWritesTheBodyAndKeepsTheBoxesForAnotherAdd() {
        EditorFixture f;
        f.controls.titleEdit->setText(QStringLiteral("09:00 朝会"));
        f.controls.bodyEdit->setPlainText(QStringLiteral("line 1\nline 2\n"));
        f.Press(f.controls.addButton);
        QCOMPARE(f.Rows().last(), QStringLiteral("09:00 朝会"));
        // Slot 4 takes file number 4, one above the fixture's highest number, 3.
        QCOMPARE(f.stamps.Slot(4).FileNumber, 4);
        QCOMPARE(ui::test::ReadBytes(f.folder() / "data" / "stp00004.txt"),
                 std::string("line 1\r\nline 2\r\n\r\n"));
        // After adding, no row is selected and both boxes keep their text, so pressing add again
        // makes a second stamp, slot 5 with file 5, from the same text.
        QCOMPARE(f.controls.stampList->SelectedRow(), -1);
        QCOMPARE(f.controls.titleEdit->text(), QStringLiteral("09:00 朝会"));
        f.Press(f.controls.addButton);
        QCOMPARE(f.stamps.Slot(5).FileNumber, 5);
    }

    void addRefusesAnEmptyTitleAndWhatShiftJisCannotHold() {
        EditorFixture f;
        f.Press(f.controls.addButton);
        QCOMPARE(f.LastMessage(), QStringLiteral("スタンプのタイトルを記入してください。"));
        // The é has no Shift JIS form. The refusal names the character, and neither the table nor
        // the folder changes.
        f.controls.titleEdit->setText(QStringLiteral("café"));
        f.Press(f.controls.addButton);
        QVERIFY(f.LastMessage().contains(QStringLiteral("é")));
        QCOMPARE(f.stamps.StampCount(), 3);
        QVERIFY(!std::filesystem::exists(f.folder() / "data" / "stp00004.txt"));
    }

    void changeAndDeleteActOnTheSelectedStamp() {
        EditorFixture f;
        f.ClickRow(1);
        // An empty title is accepted by change, unlike add, so row 2 shows as "".
        f.controls.titleEdit->clear();
        f.controls.bodyEdit->setPlainText(QStringLiteral("new"));
        f.Press(f.controls.changeButton);
        QCOMPARE(f.Rows(), (QStringList{"a", "", "c"}));
        // The changed body goes under a fresh number; the old one stays
        // until the index no longer lists it.
        QCOMPARE(f.stamps.Slot(2).FileNumber, 4);
        // "new" is stored as "new\r\n": one CRLF is appended, as with add.
        QCOMPARE(ui::test::ReadBytes(f.folder() / "data" / "stp00004.txt"), std::string("new\r\n"));
        QCOMPARE(ui::test::ReadBytes(f.folder() / "data" / "stp00002.txt"), std::string("B\r\n"));
        f.ClickRow(2);
        // Deleting slot 3 removes its body file, but HighestFileNumber stays at 4, so a deleted
        // number is never handed out again.
        f.Press(f.controls.deleteButton);
        QCOMPARE(f.Rows(), (QStringList{"a", ""}));
        QVERIFY(!std::filesystem::exists(f.folder() / "data" / "stp00003.txt"));
        QCOMPARE(f.stamps.HighestFileNumber, 4);
    }

    void pickingAFileMakesTheBodyARunLine() {
        EditorFixture f;
        f.controls.bodyEdit->setPlainText(QStringLiteral("several\nlines"));
        // The chosen path contains spaces. The expected body puts "RUN " in front of it unchanged,
        // with no quoting.
        f.dialog.choice = QStringLiteral("/opt/My Tools/run me.sh");
        f.Press(f.controls.browseButton);
        QCOMPARE(f.editor->BodyText(), QStringLiteral("RUN /opt/My Tools/run me.sh"));
        // Focus goes back to the body box after the file is picked.
        QCOMPARE(f.editor->focusWidget(), static_cast<QWidget*>(f.controls.bodyEdit));

        // With no choice set, the dialog acts as cancelled and the body keeps what was typed.
        f.dialog.choice.reset();  // cancelled: nothing changes
        f.controls.bodyEdit->setPlainText(QStringLiteral("kept"));
        f.Press(f.controls.browseButton);
        QCOMPARE(f.editor->BodyText(), QStringLiteral("kept"));
        // The dialog was offered the previously picked path as its starting point.
        QCOMPARE(f.dialog.offered.back(), QStringLiteral("/opt/My Tools/run me.sh"));
    }

    void closingWritesTheIndexOrStaysOpenWhenItCannot() {
        EditorFixture f;
        // A folder where the index goes: the save fails even for root.
        std::filesystem::create_directory(f.folder() / "stamp.dat");
        std::filesystem::create_directory(f.folder() / "stamp.dat" / "kept");
        f.Press(f.controls.saveAndCloseButton);
        QVERIFY(f.editor->isVisible());
        QCOMPARE(f.afterSaves, 0);
        QCOMPARE(f.messages.shown.back().icon, MessageIcon::Stop);
        QVERIFY(f.messages.shown.back().text.contains(QStringLiteral("stamp.dat")));
        QVERIFY(std::filesystem::is_directory(f.folder() / "stamp.dat" / "kept"));

        std::filesystem::remove_all(f.folder() / "stamp.dat");
        f.Press(f.controls.saveAndCloseButton);
        QVERIFY(!f.editor->isVisible());
        QCOMPARE(f.afterSaves, 1);
        // Each stamp is written as its title line, then its file number between single spaces on
        // the next line, each line ended by CRLF.
        QCOMPARE(ui::test::ReadBytes(f.folder() / "stamp.dat"),
                 std::string("a\r\n 1 \r\nb\r\n 2 \r\nc\r\n 3 \r\n"));
    }

    void escapeDoesNotCloseTheEditor() {
        EditorFixture f;
        QTest::keyClick(f.editor.get(), Qt::Key_Escape);
        QVERIFY(f.editor->isVisible());
    }

    void clockAndAlarmsGoOnWhileTheEditorIsOpen() {
        BarFixture b;
        ui::test::WriteBytes(b.folder() / "stamp.dat", "12:00 lunch\r\n 1 \r\n");
        // The clock starts two seconds before the 12:00 stamp's time. The tick inside the editor's
        // loop then lands exactly on 12:00.
        b.clock.now = ui::test::At(11, 59, 58);
        StampBar& bar = b.StartShown();
        bool alarmShown = false;
        QTimer::singleShot(0, [&] {
            auto* editor = bar.findChild<StampEditor*>();
            QVERIFY(editor);
            // A tick of the bar's clock while the editor's loop runs.
            b.clock.now = ui::test::At(12, 0, 0);
            bar.ClockTick();
            QVERIFY(bar.ShownAlarm());
            alarmShown = bar.ShownAlarm()->isVisible();
            // The alarm is dismissed before the editor is closed. Once the click on the editor
            // button returns, no alarm may be left showing.
            ui::test::ControlsOf(*bar.ShownAlarm()).okButton->click();
            ui::test::ControlsOf(*editor).saveAndCloseButton->click();
        });
        b.controls.editorButton->click();
        QVERIFY(alarmShown);
        QVERIFY(!bar.ShownAlarm());
    }

    void barOpensTheEditorAndTakesItsWorkOnClose() {
        BarFixture b;
        b.clock.now = ui::test::At(8, 0);
        mokulo::test::ScriptedOpenFileDialog dialog;
        StampBar& bar = b.StartShown();
        // Typing "5" into the bar's list starts a calculation, which shows in the bar's caption.
        QTest::keyClicks(b.controls.stampList, "5");  // a calculation in progress
        bool sawEditor = false;
        QString captionWhileEditing;
        QTimer::singleShot(0, [&] {
            auto* editor = bar.findChild<StampEditor*>();
            QVERIFY(editor);
            sawEditor = true;
            const ui::test::EditorControls controls = ui::test::ControlsOf(*editor);
            // Keys typed in the editor are its own, not the bar's calculator's.
            controls.titleEdit->setFocus();
            // "+3=" goes into the editor's title box. The bar's caption must still read "5"
            // afterwards, so these keys never reached the calculator.
            QTest::keyClicks(controls.titleEdit, "+3=");
            captionWhileEditing = bar.windowTitle();
            controls.titleEdit->setText(QStringLiteral("09:00 朝会"));
            controls.addButton->click();
            controls.saveAndCloseButton->click();
        });
        b.controls.editorButton->setFocus();
        b.controls.editorButton->click();
        QVERIFY(sawEditor);
        QCOMPARE(captionWhileEditing, QStringLiteral("5"));
        // The bar fixture starts with 4 stamps, so one added in the editor makes 5. The closed
        // editor also clears the calculation, resets the caption and stops the calculator timer.
        QCOMPARE(b.controls.stampList->count(), 5);
        QCOMPARE(b.controls.stampList->item(4)->text(), QStringLiteral("09:00 朝会"));
        // At 8:00 the stamp just added, "09:00 …", becomes the time alarm, so the bar has taken up
        // the editor's table.
        QCOMPARE(bar.Session().Alarms().TimeAlarmAt, std::u16string(u"09:00"));
        QCOMPARE(bar.windowTitle(), QStringLiteral("Mokulo Ver." MOKULO_VERSION));
        QVERIFY(!b.controls.calcTimer->isActive());
        QCOMPARE(bar.focusWidget(), static_cast<QWidget*>(b.controls.stampList));
        // The first run's bare "1" is now in the index writer's form.
        QVERIFY(ui::test::ReadBytes(b.folder() / "stamp.dat").find("\r\n 1 \r\n") !=
                std::string::npos);
    }

    // Another program changes stamp.dat while the bar runs: the list and the
    // alarms follow within a moment.
    void anOutsideChangeShowsInTheBar() {
        BarFixture b;
        b.clock.now = ui::test::At(8, 0);
        StampBar& bar = b.StartShown();
        // Four rows come from the bar fixture's own index. Rewriting the file from outside must
        // bring this down to its one entry.
        QCOMPARE(b.controls.stampList->count(), 4);
        ui::test::WriteBytes(
            b.folder() / "stamp.dat",
            std::get<std::string>(mokulo::EncodeCp932(u"10:00 会議")) + "\r\n 1 \r\n");
        // Retries for up to 2000 ms while the bar notices the file change.
        QTRY_COMPARE_WITH_TIMEOUT(b.controls.stampList->count(), 1, 2000);
        QCOMPARE(b.controls.stampList->item(0)->text(), QStringLiteral("10:00 会議"));
        QCOMPARE(bar.Session().Alarms().TimeAlarmAt, std::u16string(u"10:00"));
        QVERIFY(b.messages.shown.empty());
    }

    // Changed outside while the editor is open (another machine of a synced
    // folder): the editor's 終了 puts its own changes onto that version,
    // without a box, and the bar shows the merged stamps.
    void anOutsideChangeDuringEditingIsMergedOnClose() {
        BarFixture b;
        b.clock.now = ui::test::At(8, 0);
        StampBar& bar = b.StartShown();
        const std::string outside = "outside\r\n 1 \r\n";
        QTimer::singleShot(0, [&] {
            auto* editor = bar.findChild<StampEditor*>();
            QVERIFY(editor);
            ui::test::WriteBytes(b.folder() / "stamp.dat", outside);
            // Longer than the watch's settling: the bar leaves it to the editor.
            QTest::qWait(1200);
            // Still four rows: while the editor is open the bar does not reload from the file.
            QCOMPARE(b.controls.stampList->count(), 4);
            const ui::test::EditorControls controls = ui::test::ControlsOf(*editor);
            controls.titleEdit->setText(QStringLiteral("mine"));
            controls.bodyEdit->setPlainText(QStringLiteral("my text"));
            controls.addButton->click();
            controls.saveAndCloseButton->click();
        });
        b.controls.editorButton->click();
        QVERIFY(b.messages.shown.empty());
        // The outside entry is kept as written. The editor's stamp is appended with file number 5,
        // one above the bar's own highest number, 4, and not above the outside file's 1.
        QCOMPARE(ui::test::ReadBytes(b.folder() / "stamp.dat"),
                 std::string("outside\r\n 1 \r\nmine\r\n 5 \r\n"));
        QCOMPARE(ui::test::ReadBytes(b.folder() / "data" / "stp00005.txt"),
                 std::string("my text\r\n"));
        QCOMPARE(b.controls.stampList->count(), 2);
        QCOMPARE(b.controls.stampList->item(1)->text(), QStringLiteral("mine"));
        QTest::qWait(1200);  // the bar's own save brings no reload
        QCOMPARE(b.controls.stampList->count(), 2);
        // A merge with no conflict leaves no side copy named after the clock's time.
        QVERIFY(!std::filesystem::exists(b.folder() / "stamp.dat.20261213-080000.txt"));
    }

    // The system ends the program (logging out) while the editor is open:
    // its work reaches stamp.dat as 終了 would save it, the bar's place
    // stamp.ini, and the program ends without a word.
    void terminationWithTheEditorOpenSavesItsWorkAndThePlace_data() {
        QTest::addColumn<bool>("add");  // else the first stamp is deleted
        QTest::newRow("新規登録") << true;
        QTest::newRow("削除") << false;
    }

    void terminationWithTheEditorOpenSavesItsWorkAndThePlace() {
        QFETCH(bool, add);
        BarFixture b;
        b.clock.now = ui::test::At(8, 0);
        StampBar& bar = b.StartShown();
        // stamp.ini is removed first, so finding it later proves that the termination path wrote
        // it.
        std::filesystem::remove(b.folder() / "stamp.ini");
        // The bar's outer rectangle before termination. stamp.ini must hold exactly this
        // rectangle.
        const TwipsRect place = bar.OuterTwips();
        QStringList expected = Titles(bar.Session().Stamps());
        const int status = TerminatedWhileEditing(bar, [add](StampEditor& editor) {
            const ui::test::EditorControls controls = ui::test::ControlsOf(editor);
            if (add) {
                controls.titleEdit->setText(QStringLiteral("新しいスタンプ"));
                controls.addButton->click();
            } else {
                ui::test::ClickRow(controls.stampList, 0);
                controls.deleteButton->click();
            }
        });
        if (add) {
            expected << QStringLiteral("新しいスタンプ");
        } else {
            expected.removeFirst();
        }
        QCOMPARE(status, 0);
        QCOMPARE(Titles(bar.Session().Stamps()), expected);  // the edit was made
        StampTable saved;
        // A false result from LoadStampIndex is taken as a successful load here.
        QVERIFY(!LoadStampIndex(b.folder(), saved));
        QCOMPARE(Titles(saved), expected);
        QCOMPARE(ReadPlacementFile(b.folder()), std::optional<TwipsRect>(place));
        QVERIFY(b.messages.shown.empty());
        QVERIFY(!bar.findChild<StampEditor*>());
        QVERIFY(!bar.isVisible());
    }

    // The data folder renamed away, then the end: nothing can be saved, which
    // is said on standard error, never in a box that would keep the program
    // from ending.
    void terminationWhoseSavesFailEndsWithoutABox() {
        BarFixture b;
        StampBar& bar = b.StartShown();
        // A path next to the data folder. Renaming the folder there makes both stamp.dat and
        // stamp.ini impossible to save.
        const std::filesystem::path away = b.folder().string() + "-away";
        // Each warning named here has to appear, so these lines also check that the failures are
        // reported on standard error.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("「.*stamp\\.dat」を保存でき")));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("「.*stamp\\.ini」を保存でき")));
        const int status = TerminatedWhileEditing(bar, [&](StampEditor& editor) {
            const ui::test::EditorControls controls = ui::test::ControlsOf(editor);
            controls.titleEdit->setText(QStringLiteral("新しいスタンプ"));
            controls.addButton->click();
            std::filesystem::rename(b.folder(), away);
        });
        // The folder is put back before any check, so even a failed check leaves it where the
        // fixture expects it.
        std::filesystem::rename(away, b.folder());
        // The first box's text is compared with an empty string rather than checking that the list
        // is empty, so a failure prints the box's words.
        QCOMPARE(b.messages.shown.empty() ? QString() : b.messages.shown.front().text, QString());
        // Failed saves during termination give exit status 1 instead of 0.
        QCOMPARE(status, 1);
        QVERIFY(!bar.findChild<StampEditor*>());
        QVERIFY(!bar.isVisible());
    }

    void rowDraggedToIsTheOneShownAndChanged() {
        EditorFixture f;
        f.ClickRow(0);
        // The drag starts on the selected row 0 and ends at the centre of row 2. The selection and
        // both boxes must follow the drop, showing "c" and "C".
        ui::test::DragFromRow(
            f.controls.stampList, 0,
            {f.controls.stampList->visualItemRect(f.controls.stampList->item(2)).center()});
        QCOMPARE(f.controls.stampList->SelectedRow(), 2);
        QCOMPARE(f.controls.titleEdit->text(), QStringLiteral("c"));
        QCOMPARE(f.controls.bodyEdit->toPlainText(), QStringLiteral("C"));
    }
};

// QTEST_MAIN supplies main and the QApplication that exec and the widgets need.
QTEST_MAIN(StampEditorTest)
#include "stamp_editor_test.moc"
