#include "ui/stamp_bar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QTime>
#include <QWindow>

#include "core/caption_samples.h"
#include "core/placement.h"
#include "core/stamp_store.h"
#include "platform/fallback_log.h"
#include "platform/floating.h"
#include "platform/fonts.h"
#include "platform/message_box.h"
#include "platform/pointer_buttons.h"
#include "platform/property_changes.h"
#include "platform/screens.h"
#include "platform/topmost.h"
#include "platform/twips.h"
#include "ui/alarm_window.h"
#include "ui/bar_icon.h"
#include "ui/controls.h"
#include "ui/qt_text.h"
#include "ui/stamp_editor.h"
#include "ui/stamp_list.h"

namespace mokulo::ui {

namespace {

const QColor kPureGreen(0, 255, 0);
constexpr double kFontPoints = 11.25;

QStringList CaptionTexts() {
    QStringList texts;
    for (const std::u16string& text : WidestCaptionTexts()) {
        texts << ToQString(text);
    }
    return texts;
}

}  // namespace

StampBar::StampBar(BarServices services)
    : BarFrame(CaptionTexts(), platform::TwipsToPixels(kStartWidth), Qt::WindowStaysOnTopHint),
      services_(std::move(services)),
      session_(services_.dataFolder, *services_.clock, services_.placeFile),
      menu_(this, services_.autostart, session_, [this](const BarEffects& e) { Apply(e); }),
      keys_(this, session_, [this](const BarEffects& e) { Apply(e); }) {
    setWindowTitle(QStringLiteral("Mokulo"));
    setWindowIcon(BarIcon());
    QWidget* client = Client();
    FillBackground(client, kPureGreen);
    // The client area of a first run; start-up sizes the bar from here.
    resize(platform::TwipsToPixels(QSizeF(3285, 975)) + kFrameExtra);

    editorButton_ = PlaceButton(QStringLiteral("登"), QRectF(0, 0, 420, 300), kFontPoints, client);
    editorButton_->setObjectName(QStringLiteral("editorButton"));
    quitButton_ = PlaceButton(QStringLiteral("終"), QRectF(0, 300, 420, 300), kFontPoints, client);
    quitButton_->setObjectName(QStringLiteral("quitButton"));
    UseWindowColour(editorButton_);
    UseWindowColour(quitButton_);
    stampList_ = new StampList(client);
    stampList_->setObjectName(QStringLiteral("stampList"));
    stampList_->setGeometry(platform::TwipsToPixels(QRectF(420, 0, 2895, 255)));
    stampList_->setFont(platform::JapaneseUiFont(kFontPoints));
    stampList_->setFocus();

    // What screen readers say of the one-character buttons and the list.
    editorButton_->setAccessibleName(QStringLiteral("スタンプの登録・変更・削除"));
    editorButton_->setAccessibleDescription(QStringLiteral("スタンプを編集する画面を開きます"));
    quitButton_->setAccessibleName(QStringLiteral("終了"));
    quitButton_->setAccessibleDescription(QStringLiteral("場所を覚えてバーを閉じます"));
    stampList_->setAccessibleName(QStringLiteral("スタンプ"));
    stampList_->setAccessibleDescription(
        QStringLiteral("クリックした行の本文がクリップボードに入ります"));

    connect(editorButton_, &QPushButton::clicked, this, &StampBar::OpenEditor);
    connect(quitButton_, &QPushButton::clicked, this, &StampBar::Quit);
    connect(stampList_, &StampList::RowPressed, this,
            [this](int row) { session_.RowPressed(row); });
    connect(stampList_, &StampList::RowClicked, this, &StampBar::UseSelectedStamp);
    connect(stampList_, &StampList::ListDoubleClicked, this, &StampBar::ToggleRollDown);
    connect(this, &BarFrame::ClientDoubleClicked, this, &StampBar::ToggleRollDown);

    // Every second, on the second: a tick just after the wall clock's second
    // turns, so the seconds shown are never up to a second behind.
    clockTimer_.setObjectName(QStringLiteral("clockTimer"));
    clockTimer_.setSingleShot(true);
    clockTimer_.setTimerType(Qt::PreciseTimer);
    connect(&clockTimer_, &QTimer::timeout, this, [this] {
        ClockTick();
        ScheduleNextTick();
    });
    calcTimer_.setObjectName(QStringLiteral("calcTimer"));
    calcTimer_.setInterval(60000);
    connect(&calcTimer_, &QTimer::timeout, this, &StampBar::CalcTimedOut);
}

StampBar::~StampBar() = default;

void StampBar::closeEvent(QCloseEvent* event) {
    if (!placeSaved_) {
        SavePlace();
    }
    event->accept();
}

void StampBar::resizeEvent(QResizeEvent* event) {
    BarFrame::resizeEvent(event);
    // The list follows the bar's size. A size the bar did not ask for, that
    // came while no button was held, is the window manager's own (a tiling
    // layout, a maximise key); a drag's last size may come just after the
    // button is let go.
    const bool asked = !isVisible() || size() == setPixels_.size();
    const bool dragged = DraggingByHand() || platform::PointerButtonHeld();
    const bool forced = !asked && !dragged && !(lastDrag_.isValid() && lastDrag_.elapsed() < 500);
    if (dragged) {
        lastDrag_.start();
    }
    Apply(session_.Resized(OuterTwips(), forced));
}

TwipsRect StampBar::OuterTwips() const {
    if (geometry() == setPixels_) {
        return setTwips_;
    }
    const QRectF outer = platform::PixelsToTwips(geometry());
    return {static_cast<float>(outer.top()), static_cast<float>(outer.left()),
            static_cast<float>(outer.height()), static_cast<float>(outer.width())};
}

void StampBar::SetOuterTwips(const TwipsRect& placement) {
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

void StampBar::ScheduleNextTick() {
    clockTimer_.start(1000 - QTime::currentTime().msec() + 2);
}

// Start-up and shut-down of the bar.
bool StampBar::Start() {
    const TwipsRect builtOuter = OuterTwips();
    StartQuestions questions;
    questions.screens = platform::ScreenAreas();
    questions.start =
        StartPlacementOn(builtOuter.Width, builtOuter.Height, questions.screens.front());
    SetOuterTwips(questions.start);
    questions.usageText = services_.usageText;
    questions.anotherInstanceRunning = services_.anotherInstanceRunning;
    questions.makeDataFolder = services_.makeDataFolder;
    questions.discardFile = services_.discardFile;
    questions.freshNumbers = services_.freshNumbers;

    const StartAnswer answer = session_.Load(questions);
    for (const BarMessage& message : answer.messages) {
        services_.messages->Show(ToQString(message.text), message.icon, ToQString(message.title));
    }
    if (!answer.run) {
        startExitStatus_ = answer.exitStatus;
        return false;
    }
    RefillStampList();
    SetOuterTwips(answer.placed);
    platform::MakeTopmost(this);
    platform::AskToFloat(this);
    platform::IgnorePropertyChanges(this);
    Apply(session_.Started(answer.placed.Height));
    indexWatch_ =
        new platform::FileWatch(ToQString(PathText(StampIndexPath(services_.dataFolder))), this);
    indexWatch_->AlsoWatchFolder(ToQString(PathText(services_.dataFolder / "data")));
    connect(indexWatch_, &platform::FileWatch::Changed, this,
            [this] { Apply(session_.IndexChangedOnDisk()); });
    indexRecheck_.setSingleShot(true);
    indexRecheck_.setInterval(kIndexRecheckMs);
    connect(&indexRecheck_, &QTimer::timeout, this,
            [this] { Apply(session_.IndexChangedOnDisk()); });
    ScheduleNextTick();
    return true;
}

void StampBar::SavePlace() {
    Apply(session_.Closing(OuterTwips()));
}

bool StampBar::SaveUnattended() {
    bool saved = true;
    if (editor_) {
        const SaveOutcome outcome = editor_->SaveIndex();
        if (outcome.refusal) {
            platform::LogUnattended(ToQString(outcome.refusal->text));
            saved = false;
        }
        // Where an outside version of stamp.dat was kept is worth knowing
        // even when no box can say it.
        if (outcome.notice) {
            platform::LogUnattended(ToQString(outcome.notice->text));
        }
    }
    if (const BarEffects closing = session_.Closing(OuterTwips()); closing.message) {
        platform::LogUnattended(ToQString(closing.message->text));
        saved = false;
    }
    return saved;
}

void StampBar::Terminate() {
    const bool saved = SaveUnattended();
    if (editor_) {
        editor_->accept();
    }
    placeSaved_ = true;
    close();
    // Every event loop ends, a box's or the editor's too.
    QApplication::exit(saved ? 0 : 1);
}

void StampBar::OpenEditor() {
    EditorServices editor;
    editor.stamps = &session_.Stamps();
    editor.clock = services_.clock;
    editor.dataFolder = services_.dataFolder;
    editor.messages = services_.messages;
    editor.openFileDialog = services_.openFileDialog;
    editor.discardFile = services_.discardFile;
    editor.freshNumbers = services_.freshNumbers;
    editor.afterSave = [this] { Apply(session_.EditorClosed()); };
    // Modal: the bar takes no input meanwhile, but its clock and alarms go on.
    session_.EditorOpened();
    StampEditor dialog(std::move(editor), this);
    editor_ = &dialog;
    dialog.exec();
    stampList_->setFocus();
}

void StampBar::Quit() {
    close();
    // Any alarm window goes with the bar.
    QApplication::exit(0);
}

// Using a stamp: a click on a row of the bar's list.
void StampBar::RefillStampList() {
    stampList_->RefillStampList(session_.Stamps());
}

void StampBar::UseSelectedStamp() {
    Apply(session_.StampUsed(stampList_->SelectedRow(),
                             [this] { return ToU16String(services_.clipboard->Text()); }));
}

void StampBar::ToggleRollDown() {
    Apply(session_.DoubleClicked(OuterTwips(), platform::ScreenAreas()));
}

// The once-a-second work, and the alarm window it may open.
void StampBar::ClockTick() {
    Apply(session_.ClockTick(services_.freeResourcePercent));
}

void StampBar::ShowAlarmWindow(const std::u16string& title) {
    // Shown without a nested event loop, so the clock goes on ticking.
    auto* window = new AlarmWindow(this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    alarmWindow_ = window;
    connect(window, &AlarmWindow::OkClicked, this, [this, window] {
        if (alarmWindow_ != window) {
            return;  // already answered
        }
        alarmWindow_ = nullptr;
        window->accept();  // hides it without a close event; it deletes itself
        Apply(session_.AlarmOk());
    });
    window->ShowAlarm(ToQString(title), [this] { services_.beeper->Beep(); });
    window->show();
}

// Carrying out what the bar's session answers to an event.
void StampBar::Apply(const BarEffects& effects) {
    if (effects.beep) {
        services_.beeper->Beep();
    }
    if (effects.clearClipboard && effects.clipboard) {
        services_.clipboard->ReplaceAllWithText(ToQString(*effects.clipboard));
    } else if (effects.clearClipboard) {
        services_.clipboard->Clear();
    } else if (effects.clipboard) {
        services_.clipboard->SetText(ToQString(*effects.clipboard));
    }
    switch (effects.calcTimer) {
        case TimerAction::Start:
            if (!calcTimer_.isActive()) {
                calcTimer_.start();
            }
            break;
        case TimerAction::Restart:
            calcTimer_.start();
            break;
        case TimerAction::Stop:
            calcTimer_.stop();
            break;
        case TimerAction::None:
            break;
    }
    if (effects.caption) {
        setWindowTitle(ToQString(*effects.caption));
        if (!effects.quietCaption) {
            SetSpokenCaption(ToQString(*effects.caption));
        }
    }
    if (effects.openTarget) {
        Apply(session_.ShellAnswered(services_.shell->Open(ToQString(*effects.openTarget))));
    }
    if (effects.message) {
        // Modal: the clock ticks on meanwhile.
        services_.messages->Show(ToQString(effects.message->text), effects.message->icon,
                                 ToQString(effects.message->title));
        Apply(session_.MessageClosed());
    }
    if (effects.refillList) {
        RefillStampList();
    }
    if (effects.recheckIndex) {
        indexRecheck_.start();
    }
    if (effects.alarmText) {
        ShowAlarmWindow(*effects.alarmText);
    }
    if (effects.place) {
        SetOuterTwips(*effects.place);
    }
    if (effects.listSize) {
        stampList_->resize(
            platform::TwipsToPixels(QSizeF(effects.listSize->Width, effects.listSize->Height)));
    }
}

void StampBar::CalcTimedOut() {
    Apply(session_.CalcTimedOut());
}

void StampBar::contextMenuEvent(QContextMenuEvent* event) {
    // The menu key comes here from whichever control has the focus.
    menu_.Popup(event->reason() == QContextMenuEvent::Mouse ? event->globalPos()
                                                            : KeyboardMenuPlace());
}

void StampBar::keyPressEvent(QKeyEvent* event) {
    // Shift+F10 opens the menu as the menu key does, as it does in other
    // programs; the controls pass it on to the bar.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        menu_.Popup(KeyboardMenuPlace());
        event->accept();
        return;
    }
    BarFrame::keyPressEvent(event);
}

QPoint StampBar::KeyboardMenuPlace() const {
    // At the control with the focus, on the list at its current row, where
    // the user's eyes are; only what shows inside the bar counts, as the
    // list reaches beyond the bar's right edge.
    QWidget* surface = focusWidget();
    if (surface == nullptr) {
        return mapToGlobal(rect().center());
    }
    QRect area = surface->rect();
    if (surface == stampList_ && stampList_->currentItem() != nullptr) {
        surface = stampList_->viewport();
        area = stampList_->visualItemRect(stampList_->currentItem()).intersected(surface->rect());
    }
    const QRect inBar =
        QRect(surface->mapTo(this, area.topLeft()), area.size()).intersected(rect());
    return mapToGlobal(inBar.isEmpty() ? rect().center() : inBar.center());
}

}  // namespace mokulo::ui
