// Takes the single-instance lock of the folder given as its argument, says
// "locked" or "refused" on stdout and keeps it until stdin closes or it is
// killed.
#include <QCoreApplication>

#include <cstdio>

#include "platform/single_instance.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        return 2;
    }
    mokulo::platform::SingleInstanceLock lock;
    const bool locked = lock.TryAcquire(QString::fromLocal8Bit(argv[1]));
    std::puts(locked ? "locked" : "refused");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
}
