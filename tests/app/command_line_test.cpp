/*
 * Checks ParseCommandLine and the help, usage and version texts with Qt Test. One data-driven case
 * feeds argument lists, with the program name put in front, and compares the chosen action, the
 * data folder and the argument reported as wrong. A second case checks the English and Japanese
 * help by their openings and key phrases, the exact English message for a wrong option, and the
 * version line.
 */
#include <QtTest>

#include "app/command_line.h"
#include "mokulo_version.h"

using mokulo::app::CommandLine;
using mokulo::app::ParseCommandLine;

// QTest::addColumn and QFETCH need the enum registered as a metatype; without this the action
// column would not compile.
Q_DECLARE_METATYPE(CommandLine::Action)

class CommandLineTest : public QObject {
    Q_OBJECT
  private slots:
    void readsWhatIsAsked_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<CommandLine::Action>("action");
        QTest::addColumn<QString>("dataDir");
        QTest::addColumn<QString>("wrong");
        using A = CommandLine::Action;
        // Each row gives the arguments after the program name, the expected action, the folder and
        // the argument named as wrong; the folder is empty in every Wrong row and the wrong
        // argument is empty in every other row.
        QTest::newRow("nothing") << QStringList{} << A::Run << QString() << QString();
        QTest::newRow("--help") << QStringList{"--help"} << A::Help << QString() << QString();
        QTest::newRow("-h") << QStringList{"-h"} << A::Help << QString() << QString();
        // Help is expected rather than Wrong, so an unknown option placed earlier does not decide
        // the result.
        QTest::newRow("help beside a wrong option")
            << QStringList{"--bogus", "--help"} << A::Help << QString() << QString();
        QTest::newRow("--version")
            << QStringList{"--version"} << A::Version << QString() << QString();
        QTest::newRow("-v") << QStringList{"-v"} << A::Version << QString() << QString();
        QTest::newRow("a folder") << QStringList{"--data-dir", "/tmp/a b"} << A::Run
                                  << QString("/tmp/a b") << QString();
        QTest::newRow("a folder after =")
            << QStringList{"--data-dir=/x"} << A::Run << QString("/x") << QString();
        QTest::newRow("a Japanese folder")
            << QStringList{"--data-dir", "スタンプ"} << A::Run << QString("スタンプ") << QString();
        // A session manager starts the program again with Qt's -session.
        QTest::newRow("Qt's -session")
            << QStringList{"-session", "1abc_2"} << A::Run << QString() << QString();
        // Qt's own options are accepted together with their values, and they leave the folder
        // empty.
        QTest::newRow("Qt's -platform")
            << QStringList{"-platform", "offscreen"} << A::Run << QString() << QString();
        QTest::newRow("unknown long")
            << QStringList{"--bogus"} << A::Wrong << QString() << QString("--bogus");
        QTest::newRow("unknown short")
            << QStringList{"-x"} << A::Wrong << QString() << QString("-x");
        QTest::newRow("a stray argument")
            << QStringList{"stamps"} << A::Wrong << QString() << QString("stamps");
        QTest::newRow("a folder missing")
            << QStringList{"--data-dir"} << A::Wrong << QString() << QString("--data-dir");
        // The option named is the one that lacks its value, as typed.
        QTest::newRow("Qt's -platform missing its value")
            << QStringList{"-platform"} << A::Wrong << QString() << QString("-platform");
        // --style expects a value, so ending the list with it makes it the wrong argument even
        // after a complete --data-dir.
        QTest::newRow("a value missing after a folder")
            << QStringList{"--data-dir", "/x", "--style"} << A::Wrong << QString()
            << QString("--style");
        // Only the option's name is reported; the =1 part is dropped.
        QTest::newRow("a flag given a value")
            << QStringList{"-reverse=1"} << A::Wrong << QString() << QString("-reverse");
        // An empty string is an argument of its own, reported as it is.
        QTest::newRow("an empty argument")
            << QStringList{""} << A::Wrong << QString() << QString("");
        // After -- nothing is read as an option, so --help here is a stray argument.
        QTest::newRow("an option's word after --")
            << QStringList{"--", "--help"} << A::Wrong << QString() << QString("--help");
        // A later --data-dir replaces an earlier one, whichever of the two forms each uses.
        QTest::newRow("the last folder given") << QStringList{"--data-dir", "/a", "--data-dir=/b"}
                                               << A::Run << QString("/b") << QString();
        // An empty value after = is reported under the option's name alone.
        QTest::newRow("an empty folder")
            << QStringList{"--data-dir="} << A::Wrong << QString() << QString("--data-dir");
    }
    void readsWhatIsAsked() {
        QFETCH(QStringList, arguments);
        QFETCH(CommandLine::Action, action);
        QFETCH(QString, dataDir);
        QFETCH(QString, wrong);
        // The argument list is given in argv order, so the program name comes first.
        const CommandLine line = ParseCommandLine(QStringList{"mokulo"} + arguments);
        QCOMPARE(line.action, action);
        QCOMPARE(line.dataDir, dataDir);
        QCOMPARE(line.wrong, wrong);
    }

    void helpAndUsageSpeakTheUsersLanguage() {
        QVERIFY(mokulo::app::HelpText(false).startsWith("Usage: mokulo [options]\n"));
        QVERIFY(mokulo::app::HelpText(false).contains("--data-dir <folder>"));
        // The Japanese help is chosen by passing true and checked by its opening and its data-dir
        // line.
        QVERIFY(mokulo::app::HelpText(true).startsWith("使い方: mokulo [オプション]\n"));
        QVERIFY(mokulo::app::HelpText(true).contains("--data-dir <フォルダ>"));
        CommandLine line;
        line.wrong = "--bogus";
        // The English message for a wrong option is compared whole; the Japanese one only by its
        // opening, which quotes the option in corner brackets.
        QCOMPARE(mokulo::app::WrongOptionText(line, false),
                 QString("mokulo: unknown or incomplete option '--bogus'\n"
                         "Usage: mokulo [--help] [--version] [--data-dir <folder>]\n"));
        QVERIFY(mokulo::app::WrongOptionText(line, true).startsWith("mokulo: 「--bogus」"));
        // MOKULO_VERSION is a string literal joined to the surrounding literals at compile time.
        QCOMPARE(mokulo::app::VersionText(), QString("Mokulo " MOKULO_VERSION "\n"));
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "command_line_test.moc"
