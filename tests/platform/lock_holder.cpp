// Takes the single-instance lock of the folder given as its argument, says
// "locked" or "refused" on stdout and keeps it until stdin closes or it is
// killed.
#include <QCoreApplication>

#include <cstdio>

#include "platform/single_instance.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The arguments as Qt reads them: wide on Windows, so any folder name fits.
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        return 2;
    }
    mokulo::platform::SingleInstanceLock lock;
    const bool locked = lock.TryAcquire(arguments.at(1));
    std::puts(locked ? "locked" : "refused");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
}
