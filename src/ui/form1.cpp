#include "ui/form1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTime>
#include <QWindow>

#include "core/caption_samples.h"
#include "platform/fonts.h"
#include "platform/twips.h"
#include "ui/bar_icon.h"
#include "ui/controls.h"
#include "ui/form3.h"
#include "ui/qt_text.h"
#include "ui/stamp_list.h"

namespace mokulo::ui {

namespace {

const QColor kPureGreen(0, 255, 0);
constexpr double kFontPoints = 11.25;

QStringList CaptionTexts() {
    QStringList texts;
    for (const std::u16string& text : WidestCaptionTexts()) {
        texts << Q(text);
    }
    return texts;
}

}  // namespace

form1::form1(BarServices services)
    : BarFrame(CaptionTexts(), platform::TwipsToPixels(kStartWidth), Qt::WindowStaysOnTopHint),
      services_(std::move(services)) {
    setWindowTitle(QStringLiteral("Mokulo"));
    setWindowIcon(BarIcon());
    QWidget* client = Client();
    FillBackground(client, kPureGreen);
    // The design size of the client area; start-up sizes the bar from here.
    resize(platform::TwipsToPixels(QSizeF(3285, 975)) + kFrameExtra);

    Command1 = PlaceButton(QStringLiteral("登"), QRectF(0, 0, 420, 300), kFontPoints, client);
    Command3 = PlaceButton(QStringLiteral("終"), QRectF(0, 300, 420, 300), kFontPoints, client);
    UseWindowColour(Command1);
    UseWindowColour(Command3);
    List1 = new StampList(client);
    List1->setGeometry(platform::TwipsToPixels(QRectF(420, 0, 2895, 255)));
    List1->setFont(platform::JapaneseUiFont(kFontPoints));
    List1->setFocus();

    connect(Command1, &QPushButton::clicked, this, &form1::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &form1::Command3_Click);
    connect(List1, &StampList::RowClicked, this, &form1::List1_Click);
    connect(List1, &StampList::ListDoubleClicked, this, &form1::List1_DblClick);
    connect(this, &BarFrame::ClientDoubleClicked, this, &form1::Form_DblClick);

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
    BarFrame::resizeEvent(event);
    Form_Resize();
}

Placement form1::OuterTwips() const {
    if (geometry() == setPixels_) {
        return setTwips_;
    }
    const QRectF outer = platform::PixelsToTwips(geometry());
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
    setTwips_ = placement;
    setPixels_ = outer;
    setGeometry(outer);
    // A size below the frame's smallest is not what shows.
    setPixels_ = geometry() == outer ? outer : QRect();
}

void form1::StartTimer1() {
    Timer1.start(1000 - QTime::currentTime().msec() + 2);
}

float form1::ScreenHeightTwips() const {
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    return static_cast<float>(platform::PixelsToTwips(s->geometry().height()));
}

}  // namespace mokulo::ui
