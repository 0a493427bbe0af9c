#include "ui/form1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTime>
#include <QWindow>

#include "platform/fonts.h"
#include "platform/twips.h"
#include "ui/bar_icon.h"
#include "ui/controls.h"
#include "ui/form3.h"
#include "ui/stamp_list.h"

namespace mokulo::ui {

namespace {

const QColor kPureGreen(0, 255, 0);
constexpr double kFontPoints = 11.25;

}  // namespace

form1::form1(BarServices services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint),
      services_(std::move(services)) {
    setWindowTitle(QStringLiteral("Mokulo"));
    setWindowIcon(BarIcon());
    FillBackground(this, kPureGreen);
    // The design size of the client area; start-up sizes the bar from here.
    resize(platform::TwipsToPixels(QSizeF(3285, 975)));

    Command1 = PlaceButton(QStringLiteral("登"), QRectF(0, 0, 420, 300), kFontPoints, this);
    Command3 = PlaceButton(QStringLiteral("終"), QRectF(0, 300, 420, 300), kFontPoints, this);
    UseWindowColour(Command1);
    UseWindowColour(Command3);
    List1 = new StampList(this);
    List1->setGeometry(platform::TwipsToPixels(QRectF(420, 0, 2895, 255)));
    List1->setFont(platform::JapaneseUiFont(kFontPoints));
    List1->setFocus();

    connect(Command1, &QPushButton::clicked, this, &form1::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &form1::Command3_Click);
    connect(List1, &StampList::RowClicked, this, &form1::List1_Click);
    connect(List1, &StampList::ListDoubleClicked, this, &form1::List1_DblClick);

    // Every second, on the second: a tick just after the wall clock's second
    // turns, so the seconds shown are never up to a second behind.
    Timer1.setSingleShot(true);
    Timer1.setTimerType(Qt::PreciseTimer);
    connect(&Timer1, &QTimer::timeout, this, [this] {
        ClockTick();
        StartTimer1();
    });
    Timer2.setInterval(60000);
    connect(&Timer2, &QTimer::timeout, this, &form1::Timer2_Timer);

    // Key preview: the bar sees every typed character before its controls.
    qApp->installEventFilter(this);
}

form1::~form1() {
    qApp->removeEventFilter(this);
}

void form1::closeEvent(QCloseEvent* event) {
    Form_QueryUnload();
    event->accept();
}

void form1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

void form1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The window manager adds its frame only once the bar is on screen.
    QTimer::singleShot(0, this, [this] { FitFrame(false); });
    QTimer::singleShot(500, this, [this] { FitFrame(true); });
}

void form1::mouseDoubleClickEvent(QMouseEvent* event) {
    QWidget::mouseDoubleClickEvent(event);
    Form_DblClick();
}

QMargins form1::FrameMargins() const {
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

Placement form1::OuterTwips() const {
    if (frameGeometry() == setPixels_) {
        return setTwips_;
    }
    const QRectF outer = platform::PixelsToTwips(frameGeometry());
    return {static_cast<float>(outer.top()), static_cast<float>(outer.left()),
            static_cast<float>(outer.height()), static_cast<float>(outer.width())};
}

void form1::SetOuterTwips(const Placement& placement) {
    // Edges, not sizes, are rounded: a bar rolled down to the screen's
    // bottom must end on its last pixel row, not one beyond it.
    using platform::TwipsToPixels;
    const int left = TwipsToPixels(placement.Left);
    const int top = TwipsToPixels(placement.Top);
    const QRect outer(left, top, TwipsToPixels(placement.Left + placement.Width) - left,
                      TwipsToPixels(placement.Top + placement.Height) - top);
    const QMargins frame = FrameMargins();
    frameUsed_ = frame;
    // move() places a window by its frame; resize() sizes its client area.
    move(outer.topLeft());
    setTwips_ = placement;
    setPixels_ = outer;
    resize(std::max(1, outer.width() - frame.left() - frame.right()),
           std::max(1, outer.height() - frame.top() - frame.bottom()));
    setPixels_ = frameGeometry() == outer ? outer : QRect();
}

void form1::FitFrame(bool last) {
    // Start-up placed the bar before the frame was known; place it again so
    // that the saved outer measures are what shows.
    if (!placedAt_) {
        return;
    }
    const Placement wanted = *placedAt_;
    if (FrameMargins() != frameUsed_) {
        SetOuterTwips(wanted);
        rollDown_.Start(wanted.Height);
    }
    if (last) {
        placedAt_.reset();
    }
}

void form1::StartTimer1() {
    Timer1.start(1000 - QTime::currentTime().msec() + 2);
}

float form1::ScreenHeightTwips() const {
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    return static_cast<float>(platform::PixelsToTwips(s->geometry().height()));
}

}  // namespace mokulo::ui
