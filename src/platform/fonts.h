#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// The Japanese fixed-pitch font of the windows' buttons, lists and texts.
namespace mokulo::platform {

// "ＭＳ ゴシック" where it is installed, else the first installed of IPAGothic
// and Noto Sans Mono CJK JP, else the system's fixed font.
QFont JapaneseUiFont(double pointSize);

// The family JapaneseUiFont picks from the installed families, by the
// installed spelling; empty when only the system's fixed font is left.
QString ChooseJapaneseUiFamily(const QStringList& installedFamilies);

}  // namespace mokulo::platform
