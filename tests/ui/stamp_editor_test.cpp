#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "bar_fixture.h"
#include "core/cp932.h"
#include "core/file_io.h"
#include "core/placement_file.h"
#include "core/stamp_store.h"
#include "find_control.h"
#include "ui/stamp_editor.h"
#include "ui/stamp_list.h"

using namespace mokulo;
using namespace mokulo::ui;
using mokulo::test::Control;
using ui::test::BarFixture;

namespace {

// An editor over a folder of stamps "a", "b", "c" with bodies "A", "B", "C".
struct EditorFixture {
    QTemporaryDir dir;
    StampTable stamps;
    mokulo::test::RecordingMessageBoxes messages;
    mokulo::test::ScriptedOpenFileDialog dialog;
    mokulo::test::FakeClock clock;
    int afterSaves = 0;
    std::unique_ptr<StampEditor> editor;

    std::filesystem::path folder() const { return dir.path().toStdString(); }

    explicit EditorFixture(int count = 3) {
        for (int i = 0; i < count; ++i) {
            const char16_t name = static_cast<char16_t>(u'a' + i);
            const char16_t body = static_cast<char16_t>(u'A' + i);
            stamps.Slots.push_back({std::u16string(1, name), i + 1});
            WriteBodyText(folder(), i + 1, std::u16string(1, body));
        }
        stamps.HighestFileNumber = count;
        EditorServices services;
        services.stamps = &stamps;
        services.clock = &clock;
        services.appFolder = folder();
        services.messages = &messages;
        services.openFileDialog = &dialog;
        services.afterSave = [this] { ++afterSaves; };
        services.freshNumbers = {};  // the numbers above the highest, in turn
        editor = std::make_unique<StampEditor>(services, nullptr);
        editor->show();
    }

    void ClickRow(int row) { ui::test::ClickRow(Control<StampList>(*editor, "List1"), row); }
    void Press(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    QStringList Rows() const {
        QStringList rows;
        for (int i = 0; i < Control<StampList>(*editor, "List1")->count(); ++i) {
            rows << Control<StampList>(*editor, "List1")->item(i)->text();
        }
        return rows;
    }
    QString LastMessage() const {
        return messages.shown.empty() ? QString() : messages.shown.back().text;
    }
};

// Opens the editor from the bar within the program's event loop, does `edit`
// in it, then the system asks the program to end, as a termination signal
// does; the status the program's loop ends with.
int TerminatedWhileEditing(StampBar& bar, const std::function<void(StampEditor&)>& edit) {
    QTimer::singleShot(0, &bar, [&bar, &edit] {
        QTimer::singleShot(0, &bar, [&bar, &edit] {
            if (auto* editor = bar.findChild<StampEditor*>()) {
                edit(*editor);
            }
            bar.Terminate();
        });
        Control<QPushButton>(bar, "Command1")->click();
    });
    return QApplication::exec();
}

QStringList Titles(const StampTable& stamps) {
    QStringList titles;
    for (int slot = 1; slot <= stamps.StampCount(); ++slot) {
        titles << QString::fromStdU16String(stamps.Slot(slot).Title);
    }
    return titles;
}

}  // namespace

class StampEditorTest : public QObject {
    Q_OBJECT

  private slots:
    void opensEmptyWithItsCaptionAtTheTopLeft() {
        EditorFixture f;
        QCOMPARE(f.editor->windowTitle(), QStringLiteral("スタンプデータの登録・変更・削除 "));
        QCOMPARE(f.Rows(), (QStringList{"a", "b", "c"}));
        QCOMPARE(Control<StampList>(*f.editor, "List1")->SelectedRow(), -1);
        QVERIFY(Control<QPlainTextEdit>(*f.editor, "Text1")->toPlainText().isEmpty());
        QVERIFY(Control<QLineEdit>(*f.editor, "Text2")->text().isEmpty());
        QCOMPARE(Control<QLabel>(*f.editor, "Label7")->text(),
                 QStringLiteral("GO http://www.vorkel.example/"));
    }

    // Screen readers name every box by its label and every button by its
    // caption, and tell what each does.
    void everyControlHasANameForScreenReaders() {
        EditorFixture f;
        QCOMPARE(Control<QLineEdit>(*f.editor, "Text2")->accessibleName(),
                 QStringLiteral("スタンプのタイトル"));
        QCOMPARE(Control<QPlainTextEdit>(*f.editor, "Text1")->accessibleName(),
                 QStringLiteral("本文"));
        QCOMPARE(Control<StampList>(*f.editor, "List1")->accessibleName(),
                 QStringLiteral("スタンプ"));
        for (const char* name :
             {"Command1", "Command2", "Command3", "Command4", "Command5", "Command6", "Command7"}) {
            auto* button = Control<QPushButton>(*f.editor, name);
            QCOMPARE(button->accessibleName(), button->text());
            QVERIFY2(!button->accessibleDescription().isEmpty(), name);
        }
    }

    void rowClickShowsTitleAndBodyWithItsLineBreaks() {
        EditorFixture f;
        WriteBodyText(f.folder(), 2, u"one\r\ntwo\r\n");
        f.ClickRow(1);
        QCOMPARE(Control<QLineEdit>(*f.editor, "Text2")->text(), QStringLiteral("b"));
        QCOMPARE(f.editor->BodyText(), QStringLiteral("one\r\ntwo\r\n"));
    }

    void tooLargeBodyKeepsThePreviousBodyAndShowsTheNewTitle() {
        EditorFixture f;
        f.ClickRow(0);
        ui::test::WriteBytes(f.folder() / "data" / "stp00002.txt", std::string(32001, 'x'));
        f.ClickRow(1);
        QCOMPARE(Control<QLineEdit>(*f.editor, "Text2")->text(), QStringLiteral("b"));
        QCOMPARE(f.editor->BodyText(), QStringLiteral("A"));
        QCOMPARE(f.messages.shown.back().icon, MessageIcon::Stop);
    }

    void movesCarryTheStampAndSelectIt() {
        EditorFixture f;
        f.ClickRow(1);
        Control<QLineEdit>(*f.editor, "Text2")->setText(QStringLiteral("typed over"));
        f.Press(Control<QPushButton>(*f.editor, "Command1"));
        QCOMPARE(f.Rows(), (QStringList{"b", "a", "c"}));
        QCOMPARE(f.stamps.Slot(1).FileNumber, 2);
        QCOMPARE(Control<StampList>(*f.editor, "List1")->SelectedRow(), 0);
        QCOMPARE(Control<QLineEdit>(*f.editor, "Text2")->text(), QStringLiteral("b"));  // reloaded
        QCOMPARE(f.editor->BodyText(), QStringLiteral("B"));
        f.Press(Control<QPushButton>(*f.editor, "Command2"));
        QCOMPARE(f.Rows(), (QStringList{"a", "b", "c"}));
        QCOMPARE(Control<StampList>(*f.editor, "List1")->SelectedRow(), 1);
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
        if (row >= 0) {
            f.ClickRow(row);
        }
        QPushButton* b = button == "up"       ? Control<QPushButton>(*f.editor, "Command1")
                         : button == "down"   ? Control<QPushButton>(*f.editor, "Command2")
                         : button == "change" ? Control<QPushButton>(*f.editor, "Command4")
                                              : Control<QPushButton>(*f.editor, "Command5");
        f.Press(b);
        QCOMPARE(f.LastMessage(), message);
        QCOMPARE(f.messages.shown.back().title, QStringLiteral("Stamp"));
        QCOMPARE(f.messages.shown.back().icon, MessageIcon::None);
        QCOMPARE(f.Rows(), (QStringList{"a", "b", "c"}));
        QCOMPARE(Control<StampList>(*f.editor, "List1")->SelectedRow(), row);
    }

    void addWritesTheBodyAndKeepsTheBoxesForAnotherAdd() {
        EditorFixture f;
        Control<QLineEdit>(*f.editor, "Text2")->setText(QStringLiteral("09:00 朝会"));
        Control<QPlainTextEdit>(*f.editor, "Text1")
            ->setPlainText(QStringLiteral("line 1\nline 2\n"));
        f.Press(Control<QPushButton>(*f.editor, "Command3"));
        QCOMPARE(f.Rows().last(), QStringLiteral("09:00 朝会"));
        QCOMPARE(f.stamps.Slot(4).FileNumber, 4);
        QCOMPARE(ui::test::ReadBytes(f.folder() / "data" / "stp00004.txt"),
                 std::string("line 1\r\nline 2\r\n\r\n"));
        QCOMPARE(Control<StampList>(*f.editor, "List1")->SelectedRow(), -1);
        QCOMPARE(Control<QLineEdit>(*f.editor, "Text2")->text(), QStringLiteral("09:00 朝会"));
        f.Press(Control<QPushButton>(*f.editor, "Command3"));
        QCOMPARE(f.stamps.Slot(5).FileNumber, 5);
    }

    void addRefusesAnEmptyTitleAndWhatShiftJisCannotHold() {
        EditorFixture f;
        f.Press(Control<QPushButton>(*f.editor, "Command3"));
        QCOMPARE(f.LastMessage(), QStringLiteral("スタンプのタイトルを記入してください。"));
        Control<QLineEdit>(*f.editor, "Text2")->setText(QStringLiteral("café"));
        f.Press(Control<QPushButton>(*f.editor, "Command3"));
        QVERIFY(f.LastMessage().contains(QStringLiteral("é")));
        QCOMPARE(f.stamps.StampCount(), 3);
        QVERIFY(!std::filesystem::exists(f.folder() / "data" / "stp00004.txt"));
    }

    void changeAndDeleteActOnTheSelectedStamp() {
        EditorFixture f;
        f.ClickRow(1);
        Control<QLineEdit>(*f.editor, "Text2")->clear();
        Control<QPlainTextEdit>(*f.editor, "Text1")->setPlainText(QStringLiteral("new"));
        f.Press(Control<QPushButton>(*f.editor, "Command4"));
        QCOMPARE(f.Rows(), (QStringList{"a", "", "c"}));
        // The changed body goes under a fresh number; the old one stays
        // until the index no longer lists it.
        QCOMPARE(f.stamps.Slot(2).FileNumber, 4);
        QCOMPARE(ui::test::ReadBytes(f.folder() / "data" / "stp00004.txt"), std::string("new\r\n"));
        QCOMPARE(ui::test::ReadBytes(f.folder() / "data" / "stp00002.txt"), std::string("B\r\n"));
        f.ClickRow(2);
        f.Press(Control<QPushButton>(*f.editor, "Command5"));
        QCOMPARE(f.Rows(), (QStringList{"a", ""}));
        QVERIFY(!std::filesystem::exists(f.folder() / "data" / "stp00003.txt"));
        QCOMPARE(f.stamps.HighestFileNumber, 4);
    }

    void pickingAFileMakesTheBodyARunLine() {
        EditorFixture f;
        Control<QPlainTextEdit>(*f.editor, "Text1")->setPlainText(QStringLiteral("several\nlines"));
        f.dialog.choice = QStringLiteral("/opt/My Tools/run me.sh");
        f.Press(Control<QPushButton>(*f.editor, "Command7"));
        QCOMPARE(f.editor->BodyText(), QStringLiteral("RUN /opt/My Tools/run me.sh"));
        QCOMPARE(f.editor->focusWidget(),
                 static_cast<QWidget*>(Control<QPlainTextEdit>(*f.editor, "Text1")));

        f.dialog.choice.reset();  // cancelled: nothing changes
        Control<QPlainTextEdit>(*f.editor, "Text1")->setPlainText(QStringLiteral("kept"));
        f.Press(Control<QPushButton>(*f.editor, "Command7"));
        QCOMPARE(f.editor->BodyText(), QStringLiteral("kept"));
        QCOMPARE(f.dialog.offered.back(), QStringLiteral("/opt/My Tools/run me.sh"));
    }

    void closingWritesTheIndexOrStaysOpenWhenItCannot() {
        EditorFixture f;
        // A folder where the index goes: the save fails even for root.
        std::filesystem::create_directory(f.folder() / "stamp.dat");
        std::filesystem::create_directory(f.folder() / "stamp.dat" / "kept");
        f.Press(Control<QPushButton>(*f.editor, "Command6"));
        QVERIFY(f.editor->isVisible());
        QCOMPARE(f.afterSaves, 0);
        QCOMPARE(f.messages.shown.back().icon, MessageIcon::Stop);
        QVERIFY(f.messages.shown.back().text.contains(QStringLiteral("stamp.dat")));
        QVERIFY(std::filesystem::is_directory(f.folder() / "stamp.dat" / "kept"));

        std::filesystem::remove_all(f.folder() / "stamp.dat");
        f.Press(Control<QPushButton>(*f.editor, "Command6"));
        QVERIFY(!f.editor->isVisible());
        QCOMPARE(f.afterSaves, 1);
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
            Control<QPushButton>(*bar.ShownAlarm(), "Command1")->click();
            Control<QPushButton>(*editor, "Command6")->click();
        });
        Control<QPushButton>(bar, "Command1")->click();
        QVERIFY(alarmShown);
        QVERIFY(!bar.ShownAlarm());
    }

    void barOpensTheEditorAndTakesItsWorkOnClose() {
        BarFixture b;
        b.clock.now = ui::test::At(8, 0);
        mokulo::test::ScriptedOpenFileDialog dialog;
        StampBar& bar = b.StartShown();
        QTest::keyClicks(Control<StampList>(bar, "List1"), "5");  // a calculation in progress
        bool sawEditor = false;
        QTimer::singleShot(0, [&] {
            auto* editor = bar.findChild<StampEditor*>();
            QVERIFY(editor);
            sawEditor = true;
            Control<QLineEdit>(*editor, "Text2")->setText(QStringLiteral("09:00 朝会"));
            Control<QPushButton>(*editor, "Command3")->click();
            Control<QPushButton>(*editor, "Command6")->click();
        });
        Control<QPushButton>(bar, "Command1")->setFocus();
        Control<QPushButton>(bar, "Command1")->click();
        QVERIFY(sawEditor);
        QCOMPARE(Control<StampList>(bar, "List1")->count(), 5);
        QCOMPARE(Control<StampList>(bar, "List1")->item(4)->text(), QStringLiteral("09:00 朝会"));
        QCOMPARE(bar.Session().Alarms().TimeAlarmAt, std::u16string(u"09:00"));
        QCOMPARE(bar.windowTitle(), QStringLiteral("Mokulo Ver.2.1"));
        QVERIFY(!Control<QTimer>(bar, "Timer2")->isActive());
        QCOMPARE(bar.focusWidget(), static_cast<QWidget*>(Control<StampList>(bar, "List1")));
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
        QCOMPARE(Control<StampList>(bar, "List1")->count(), 4);
        ui::test::WriteBytes(
            b.folder() / "stamp.dat",
            std::get<std::string>(mokulo::EncodeCp932(u"10:00 会議")) + "\r\n 1 \r\n");
        QTRY_COMPARE_WITH_TIMEOUT(Control<StampList>(bar, "List1")->count(), 1, 2000);
        QCOMPARE(Control<StampList>(bar, "List1")->item(0)->text(), QStringLiteral("10:00 会議"));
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
            QCOMPARE(Control<StampList>(bar, "List1")->count(), 4);
            Control<QLineEdit>(*editor, "Text2")->setText(QStringLiteral("mine"));
            Control<QPlainTextEdit>(*editor, "Text1")->setPlainText(QStringLiteral("my text"));
            Control<QPushButton>(*editor, "Command3")->click();
            Control<QPushButton>(*editor, "Command6")->click();
        });
        Control<QPushButton>(bar, "Command1")->click();
        QVERIFY(b.messages.shown.empty());
        QCOMPARE(ui::test::ReadBytes(b.folder() / "stamp.dat"),
                 std::string("outside\r\n 1 \r\nmine\r\n 5 \r\n"));
        QCOMPARE(ui::test::ReadBytes(b.folder() / "data" / "stp00005.txt"),
                 std::string("my text\r\n"));
        QCOMPARE(Control<StampList>(bar, "List1")->count(), 2);
        QCOMPARE(Control<StampList>(bar, "List1")->item(1)->text(), QStringLiteral("mine"));
        QTest::qWait(1200);  // the bar's own save brings no reload
        QCOMPARE(Control<StampList>(bar, "List1")->count(), 2);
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
        std::filesystem::remove(b.folder() / "stamp.ini");
        const Placement place = bar.OuterTwips();
        QStringList expected = Titles(bar.Session().Stamps());
        const int status = TerminatedWhileEditing(bar, [add](StampEditor& editor) {
            if (add) {
                Control<QLineEdit>(editor, "Text2")->setText(QStringLiteral("新しいスタンプ"));
                Control<QPushButton>(editor, "Command3")->click();
            } else {
                ui::test::ClickRow(Control<StampList>(editor, "List1"), 0);
                Control<QPushButton>(editor, "Command5")->click();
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
        QVERIFY(!LoadStampIndex(b.folder(), saved));
        QCOMPARE(Titles(saved), expected);
        QCOMPARE(ReadPlacementFile(b.folder()), std::optional<Placement>(place));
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
        const std::filesystem::path away = b.folder().string() + "-away";
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("「.*stamp\\.dat」を保存でき")));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("「.*stamp\\.ini」を保存でき")));
        const int status = TerminatedWhileEditing(bar, [&](StampEditor& editor) {
            Control<QLineEdit>(editor, "Text2")->setText(QStringLiteral("新しいスタンプ"));
            Control<QPushButton>(editor, "Command3")->click();
            std::filesystem::rename(b.folder(), away);
        });
        std::filesystem::rename(away, b.folder());
        QCOMPARE(b.messages.shown.empty() ? QString() : b.messages.shown.front().text, QString());
        QCOMPARE(status, 1);
        QVERIFY(!bar.findChild<StampEditor*>());
        QVERIFY(!bar.isVisible());
    }

    void rowDraggedToIsTheOneShownAndChanged() {
        EditorFixture f;
        f.ClickRow(0);
        ui::test::DragFromRow(Control<StampList>(*f.editor, "List1"), 0,
                              {Control<StampList>(*f.editor, "List1")
                                   ->visualItemRect(Control<StampList>(*f.editor, "List1")->item(2))
                                   .center()});
        QCOMPARE(Control<StampList>(*f.editor, "List1")->SelectedRow(), 2);
        QCOMPARE(Control<QLineEdit>(*f.editor, "Text2")->text(), QStringLiteral("c"));
        QCOMPARE(Control<QPlainTextEdit>(*f.editor, "Text1")->toPlainText(), QStringLiteral("C"));
    }
};

QTEST_MAIN(StampEditorTest)
#include "stamp_editor_test.moc"
