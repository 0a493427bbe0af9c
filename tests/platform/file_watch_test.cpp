#include <QSignalSpy>
#include <QtTest>

#include <filesystem>

#include "platform/file_watch.h"
#include "test_support.h"

using namespace mokulo;

namespace {

// Longer than the watch's settle time: a burst has come out as its one
// Changed by then.
constexpr int kPastSettleMs = 700;

}  // namespace

class FileWatchTest : public QObject {
    Q_OBJECT
  private:
    test::TempFolder folder_;
    std::filesystem::path File() const { return folder_.path() / "stamp.dat"; }

    // Waits out the rest of a burst, so that what follows is a change of its own.
    static void Quiet(QSignalSpy& changed) {
        QTest::qWait(kPastSettleMs);
        changed.clear();
    }

  private slots:
    void init() { test::WriteBytes(File(), "old\r\n"); }

    // A save renames a new file over the old; the watch must follow the name
    // to the new file, or an editor's later save in place goes unseen.
    void aFileReplacedByRenameIsWatchedAfterwards() {
        platform::FileWatch watch(QString::fromStdString(File().string()), nullptr);
        QSignalSpy changed(&watch, &platform::FileWatch::Changed);
        const std::filesystem::path temporary = folder_.path() / "stamp.dat.tmp";
        test::WriteBytes(temporary, "replaced\r\n");
        std::filesystem::rename(temporary, File());
        QTRY_COMPARE(changed.count(), 1);
        Quiet(changed);

        test::WriteBytes(File(), "rewritten in place\r\n");
        QTRY_COMPARE(changed.count(), 1);

        // Then, with nothing more changed, nothing more is told.
        QTest::qWait(3 * kPastSettleMs);
        QCOMPARE(changed.count(), 1);
    }

    // While the file is gone only its folder can tell that a new one came.
    void aFileMadeAgainAfterADeleteIsSeen() {
        platform::FileWatch watch(QString::fromStdString(File().string()), nullptr);
        QSignalSpy changed(&watch, &platform::FileWatch::Changed);
        std::filesystem::remove(File());
        QTRY_COMPARE(changed.count(), 1);
        Quiet(changed);

        test::WriteBytes(File(), "new\r\n");
        QTRY_COMPARE(changed.count(), 1);
    }

    // data/, where a sync tool leaves its conflict copies of the bodies.
    void aFileMadeInAnotherWatchedFolderIsSeen() {
        const std::filesystem::path data = folder_.path() / "data";
        std::filesystem::create_directory(data);
        platform::FileWatch watch(QString::fromStdString(File().string()), nullptr);
        watch.AlsoWatchFolder(QString::fromStdString(data.string()));
        QSignalSpy changed(&watch, &platform::FileWatch::Changed);
        test::WriteBytes(data / "stp00001 (conflicted copy).txt", "theirs\r\n");
        QTRY_COMPARE(changed.count(), 1);
    }
};

QTEST_GUILESS_MAIN(FileWatchTest)
#include "file_watch_test.moc"
