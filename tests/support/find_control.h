#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

// Window tests find a control the way a person names it: by the design's
// name, which each control carries as its object name.
namespace mokulo::test {

template <typename T>
T* Control(const QObject& window, const char* designName) {
    T* found = window.findChild<T*>(QString::fromLatin1(designName));
    if (found == nullptr) {
        qFatal("no control named %s", designName);
    }
    return found;
}

}  // namespace mokulo::test
