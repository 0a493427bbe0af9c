#include "platform/message_box.h"

#include <QMessageBox>

namespace mokulo::platform {
namespace {

QMessageBox::Icon IconFor(int flags) {
    // The icon sits in bits 4 to 7 of the flags; other bits (button sets,
    // modality) ask for nothing this box offers.
    switch (flags & 0xF0) {
        case kMessageStopIcon:
            return QMessageBox::Critical;
        case kMessageExclamationIcon:
            return QMessageBox::Warning;
        default:
            return QMessageBox::NoIcon;
    }
}

QString WithLineBreaks(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

}  // namespace

void QtMessageBoxes::Show(const QString& text, int flags, const QString& title) {
    QMessageBox box(IconFor(flags), title.isEmpty() ? kApplicationTitle : title,
                    WithLineBreaks(text), QMessageBox::Ok, owner_);
    // Messages may quote stamp text; "<" there is a character, not markup.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    // The bar stays above every window; its boxes must come above it, also
    // the one a refused second copy shows over the bar that runs.
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    box.exec();
}

}  // namespace mokulo::platform
