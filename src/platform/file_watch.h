#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

namespace mokulo::platform {

// Says when a file may have changed on disk. It watches the file and its
// folder: a save that replaces the file (ours, a text editor's, a sync
// tool's) puts a new file under the name, which a watch on the old one alone
// would miss. A burst of events comes out as one, a moment after the last.
class FileWatch : public QObject {
    Q_OBJECT
  public:
    FileWatch(const QString& file, QObject* parent);

    // A folder whose changes count too (data/, where a sync tool leaves its
    // conflict copies of the body files).
    void AlsoWatchFolder(const QString& folder);

  signals:
    void Changed();

  private:
    void Settled();

    QString file_;
    QFileSystemWatcher watcher_;
    QTimer settle_;
};

}  // namespace mokulo::platform
