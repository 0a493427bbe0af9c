#include "ui/alarm_window.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <algorithm>

#include "core/alarm_schedule.h"
#include "platform/fonts.h"
#include "platform/topmost.h"
#include "platform/twips.h"
#include "ui/controls.h"
#include "ui/qt_text.h"

namespace mokulo::ui {

namespace {

constexpr double kWidth = 5835;
constexpr double kHeight = 1170;
const QColor kPaleYellow(255, 255, 224);

}  // namespace

AlarmWindow::AlarmWindow(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint) {
    using platform::TwipsToPixels;
    setWindowTitle(ToQString(kAlarmWindowCaption));
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(TwipsToPixels(QSizeF(kWidth, kHeight)));
    FillBackground(this, kPaleYellow);

    titleLabel_ = new QLabel(this);
    titleLabel_->setObjectName(QStringLiteral("titleLabel"));
    titleLabel_->setGeometry(TwipsToPixels(QRectF(120, 120, 5595, 315)));
    titleLabel_->setAlignment(Qt::AlignCenter);
    titleLabel_->setFont(platform::JapaneseUiFont(12));

    okButton_ = PlaceButton(QStringLiteral("OK"), QRectF(2400, 750, 1215, 375), 12, this);
    okButton_->setObjectName(QStringLiteral("okButton"));
    UseWindowColour(okButton_);
    okButton_->setDefault(true);
    connect(okButton_, &QPushButton::clicked, this, &AlarmWindow::OkClicked);
}

void AlarmWindow::ShowAlarm(const QString& title, const std::function<void()>& beep) {
    titleLabel_->setText(title);
    FitTitle(QGuiApplication::primaryScreen()->availableGeometry().width());
    CentreOnScreen();
    beep();
    platform::MakeTopmost(this);
}

void AlarmWindow::CentreOnScreen() {
    // By the outer size, frame included, once the window manager has told
    // it; until then by the inside size.
    const QSize outer = frameGeometry().size().expandedTo(size());
    if (outer == centredAt_) {
        return;
    }
    centredAt_ = outer;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    move(screen.x() + (screen.width() - outer.width()) / 2,
         screen.y() + (screen.height() - outer.height()) / 2);
}

void AlarmWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The frame arrives a moment after the window is mapped, and its size
    // differs from one window manager to the next.
    for (const int ms : {0, 100, 500}) {
        QTimer::singleShot(ms, this, [this] { CentreOnScreen(); });
    }
}

void AlarmWindow::FitTitle(int screenWidth) {
    // The label's one centred line holds about 45 characters; a longer title
    // would lose its ends, the alarm's time among them. The window grows
    // wider for it, as far as the screen allows, and the title then wraps.
    const int margin = titleLabel_->x();
    const int needed = titleLabel_->fontMetrics().horizontalAdvance(titleLabel_->text()) + 2;
    const int wider = std::clamp(needed - titleLabel_->width(), 0,
                                 std::max(0, screenWidth - 2 * margin - width()));
    int taller = 0;
    if (needed > titleLabel_->width() + wider) {
        titleLabel_->setWordWrap(true);
        taller = std::max(
            0, titleLabel_->heightForWidth(titleLabel_->width() + wider) - titleLabel_->height());
    }
    if (wider == 0 && taller == 0) {
        return;
    }
    setFixedSize(width() + wider, height() + taller);
    titleLabel_->resize(titleLabel_->width() + wider, titleLabel_->height() + taller);
    okButton_->move(okButton_->x() + wider / 2, okButton_->y() + taller);
}

void AlarmWindow::reject() {
    emit OkClicked();
}

}  // namespace mokulo::ui
