#include "platform/message_box.h"

#include <QMessageBox>

namespace mokulo::platform {
namespace {

QMessageBox::Icon IconFor(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Stop:
            return QMessageBox::Critical;
        case MessageIcon::Exclamation:
            return QMessageBox::Warning;
        case MessageIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

QString WithLineBreaks(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

}  // namespace

void QtMessageBoxes::Show(const QString& text, MessageIcon icon, const QString& title) {
    QMessageBox box(IconFor(icon), title.isEmpty() ? kApplicationTitle : title,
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
