/*
 * Builds the fixed-size, always-on-top alarm dialog in twips, with a pale-yellow fill, a centred
 * 12-point label and a default OK button. Form_Load centres it on the primary screen, beeps and
 * shows the title. Escape and closing the window emit OkClicked just as the button does, so the
 * owner handles every way out as one answer.
 */
#include "ui/form3.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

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

// CustomizeWindowHint with only the title hint asks for a title bar without the usual window
// buttons.
Form3::Form3(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint) {
    using platform::TwipsToPixels;
    setWindowTitle(Q(kAlarmWindowCaption));
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(TwipsToPixels(QSizeF(kWidth, kHeight)));
    FillBackground(this, kPaleYellow);

    Label1 = new QLabel(this);
    Label1->setGeometry(TwipsToPixels(QRectF(120, 120, 5595, 315)));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFont(platform::JapaneseUiFont(12));

    Command1 = PlaceButton(QStringLiteral("OK"), QRectF(2400, 750, 1215, 375), 12, this);
    UseWindowColour(Command1);
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, &Form3::OkClicked);
}

void Form3::Form_Load(const QString& title, const std::function<void()>& beep) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Before the first show the frame geometry may not yet include the frame, so the larger of it
    // and the client size is centred; with a 1920-pixel screen and a 400-pixel width, x is 760.
    const QSize size = frameGeometry().size().expandedTo(this->size());
    move(screen.x() + (screen.width() - size.width()) / 2,
         screen.y() + (screen.height() - size.height()) / 2);
    beep();
    Label1->setText(title);
    platform::MakeTopmost(this);
}

// The dialog is not hidden here; the owner's OkClicked handler accepts it.
void Form3::reject() {
    emit OkClicked();
}

}  // namespace mokulo::ui
