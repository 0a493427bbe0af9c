// The once-a-second work: the clock in the caption, then the alarms.
#include "ui/form1.h"
#include "ui/form3.h"
#include "ui/qt_text.h"

namespace mokulo::ui {

void form1::ClockTick() {
    if (auto caption = clockCaption_.ClockHalf(calculator_.State(), services_.freeResourcePercent,
                                               *services_.clock)) {
        setWindowTitle(Q(*caption));
    }
    AlarmHalf();
}

void form1::AlarmHalf() {
    // One alarm window at a time: the alarm it shows stays armed until OK,
    // and one of the other kind waits until it has closed.
    if (alarmWindow_) {
        return;
    }
    ShowAlarm(FirstDueAlarm(alarms_, *services_.clock));
}

void form1::ShowAlarm(AlarmKind kind) {
    if (kind == AlarmKind::None) {
        return;
    }
    BeginAlarm(alarms_, kind);
    // Shown without a nested event loop, so the clock goes on ticking.
    auto* window = new Form3(this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    alarmWindow_ = window;
    connect(window, &Form3::OkClicked, this, [this, window] {
        if (alarmWindow_ != window) {
            return;  // already answered
        }
        AlarmOkClicked(alarms_);
        alarmWindow_ = nullptr;
        window->accept();  // hides it without a close event; it deletes itself
        AlarmClosed();
    });
    window->Form_Load(Q(AlarmWindowText(alarms_)), [this] { services_.beeper->Beep(); });
    window->show();
}

void form1::AlarmClosed() {
    const AlarmKind next = FinishAlarm(alarms_, stamps_, *services_.clock);
    ResetCalculator(kAlarmBackToClockCaption, false);
    ShowAlarm(next);
}

}  // namespace mokulo::ui
