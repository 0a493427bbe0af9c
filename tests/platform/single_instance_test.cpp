#include <QtTest>

#include "platform/single_instance.h"

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>
#endif

using namespace mokulo::platform;

class SingleInstanceTest : public QObject {
    Q_OBJECT
  private:
    QTemporaryDir runtime_;  // the holder's own session folders, unlike ours
    QTemporaryDir app_;
    QTemporaryDir otherApp_;

    // Starts a lock holder on `folder` and returns once it has answered.
    void StartHolder(QProcess& holder, const QString& folder, const QByteArray& expected) {
        // A copy started from another session environment still counts.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        environment.insert(QStringLiteral("TMPDIR"), runtime_.path());
        holder.setProcessEnvironment(environment);
        holder.start(QStringLiteral(MOKULO_LOCK_HOLDER), {folder});
        QVERIFY(holder.waitForStarted());
        QVERIFY(holder.waitForReadyRead(10000));
        QCOMPARE(holder.readLine().trimmed(), expected);
    }

#ifndef Q_OS_WIN
    // The lock file as the README gives it: <key>.lock in /run/user/<uid>/mokulo
    // where the system keeps /run/user/<uid>, else in ~/.cache/mokulo; <key> is
    // the first 32 hex digits of the SHA-256 of the folder's canonical path.
    static QString DocumentedLockFile(const QString& folder) {
        const QFileInfo runtime(QStringLiteral("/run/user/") + QString::number(::getuid()));
        const QString base =
            runtime.isDir() && !runtime.isSymLink() && runtime.ownerId() == ::getuid()
                ? runtime.filePath()
                : QString::fromLocal8Bit(::getpwuid(::getuid())->pw_dir) +
                      QStringLiteral("/.cache");
        const QByteArray key = QCryptographicHash::hash(
            QFileInfo(folder).canonicalFilePath().toUtf8(), QCryptographicHash::Sha256);
        return base + QStringLiteral("/mokulo/") + QString::fromLatin1(key.toHex().left(32)) +
               QStringLiteral(".lock");
    }

    // Whether another open file could lock `path` now; it is not made.
    static bool CanLock(const QString& path) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            return true;
        }
        const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        ::close(fd);
        return locked;
    }
#endif

  private slots:
    void initTestCase() {
        QVERIFY(runtime_.isValid() && app_.isValid() && otherApp_.isValid());
    }

    void secondLockOnOneFolderIsRefused() {
        SingleInstanceLock first;
        QVERIFY(first.TryAcquire(app_.path()));
        SingleInstanceLock second;
        QVERIFY(!second.TryAcquire(app_.path()));
        QVERIFY(!second.TryAcquire(app_.path() + QStringLiteral("/")));
        QVERIFY(!second.TryAcquire(app_.path() + QStringLiteral("/./sub/..")));
        SingleInstanceLock other;
        QVERIFY(other.TryAcquire(otherApp_.path()));
        // The refused start leaves the application folder as it was.
        QVERIFY(QDir(app_.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }

    void releaseFreesTheFolder() {
        {
            SingleInstanceLock first;
            QVERIFY(first.TryAcquire(app_.path()));
        }
        SingleInstanceLock second;
        QVERIFY(second.TryAcquire(app_.path()));
        second.Release();
        SingleInstanceLock third;
        QVERIFY(third.TryAcquire(app_.path()));
    }

    void anotherProcessHoldsItUntilKilled() {
        QProcess holder;
        StartHolder(holder, app_.path(), "locked");
        SingleInstanceLock mine;
        QVERIFY(!mine.TryAcquire(app_.path()));
        holder.kill();
        QVERIFY(holder.waitForFinished());
        QVERIFY(mine.TryAcquire(app_.path()));
    }

    void programsStartedMeanwhileDoNotKeepIt() {
        // A program launched while the lock is held must not inherit it,
        // or the next start would be refused as long as that program runs.
        QProcess launched;
        {
            SingleInstanceLock mine;
            QVERIFY(mine.TryAcquire(app_.path()));
            StartHolder(launched, otherApp_.path(), "locked");
        }
        SingleInstanceLock next;
        const bool acquired = next.TryAcquire(app_.path());
        launched.kill();
        launched.waitForFinished();
        QVERIFY(acquired);
    }

#ifndef Q_OS_WIN
    // What a running bar holds is exactly the documented file, and whoever
    // holds that file keeps the bar from starting: a user can find and free a
    // stale lock by the README alone.
    void theLockIsTheDocumentedFile() {
        const QString file = DocumentedLockFile(app_.path());
        QProcess holder;
        StartHolder(holder, app_.path(), "locked");
        QVERIFY2(QFileInfo(file).isFile(), qPrintable(file + QStringLiteral(" is missing")));
        QVERIFY2(!CanLock(file), qPrintable(file + QStringLiteral(" is not held")));
        holder.kill();
        QVERIFY(holder.waitForFinished());
        QVERIFY(CanLock(file));

        const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(fd >= 0);
        QCOMPARE(::flock(fd, LOCK_EX | LOCK_NB), 0);
        SingleInstanceLock mine;
        const bool acquiredWhileHeld = mine.TryAcquire(app_.path());
        ::close(fd);
        QVERIFY(!acquiredWhileHeld);
        QVERIFY(mine.TryAcquire(app_.path()));
    }

    // Another user binds the abstract socket name that an earlier program
    // took as the lock for this user and folder (bound only, or bound and
    // listening): the bar still starts, and a second start of this user's is
    // refused, writing nothing in the folder, while the squatter runs and
    // after it has ended.
    void aNameHeldByAnotherUserDoesNotStopTheStart_data() {
        QTest::addColumn<QString>("mode");
        QTest::newRow("bound") << QStringLiteral("--squat");
        QTest::newRow("listening") << QStringLiteral("--squat-listening");
    }
    void aNameHeldByAnotherUserDoesNotStopTheStart() {
        QFETCH(QString, mode);
        if (::geteuid() != 0 || QStandardPaths::findExecutable("setpriv").isEmpty()) {
            QSKIP("needs root and setpriv to act as another user (nobody)");
        }
        QTemporaryDir app;
        QFile::setPermissions(
            app.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeOther);
        QProcess squatter;
        squatter.start(
            QStringLiteral("setpriv"),
            {"--reuid=nobody", "--regid=nogroup", "--clear-groups", "--",
             QStringLiteral(MOKULO_LOCK_HOLDER), mode, QString::number(::getuid()), app.path()});
        QVERIFY(squatter.waitForStarted());
        QVERIFY(squatter.waitForReadyRead(10000));
        QCOMPARE(squatter.readLine().trimmed(), QByteArray("squatting"));

        SingleInstanceLock mine;
        QVERIFY(mine.TryAcquire(app.path()));
        QProcess second;
        StartHolder(second, app.path(), "refused");
        second.kill();
        second.waitForFinished();
        squatter.kill();
        squatter.waitForFinished();
        QProcess third;
        StartHolder(third, app.path(), "refused");
        third.kill();
        third.waitForFinished();
        QVERIFY(QDir(app.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }
#endif
};

QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "single_instance_test.moc"
