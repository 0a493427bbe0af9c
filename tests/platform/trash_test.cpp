#include <QtTest>

#include <QTemporaryDir>

#include "platform/trash.h"
#include "test_support.h"

using namespace mokulo;

class TrashTest : public QObject {
    Q_OBJECT
  private:
    QTemporaryDir home_;
    std::filesystem::path Home() const { return home_.path().toStdString(); }

  private slots:
    void initTestCase() {
        QVERIFY(home_.isValid());
        // The trash of a home of our own, on the same disk as the files.
        qputenv("HOME", home_.path().toLocal8Bit());
        qputenv("XDG_DATA_HOME", (home_.path() + "/.local/share").toLocal8Bit());
        std::filesystem::create_directories(Home() / ".local/share");
    }

    void aDiscardedFileCanBeRestoredFromTheTrash() {
        const std::filesystem::path file = Home() / "app" / "data" / "stp00002.txt";
        test::WriteBytes(file, "two\r\n");
        QVERIFY(!platform::DiscardFile(file));
        QVERIFY(!std::filesystem::exists(file));
#ifndef Q_OS_WIN
        const std::filesystem::path trash = Home() / ".local/share/Trash";
        QCOMPARE(test::ReadBytes(trash / "files" / "stp00002.txt"), std::string("two\r\n"));
        const std::string info = test::ReadBytes(trash / "info" / "stp00002.txt.trashinfo");
        QVERIFY2(info.find("Path=" + file.string()) != std::string::npos, info.c_str());
#endif
    }

    void aFileAlreadyGoneIsNoError() {
        QVERIFY(!platform::DiscardFile(Home() / "app" / "data" / "stp00009.txt"));
    }

#ifndef Q_OS_WIN
    // A trash that cannot be made (here a file stands where its folder would)
    // does not keep the stamp: the file is deleted as before.
    void withoutATrashTheFileIsDeleted() {
        QTemporaryDir otherHome;
        test::WriteBytes(std::filesystem::path(otherHome.path().toStdString()) / "Trash", "");
        qputenv("XDG_DATA_HOME", otherHome.path().toLocal8Bit());
        const std::filesystem::path file = Home() / "app" / "data" / "stp00003.txt";
        test::WriteBytes(file, "three\r\n");
        QVERIFY(!platform::DiscardFile(file));
        QVERIFY(!std::filesystem::exists(file));
        qputenv("XDG_DATA_HOME", (home_.path() + "/.local/share").toLocal8Bit());
    }
#endif
};

QTEST_GUILESS_MAIN(TrashTest)
#include "trash_test.moc"
