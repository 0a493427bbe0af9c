#include <QtTest>

#include "platform/fallback_log.h"

using namespace mokulo::platform;

namespace {

QStringList logged;

void Record(QtMsgType, const QMessageLogContext& context, const QString& message) {
    if (QByteArray(context.category) == "mokulo.platform") {
        logged << message;
    }
}

}  // namespace

class FallbackLogTest : public QObject {
    Q_OBJECT
  private slots:
    void offByDefaultThenOncePerSite() {
        const QtMessageHandler previous = qInstallMessageHandler(Record);
        QVERIFY(!lcPlatform().isInfoEnabled());
        LogFallbackOnce(QStringLiteral("not shown"));
        QVERIFY(logged.isEmpty());

        QLoggingCategory::setFilterRules(QStringLiteral("mokulo.*.info=true"));
        // Each site is reached twice, as a fallback taken on every call is.
        for (int pass = 0; pass < 2; ++pass) {
            LogFallbackOnce(QStringLiteral("no socket"));
            LogFallbackOnce(QStringLiteral("no font"));
        }
        QCOMPARE(logged, (QStringList{QStringLiteral("no socket"), QStringLiteral("no font")}));

        QLoggingCategory::setFilterRules(QString());
        qInstallMessageHandler(previous);
    }

    // Said while the program ends on the system's request: nobody sees a
    // box then, so it must be on without any rule.
    void unattendedIsOnByDefaultOnOneLine() {
        logged.clear();
        const QtMessageHandler previous = qInstallMessageHandler(Record);
        LogUnattended(
            QStringLiteral("ファイル「stamp.dat」を保存できませんでした。\rNo such file"));
        qInstallMessageHandler(previous);
        QCOMPARE(logged, QStringList{QStringLiteral(
                             "ファイル「stamp.dat」を保存できませんでした。 No such file")});
    }
};

QTEST_GUILESS_MAIN(FallbackLogTest)
#include "fallback_log_test.moc"
