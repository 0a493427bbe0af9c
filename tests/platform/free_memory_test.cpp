/*
 * Checks how text in the form of Linux's /proc/meminfo is read into a whole percentage of free
 * memory, with its fallback and unknown cases, and that the figure taken from the running system
 * lies between 0 and 100.
 */
#include <QtTest>

#include <string>

#include "platform/free_memory.h"

using namespace mokulo::platform;

class FreeMemoryTest : public QObject {
    Q_OBJECT
  private slots:
    void readsMeminfo_data() {
        QTest::addColumn<QByteArray>("meminfo");
        QTest::addColumn<int>("percent");
        // 9279999 of 16000000 kB is 57.99999 percent, which is kept as 57: the figure is
        // truncated, not rounded.
        QTest::newRow("available of total, rounded down") << QByteArray(
                                                                 "MemTotal:       16000000 kB\n"
                                                                 "MemFree:         1000000 kB\n"
                                                                 "MemAvailable:    9279999 kB\n"
                                                                 "Buffers:          200000 kB\n")
                                                          << 57;
        // Without MemAvailable, MemFree is used instead: 250 of 1000 kB gives 25.
        QTest::newRow("old kernel without MemAvailable")
            << QByteArray("MemTotal: 1000 kB\nMemFree: 250 kB\n") << 25;
        // MemAvailableX is skipped as a different name, so 10 of 1000 kB gives 1; the last line
        // also has no newline.
        QTest::newRow("name must match whole")
            << QByteArray("MemTotal: 1000 kB\nMemAvailableX: 900 kB\nMemAvailable: 10 kB") << 1;
        QTest::newRow("all free") << QByteArray("MemTotal: 8 kB\nMemAvailable: 8 kB\n") << 100;
        // Available memory above the total is capped at 100.
        QTest::newRow("available above total")
            << QByteArray("MemTotal: 8 kB\nMemAvailable: 9 kB\n") << 100;
        QTest::newRow("nothing free") << QByteArray("MemTotal: 8 kB\nMemAvailable: 0 kB\n") << 0;
        // A missing, zero or unreadable total, or empty input, gives kFreeResourceUnknown instead
        // of a percentage.
        QTest::newRow("no total") << QByteArray("MemAvailable: 8 kB\n") << kFreeResourceUnknown;
        QTest::newRow("zero total")
            << QByteArray("MemTotal: 0 kB\nMemAvailable: 0 kB\n") << kFreeResourceUnknown;
        QTest::newRow("not a number")
            << QByteArray("MemTotal: lots\nMemAvailable: 8 kB\n") << kFreeResourceUnknown;
        QTest::newRow("empty") << QByteArray() << kFreeResourceUnknown;
    }
    void readsMeminfo() {
        QFETCH(QByteArray, meminfo);
        QFETCH(int, percent);
        QCOMPARE(FreePercentFromMeminfo(std::string(meminfo.constData(), meminfo.size())), percent);
    }

    void systemFigureIsAPercentage() {
        const int percent = FreeResourcePercent();
        // The live figure must be a real percentage on the machine running the test.
        QVERIFY2(percent >= 0 && percent <= 100, qPrintable(QString::number(percent)));
    }
};

// QTEST_APPLESS_MAIN runs these tests with no Qt application object.
QTEST_APPLESS_MAIN(FreeMemoryTest)
#include "free_memory_test.moc"
