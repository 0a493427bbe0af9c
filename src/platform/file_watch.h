#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

#include "platform/path_watch.h"

namespace mokulo::platform {

// Says when a file may have changed on disk. It watches the file and its
// folder: a save that replaces the file (ours, a text editor's, a sync
// tool's) puts a new file under the name, which a watch on the old one alone
// would miss. A burst of events comes out as one, a moment after the last.
class FileWatch : public QObject {
    Q_OBJECT
  public:
    FileWatch(const QString& file, QObject* parent);
    ~FileWatch() override;

    // A folder whose changes count too (data/, where a sync tool leaves its
    // conflict copies of the body files).
    void AlsoWatchFolder(const QString& folder);

  signals:
    void Changed();

  private:
    void Settled();

    QString file_;
    QTimer settle_;
    std::unique_ptr<PathWatch> paths_;
};

}  // namespace mokulo::platform
