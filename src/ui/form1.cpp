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
      services_(std::move(services)),
      session_(services_.appFolder, *services_.clock, services_.placeFile) {
    setWindowTitle(QStringLiteral("Mokulo"));
    setWindowIcon(BarIcon());
    QWidget* client = Client();
    FillBackground(client, kPureGreen);
    // The design size of the client area; start-up sizes the bar from here.
    resize(platform::TwipsToPixels(QSizeF(3285, 975)) + kFrameExtra);

    registerButton_ =
        PlaceButton(QStringLiteral("登"), QRectF(0, 0, 420, 300), kFontPoints, client);
    registerButton_->setObjectName(QStringLiteral("Command1"));
    quitButton_ = PlaceButton(QStringLiteral("終"), QRectF(0, 300, 420, 300), kFontPoints, client);
    quitButton_->setObjectName(QStringLiteral("Command3"));
    UseWindowColour(registerButton_);
    UseWindowColour(quitButton_);
    stampList_ = new StampList(client);
    stampList_->setObjectName(QStringLiteral("List1"));
    stampList_->setGeometry(platform::TwipsToPixels(QRectF(420, 0, 2895, 255)));
    stampList_->setFont(platform::JapaneseUiFont(kFontPoints));
    stampList_->setFocus();
    // The list's right-click is its own, and does nothing.
    stampList_->setContextMenuPolicy(Qt::PreventContextMenu);

    // What screen readers say of the one-character buttons and the list.
    registerButton_->setAccessibleName(QStringLiteral("スタンプの登録・変更・削除"));
    registerButton_->setAccessibleDescription(QStringLiteral("スタンプを編集する画面を開きます"));
    quitButton_->setAccessibleName(QStringLiteral("終了"));
    quitButton_->setAccessibleDescription(QStringLiteral("場所を覚えてバーを閉じます"));
    stampList_->setAccessibleName(QStringLiteral("スタンプ"));
    stampList_->setAccessibleDescription(
        QStringLiteral("クリックした行の本文がクリップボードに入ります"));

    connect(registerButton_, &QPushButton::clicked, this, &form1::Command1_Click);
    connect(quitButton_, &QPushButton::clicked, this, &form1::Command3_Click);
    connect(stampList_, &StampList::RowClicked, this, &form1::List1_Click);
    connect(stampList_, &StampList::ListDoubleClicked, this, &form1::List1_DblClick);
    connect(this, &BarFrame::ClientDoubleClicked, this, &form1::Form_DblClick);

    // Every second, on the second: a tick just after the wall clock's second
    // turns, so the seconds shown are never up to a second behind.
    clockTimer_.setObjectName(QStringLiteral("Timer1"));
    clockTimer_.setSingleShot(true);
    clockTimer_.setTimerType(Qt::PreciseTimer);
    connect(&clockTimer_, &QTimer::timeout, this, [this] {
        ClockTick();
        StartTimer1();
    });
    calcTimer_.setObjectName(QStringLiteral("Timer2"));
    calcTimer_.setInterval(60000);
    connect(&calcTimer_, &QTimer::timeout, this, &form1::Timer2_Timer);

    // Key preview: the bar sees every typed character before its controls.
    qApp->installEventFilter(this);
}

form1::~form1() {
    qApp->removeEventFilter(this);
}

void form1::closeEvent(QCloseEvent* event) {
    if (!placeSaved_) {
        Form_QueryUnload();
    }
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
    clockTimer_.start(1000 - QTime::currentTime().msec() + 2);
}

}  // namespace mokulo::ui
