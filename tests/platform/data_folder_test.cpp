#include <QtTest>

#include "platform/data_folder.h"

using namespace mokulo::platform;

namespace {

std::filesystem::path Path(const QString& text) {
    return std::filesystem::path(text.toStdU16String());
}

}  // namespace

// Where the bar's place is kept: stamp.ini in the program's own folder, else a
// file of this machine's own among the user's settings, named after the data
// folder, since that folder may be shared by several machines.
class DataFolderTest : public QObject {
    Q_OBJECT
  private:
    QTemporaryDir root_;
    QString base_;  // root_ with its links resolved

    QString At(const QString& name) const { return base_ + u'/' + name; }

    // The place file as the README gives it: <key>.ini in
    // $XDG_CONFIG_HOME/mokulo/places; <key> is the first 32 hex digits of the
    // SHA-256 of the data folder's full path with links resolved.
    QString DocumentedPlaceFile(const QString& canonicalFolder) const {
        const QByteArray key =
            QCryptographicHash::hash(canonicalFolder.toUtf8(), QCryptographicHash::Sha256);
        return At(QStringLiteral("config/mokulo/places/")) +
               QString::fromLatin1(key.toHex().left(32)) + QStringLiteral(".ini");
    }

  private slots:
    void initTestCase() {
#ifdef Q_OS_WIN
        QSKIP("the folders come from the XDG settings of a Linux desktop");
#endif
        QVERIFY(root_.isValid());
        base_ = QFileInfo(root_.path()).canonicalFilePath();
        qputenv("XDG_DATA_HOME", At(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", At(QStringLiteral("config")).toUtf8());
    }

    void anInstalledProgramKeepsThePlaceInTheUsersSettings() {
        QVERIFY(QDir().mkpath(At(QStringLiteral("usr/bin"))));
        QVERIFY(QDir().mkpath(At(QStringLiteral("usr/share/applications"))));
        QFile entry(At(QStringLiteral("usr/share/applications/mokulo.desktop")));
        QVERIFY(entry.open(QIODevice::WriteOnly));
        entry.close();

        // $XDG_DATA_HOME is a link: the key is the folder's path with it
        // resolved, before the folder is made as after.
        QVERIFY(QDir().mkpath(At(QStringLiteral("data-disk"))));
        QVERIFY(QFile::link(At(QStringLiteral("data-disk")), At(QStringLiteral("data"))));
        const QString folder = At(QStringLiteral("data/mokulo"));
        const DataFolder planned = PlanDataFolder(Path(At(QStringLiteral("usr/bin"))));
        QCOMPARE(planned.folder, Path(folder));
        QCOMPARE(planned.placeFile,
                 Path(DocumentedPlaceFile(At(QStringLiteral("data-disk/mokulo")))));
        // Planning writes nothing.
        QVERIFY(!QFileInfo::exists(At(QStringLiteral("config"))));
        QVERIFY(!QFileInfo::exists(folder));
        QVERIFY(QDir().mkpath(folder));
        QCOMPARE(PlanDataFolder(Path(At(QStringLiteral("usr/bin")))).placeFile, planned.placeFile);
    }

    void aNamedFolderHasAPlaceFileOfItsOwnHoweverItIsSpelt() {
        const QString program = At(QStringLiteral("copy"));
        const QString shared = At(QStringLiteral("Sync/stamps"));
        QVERIFY(QDir().mkpath(program));
        QVERIFY(QDir().mkpath(shared));
        QVERIFY(QFile::link(shared, At(QStringLiteral("stamps-link"))));

        const DataFolder planned = PlanDataFolder(Path(program), Path(shared));
        QCOMPARE(planned.placeFile, Path(DocumentedPlaceFile(shared)));
        for (const QString& spelling : {shared + u'/', At(QStringLiteral("stamps-link")),
                                        At(QStringLiteral("Sync/../Sync/stamps"))}) {
            QCOMPARE(PlanDataFolder(Path(program), Path(spelling)).placeFile, planned.placeFile);
        }
        // Another folder, another place; a folder not made yet has one too.
        const QString other = At(QStringLiteral("Sync/other"));
        QCOMPARE(PlanDataFolder(Path(program), Path(other)).placeFile,
                 Path(DocumentedPlaceFile(other)));
    }

    void aPortableCopyKeepsStampIniBesideItself() {
        const QString program = At(QStringLiteral("portable"));
        QVERIFY(QDir().mkpath(program));
        QCOMPARE(PlanDataFolder(Path(program)).placeFile,
                 Path(program + QStringLiteral("/stamp.ini")));
        // Named with --data-dir, the program's own folder is still its own.
        QCOMPARE(PlanDataFolder(Path(program), Path(At(QStringLiteral("portable/../portable"))))
                     .placeFile,
                 Path(program + QStringLiteral("/stamp.ini")));
    }
};

QTEST_GUILESS_MAIN(DataFolderTest)
#include "data_folder_test.moc"
