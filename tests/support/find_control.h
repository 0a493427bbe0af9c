#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

// Window tests find a control by its object name, which names what it is.
namespace mokulo::test {

template <typename T>
T* Control(const QObject& window, const char* objectName) {
    T* found = window.findChild<T*>(QString::fromLatin1(objectName));
    if (found == nullptr) {
        qFatal("no control named %s", objectName);
    }
    return found;
}

}  // namespace mokulo::test
