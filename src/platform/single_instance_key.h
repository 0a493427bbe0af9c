#pragma once

#include <QString>

namespace mokulo::platform {

// A name-safe key for one application folder: a hash of its canonical path,
// so that two spellings of one folder give one key.
QString SingleInstanceKey(const QString& dataFolder);

}  // namespace mokulo::platform
