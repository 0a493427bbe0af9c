/*
 * Tests platform::DiscardFile, which returns an error code and either moves a file into the user's
 * home trash or deletes it. The whole test case runs from an empty temporary current folder,
 * restored at the end, so that anything created relative to it shows up in CwdIsEmpty. On Linux,
 * each data row points HOME, and optionally XDG_DATA_HOME, at a fresh temporary home. It then
 * builds whatever part of the trash path should already exist, discards a file, and checks where
 * the file went and the modes of the folders made.
 */
#include <QtTest>

#include <QTemporaryDir>

#include "platform/trash.h"
#include "test_support.h"

using namespace mokulo;

class TrashTest : public QObject {
    Q_OBJECT
  private:
    // The program runs from an empty folder of its own, so that a trash
    // wrongly made in the current folder shows.
    QTemporaryDir cwd_;
    QString oldCwd_;

    // Converts through a std::string so that Qt paths can be joined with std::filesystem.
    static std::filesystem::path PathOf(const QString& path) { return path.toStdString(); }

    bool CwdIsEmpty() const {
        return QDir(cwd_.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

  private slots:
    void initTestCase() {
        QVERIFY(cwd_.isValid());
        oldCwd_ = QDir::currentPath();
        QVERIFY(QDir::setCurrent(cwd_.path()));
    }
    void cleanupTestCase() { QDir::setCurrent(oldCwd_); }

    void aFileAlreadyGoneIsNoError() {
        QTemporaryDir app;
        // An empty error code means success, so a file that never existed is not reported as a
        // failure.
        QVERIFY(!platform::DiscardFile(PathOf(app.path()) / "data" / "stp00009.txt"));
        QVERIFY(CwdIsEmpty());
    }

#ifndef Q_OS_WIN
    // The user's home trash, $XDG_DATA_HOME/Trash, whatever of it is there
    // yet: the file goes into it, restorable, and the folders made for it are
    // the user's alone; where no trash can be made, the file is deleted. In
    // no case does anything land in the current folder.
    void aDiscardedFileGoesToTheHomeTrashOrIsDeleted_data() {
        QTest::addColumn<QString>("dataHome");         // relative to HOME; empty: unset
        QTest::addColumn<QStringList>("folders");      // made beforehand, in HOME
        QTest::addColumn<QString>("fileAt");           // a file where a folder would be
        QTest::addColumn<QStringList>("madePrivate");  // folders made, mode 0700
        QTest::addColumn<bool>("trashed");
        // With no ~/.local at all, every folder down to Trash is created, and each must end with
        // mode 0700.
        QTest::newRow("a new account: no ~/.local/share")
            << QString() << QStringList() << QString()
            << QStringList{".local", ".local/share", ".local/share/Trash"} << true;
        QTest::newRow("~/.local there, share not")
            << QString() << QStringList{".local"} << QString()
            << QStringList{".local/share", ".local/share/Trash"} << true;
        QTest::newRow("~/.local/share there")
            << QString() << QStringList{".local/share"} << QString()
            << QStringList{".local/share/Trash"} << true;
        // XDG_DATA_HOME replaces ~/.local/share as the base; here it points to home/data, which
        // does not exist yet.
        QTest::newRow("XDG_DATA_HOME not made yet")
            << QStringLiteral("data") << QStringList() << QString()
            << QStringList{"data", "data/Trash"} << true;
        // A plain file named Trash blocks the trash, so the file is deleted, no error is returned,
        // and no folder is checked for its mode.
        QTest::newRow("no trash can be made: a file stands where it would")
            << QString() << QStringList{".local/share"} << QStringLiteral(".local/share/Trash")
            << QStringList() << false;
    }
    void aDiscardedFileGoesToTheHomeTrashOrIsDeleted() {
        QFETCH(QString, dataHome);
        QFETCH(QStringList, folders);
        QFETCH(QString, fileAt);
        QFETCH(QStringList, madePrivate);
        QFETCH(bool, trashed);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const std::filesystem::path homePath = PathOf(home.path());
        const QByteArray oldHome = qgetenv("HOME");
        const QByteArray oldDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        if (dataHome.isEmpty()) {
            qunsetenv("XDG_DATA_HOME");
        } else {
            qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + '/' + dataHome));
        }
        for (const QString& folder : folders) {
            std::filesystem::create_directories(homePath / PathOf(folder));
        }
        if (!fileAt.isEmpty()) {
            test::WriteBytes(homePath / PathOf(fileAt), "");
        }
        const std::filesystem::path file = homePath / "app" / "data" / "stp00002.txt";
        test::WriteBytes(file, "two\r\n");

        const std::error_code error = platform::DiscardFile(file);
        // The environment is restored before any check, so a failed check cannot leave HOME
        // pointing at a removed folder.
        qputenv("HOME", oldHome);
        if (oldDataHome.isNull()) {
            qunsetenv("XDG_DATA_HOME");
        } else {
            qputenv("XDG_DATA_HOME", oldDataHome);
        }

        QVERIFY2(!error, error.message().c_str());
        QVERIFY(!std::filesystem::exists(file));
        QVERIFY2(CwdIsEmpty(), qPrintable(QDir(cwd_.path()).entryList().join(' ')));
        if (trashed) {
            const std::filesystem::path trash =
                homePath / (dataHome.isEmpty() ? ".local/share" : PathOf(dataHome)) / "Trash";
            QCOMPARE(test::ReadBytes(trash / "files" / "stp00002.txt"), std::string("two\r\n"));
            const std::string info = test::ReadBytes(trash / "info" / "stp00002.txt.trashinfo");
            // The info file must record the file's original absolute path.
            QVERIFY2(info.find("Path=" + file.string()) != std::string::npos, info.c_str());
        } else {
            // Deleted, not put anywhere else.
            for (const auto& entry : std::filesystem::recursive_directory_iterator(homePath)) {
                // Any entry whose name holds the file's stem would mean the file was moved rather
                // than deleted.
                QVERIFY2(entry.path().filename().string().find("stp00002") == std::string::npos,
                         entry.path().c_str());
            }
        }
        for (const QString& folder : madePrivate) {
            // Masking with perms::all drops the special bits; what remains must be exactly owner
            // read, write and execute.
            QCOMPARE(std::filesystem::status(homePath / PathOf(folder)).permissions() &
                         std::filesystem::perms::all,
                     std::filesystem::perms::owner_all);
        }
    }
#endif
};

QTEST_GUILESS_MAIN(TrashTest)
#include "trash_test.moc"
