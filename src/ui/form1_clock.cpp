// The once-a-second work, and the alarm window it may open.
#include "ui/form1.h"
#include "ui/form3.h"
#include "ui/qt_text.h"

namespace mokulo::ui {

void form1::ClockTick() {
    Apply(session_.ClockTick(services_.freeResourcePercent));
}

void form1::ShowAlarmWindow(const std::u16string& title) {
    // Shown without a nested event loop, so the clock goes on ticking.
    auto* window = new Form3(this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    alarmWindow_ = window;
    connect(window, &Form3::OkClicked, this, [this, window] {
        if (alarmWindow_ != window) {
            return;  // already answered
        }
        alarmWindow_ = nullptr;
        window->accept();  // hides it without a close event; it deletes itself
        Apply(session_.AlarmOk());
    });
    window->Form_Load(Q(title), [this] { services_.beeper->Beep(); });
    window->show();
}

}  // namespace mokulo::ui
