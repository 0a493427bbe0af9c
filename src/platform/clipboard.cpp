#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <memory>

namespace mokulo::platform {

bool IsTextFormat(const QString& mimeType) {
    const QString type = mimeType.trimmed().toLower();
    // A list of files or a link is data of its own, not a form of the text.
    if (type.startsWith(QLatin1String("text/uri-list")) ||
        type.startsWith(QLatin1String("text/x-moz-url"))) {
        return false;
    }
    // An old HTML or rich-text form beside the new plain text would paste
    // the old text into any editor that prefers the richer form.
    return type.startsWith(QLatin1String("text/")) || type == QLatin1String("application/rtf") ||
           type.contains(QLatin1String("rich text format")) ||
           type.contains(QLatin1String("html format"));
}

void QtClipboard::Clear() {
    QGuiApplication::clipboard()->clear();
}

QString QtClipboard::Text() const {
    return QGuiApplication::clipboard()->text();
}

void QtClipboard::SetText(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    auto data = std::make_unique<QMimeData>();
    // Copy what stays before handing over the new data: the clipboard drops
    // its old QMimeData once a new one is set.
    if (const QMimeData* old = clipboard->mimeData()) {
        if (old->hasImage()) {
            data->setImageData(old->imageData());
        }
        for (const QString& format : old->formats()) {
            if (!IsTextFormat(format) && !data->hasFormat(format)) {
                data->setData(format, old->data(format));
            }
        }
    }
    data->setText(text);
    clipboard->setMimeData(data.release());
}

void QtClipboard::ReplaceAllWithText(const QString& text) {
    // Handing over data that holds the text alone drops every other format
    // just as emptying first would, without giving the clipboard to no owner
    // and asking it for its formats: round trips to the X server that came
    // before the new text was on it.
    auto data = std::make_unique<QMimeData>();
    data->setText(text);
    QGuiApplication::clipboard()->setMimeData(data.release());
}

}  // namespace mokulo::platform
