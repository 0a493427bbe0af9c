/*
 * Checks how the program's autostart entry is made. Off Windows, it checks that a command turned
 * into a desktop entry's Exec value reads back as the same arguments. It also checks that the
 * entry file lands under $XDG_CONFIG_HOME/autostart, really runs the program and goes away again,
 * and that a failed write reports the entry path. On Windows it checks that a shortcut is made and
 * removed. The quoting done by WindowsCommandLine is checked on every system against fixed lines.
 */
#include <QtTest>

#include <QProcess>
#include <QTemporaryDir>

#include "platform/autostart.h"

using namespace mokulo::platform;

namespace {

// Splits an Exec value back into arguments as a desktop reads it: the
// string's own escapes first, then quoting.
QStringList ReadExecLine(QString exec) {
    // First pass: a doubled backslash becomes one and every other character is kept. An argument's
    // single backslash, written as four in the Exec value, is therefore two after this pass and
    // one after the quoting pass below.
    QString unescaped;
    for (int i = 0; i < exec.size(); ++i) {
        if (exec[i] == '\\' && i + 1 < exec.size() && exec[i + 1] == '\\') {
            ++i;
        }
        unescaped += exec[i];
    }
    // A doubled percent sign stands for one literal percent, as in the row whose folder ends in
    // 100%.
    unescaped.replace("%%", "%");
    QStringList arguments;
    QString current;
    bool quoted = false;
    // any marks that a quote was seen in the current argument, so an empty quoted argument still
    // yields an empty string, while several spaces in a row outside quotes yield nothing.
    bool any = false;
    for (int i = 0; i < unescaped.size(); ++i) {
        const QChar c = unescaped[i];
        if (quoted) {
            // Inside quotes a backslash takes the next character literally, so backslash-quote
            // keeps a quote and backslash-backslash keeps a backslash; a backslash at the very end
            // is kept as it is.
            if (c == '\\' && i + 1 < unescaped.size()) {
                current += unescaped[++i];
            } else if (c == '"') {
                quoted = false;
            } else {
                current += c;
            }
        } else if (c == '"') {
            quoted = true;
            any = true;
        } else if (c == ' ') {
            if (any || !current.isEmpty()) {
                arguments << current;
            }
            current.clear();
            any = false;
        } else {
            current += c;
        }
    }
    // The last argument has no space after it, so it is added here.
    if (any || !current.isEmpty()) {
        arguments << current;
    }
    return arguments;
}

}  // namespace

class AutostartTest : public QObject {
    Q_OBJECT
  private slots:
    // The rows cover blanks, characters a shell would expand or strip, a backslash, a percent sign
    // and Japanese text; each command must come back unchanged.
    void execLinesReadBackAsTheyWereGiven_data() {
        QTest::addColumn<QStringList>("command");
        QTest::newRow("plain") << QStringList{"/usr/bin/mokulo"};
        QTest::newRow("a folder with blanks")
            << QStringList{"/opt/my apps/mokulo", "--data-dir", "/home/u/My Stamps"};
        QTest::newRow("characters a shell would act on")
            << QStringList{"/x/mokulo", "--data-dir", "/d/$HOME `id` \"q\" back\\slash 100%"};
        QTest::newRow("Japanese") << QStringList{"/x/mokulo", "--data-dir", "/d/スタンプ 置き場"};
    }
    void execLinesReadBackAsTheyWereGiven() {
        QFETCH(QStringList, command);
        QCOMPARE(ReadExecLine(DesktopExecLine(command)), command);
    }

    void windowsCommandLinesQuoteWhatNeedsIt_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("line");
        QTest::newRow("none") << QStringList{} << QString();
        // Arguments with no blank or quote are left unquoted, and a backslash inside one stays
        // single.
        QTest::newRow("plain") << QStringList{"--data-dir", "C:\\Stamps"}
                               << QString("--data-dir C:\\Stamps");
        QTest::newRow("blank") << QStringList{"--data-dir", "C:\\My Stamps"}
                               << QString("--data-dir \"C:\\My Stamps\"");
        // A trailing backslash is doubled inside the quotes, so the closing quote is not read as
        // escaped.
        QTest::newRow("trailing backslash")
            << QStringList{"C:\\My Stamps\\"} << QString("\"C:\\My Stamps\\\\\"");
        // An embedded quote becomes backslash-quote and makes the whole argument quoted.
        QTest::newRow("quote") << QStringList{"a\"b"} << QString("\"a\\\"b\"");
    }
    void windowsCommandLinesQuoteWhatNeedsIt() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, line);
        QCOMPARE(WindowsCommandLine(arguments), line);
    }

#ifndef Q_OS_WIN
    // The entry appears and goes in the user's autostart folder, and what it
    // runs is this program with its arguments.
    void theEntryStartsTheProgramAndGoesAgain() {
        QTemporaryDir config;
        // Pointing XDG_CONFIG_HOME at a temporary folder keeps the entry out of the user's real
        // autostart folder and fixes where EntryPath points.
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        QTemporaryDir programs;
        const QString program = programs.path() + "/my apps/mokulo";
        QVERIFY(QDir().mkpath(programs.path() + "/my apps"));
        const QString ran = programs.path() + "/ran.txt";
        {
            QFile script(program);
            QVERIFY(script.open(QIODevice::WriteOnly));
            // The script writes each argument it receives on its own line to ran.txt, so running
            // the Exec command shows exactly which arguments reach the program; the blank in its
            // own folder name must survive too.
            script.write(
                QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" >'%1'\n").arg(ran).toUtf8());
        }
        // Owner execute permission lets QProcess run the script directly.
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        SystemAutostart autostart(program, {"--data-dir", "/tmp/My Stamps"});
        QCOMPARE(SystemAutostart::EntryPath(), config.path() + "/autostart/mokulo.desktop");
        QVERIFY(!autostart.IsOn());
        // SetOn returns an empty string on success.
        QCOMPARE(autostart.SetOn(true), QString());
        QVERIFY(autostart.IsOn());

        QFile entry(SystemAutostart::EntryPath());
        QVERIFY(entry.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(entry.readAll());
        QVERIFY(text.startsWith("[Desktop Entry]\n"));
        QString exec;
        for (const QString& line : text.split('\n')) {
            if (line.startsWith("Exec=")) {
                exec = line.mid(5);
            }
        }
        const QStringList command = ReadExecLine(exec);
        QCOMPARE(command, (QStringList{program, "--data-dir", "/tmp/My Stamps"}));
        // Runs the command read back from the entry and requires exit status 0.
        QCOMPARE(QProcess::execute(command.first(), command.mid(1)), 0);
        QFile output(ran);
        QVERIFY(output.open(QIODevice::ReadOnly));
        QCOMPARE(output.readAll(), QByteArray("--data-dir\n/tmp/My Stamps\n"));

        // The validator runs only where desktop-file-validate is installed, and its output becomes
        // the failure message.
        if (!QStandardPaths::findExecutable("desktop-file-validate").isEmpty()) {
            QProcess validate;
            validate.start("desktop-file-validate", {SystemAutostart::EntryPath()});
            QVERIFY(validate.waitForFinished());
            QVERIFY2(validate.exitCode() == 0, validate.readAllStandardOutput().constData());
        }

        QCOMPARE(autostart.SetOn(false), QString());
        QVERIFY(!autostart.IsOn());
        // Turning off an entry that is already off also succeeds.
        QCOMPARE(autostart.SetOn(false), QString());
    }

    void anEntryThatCannotBeWrittenIsSaid() {
        QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        // A file where the autostart folder would be.
        QFile blocker(config.path() + "/autostart");
        // An empty file named autostart stops that folder from being made, so writing the entry
        // must fail.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        SystemAutostart autostart("/usr/bin/mokulo", {});
        // On failure SetOn returns the entry's path instead of an empty string, and the entry does
        // not count as on.
        QCOMPARE(autostart.SetOn(true), SystemAutostart::EntryPath());
        QVERIFY(!autostart.IsOn());
    }
#else
    void theShortcutIsMadeAndRemoved() {
        SystemAutostart autostart(QCoreApplication::applicationFilePath(),
                                  {"--data-dir", "C:\\x y"});
        QCOMPARE(autostart.SetOn(true), QString());
        QVERIFY(autostart.IsOn());
        // On Windows the entry is a shortcut named Mokulo.lnk.
        QVERIFY(SystemAutostart::EntryPath().endsWith("/Mokulo.lnk"));
        QCOMPARE(autostart.SetOn(false), QString());
        QVERIFY(!autostart.IsOn());
    }
#endif
};

QTEST_GUILESS_MAIN(AutostartTest)
#include "autostart_test.moc"
