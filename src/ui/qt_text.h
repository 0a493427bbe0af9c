#pragma once

#include <QString>

#include <string>
#include <string_view>

// The core holds text as UTF-16, as QString does: these only re-wrap it.
namespace mokulo::ui {

inline QString ToQString(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::u16string ToU16String(const QString& text) {
    return text.toStdU16String();
}

}  // namespace mokulo::ui
