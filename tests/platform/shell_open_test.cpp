/*
 * Tests the shell-opening layer. ClassifyShellTarget sorts a string into a URL, a program, a
 * document or nothing found, and resolves its path; ShellOpen returns a ShellAnswer. initTestCase
 * writes a program whose name holds blanks, plus a document, into a temporary folder. When run,
 * the program creates a mark file in its working folder, which is how the launch test sees where
 * it started. The classification tests run only outside Windows.
 */
#include <QtTest>

#include "platform/shell_open.h"
#include "platform/shell_target.h"

using namespace mokulo;
using namespace mokulo::platform;
using Kind = ShellTarget::Kind;

namespace {

// On failure, QVERIFY in a void helper returns only from the helper; the calling test still
// records the failure.
void WriteFile(const QString& path, const QByteArray& content, bool executable) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    if (executable) {
        // The script must be executable to be classified as a program and to run.
        QVERIFY(file.setPermissions(file.permissions() | QFileDevice::ExeOwner));
    }
}

}  // namespace

class ShellOpenTest : public QObject {
    Q_OBJECT
  private:
    QTemporaryDir dir_;
    QString program_;  // a program whose name holds blanks (and quotes or kanji)
    QString document_;

  private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        // Each leaves a mark in the folder it was started in.
#ifdef _WIN32
        program_ = dir_.filePath(QStringLiteral("run 起動 now.bat"));
        WriteFile(program_, "@echo started>started-here\r\n", false);
#else
        // Blanks and quotes in the name check that it is handled as one literal path.
        program_ = dir_.filePath(QStringLiteral("run \"me\" now.sh"));
        WriteFile(program_, "#!/bin/sh\ntouch started-here\n", true);
#endif
        document_ = dir_.filePath(QStringLiteral("notes 1.txt"));
        WriteFile(document_, "text\n", false);
    }

#ifndef _WIN32
    // How the Linux realisation decides what the Windows shell would do.
    void classifiesTargets() {
        struct Case {
            const char* name;
            QString target;
            Kind kind;
            QString path;
        };
        // This is an absolute path inside the temporary folder that is never created.
        const QString missing = dir_.filePath(QStringLiteral("missing.exe"));
        const Case cases[] = {
            {"web address", QStringLiteral("https://x"), Kind::Url, {}},
            {"mail", QStringLiteral("mailto:a@example.com"), Kind::Url, {}},
            {"scheme with digits and dots", QStringLiteral("svn+ssh2.x:host"), Kind::Url, {}},
            {"www without scheme", QStringLiteral("www.x"), Kind::Url, {}},
            {"program, taken literally", program_, Kind::Program, program_},
            {"document", document_, Kind::Document, document_},
            {"folder", dir_.path(), Kind::Document, dir_.path()},
            {"file URL of a document", QUrl::fromLocalFile(document_).toString(), Kind::Document,
             document_},
            {"file URL of nothing", QUrl::fromLocalFile(missing).toString(), Kind::NotFound, {}},
            {"missing file", missing, Kind::NotFound, {}},
            {"drive letter is no scheme", QStringLiteral("C:\\x.exe"), Kind::NotFound, {}},
            {"quoted path is not unquoted", '"' + document_ + '"', Kind::NotFound, {}},
            {"program with arguments is not split",
             program_ + QStringLiteral(" -x"),
             Kind::NotFound,
             {}},
            {"empty", QString(), Kind::NotFound, {}},
        };
        for (const Case& c : cases) {
            const ShellTarget result = ClassifyShellTarget(c.target);
            QVERIFY2(result.kind == c.kind, c.name);
            QVERIFY2(result.path == c.path, c.name);
        }
        QCOMPARE(ClassifyShellTarget(QStringLiteral("www.x")).url, QUrl("http://www.x"));
        // A program's working folder is the folder that holds it.
        QCOMPARE(ClassifyShellTarget(program_).workingFolder, dir_.path());
    }

    void relativePathsCountFromCurrentFolderThenPath() {
        const QString saved = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir_.path()));
        const ShellTarget local = ClassifyShellTarget(QStringLiteral("notes 1.txt"));
        // sh is not in the current folder, so it is found through the search path and given as an
        // absolute path.
        const ShellTarget onPath = ClassifyShellTarget(QStringLiteral("sh"));
        // The folder is restored before any comparison, so a failing check cannot leave later
        // tests in the wrong current folder.
        QDir::setCurrent(saved);
        QCOMPARE(local.kind, Kind::Document);
        QCOMPARE(local.path, document_);
        QCOMPARE(onPath.kind, Kind::Program);
        QVERIFY(QFileInfo(onPath.path).isAbsolute());
    }
#endif

    void nothingToOpenAnswersFileNotFound() {
        QCOMPARE(ShellOpen(QString()), ShellAnswer::FileNotFound);
        QCOMPARE(ShellOpen(dir_.filePath(QStringLiteral("missing.exe"))),
                 ShellAnswer::FileNotFound);
        // Windows' shell calls this one "path not found"; the user sees no difference.
        QCOMPARE(ShellOpen(dir_.filePath(QStringLiteral("no folder/missing.exe"))),
                 ShellAnswer::FileNotFound);
    }

    void startsProgramInItsOwnFolder() {
        const QString mark = dir_.filePath(QStringLiteral("started-here"));
        QVERIFY(!QFile::exists(mark));
        QCOMPARE(ShellOpen(program_), ShellAnswer::Opened);
        // The program runs on its own, so the mark file is polled for up to ten seconds.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(mark), 10000);
    }
};

QTEST_GUILESS_MAIN(ShellOpenTest)
#include "shell_open_test.moc"
