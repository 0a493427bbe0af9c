// Carrying out what the bar's session answers to an event.
#include "platform/message_box.h"
#include "platform/twips.h"
#include "ui/form1.h"
#include "ui/qt_text.h"
#include "ui/stamp_list.h"

namespace mokulo::ui {

// Each requested effect is carried out in the order written here; an effect that asks the session
// again (an opened target, a closed message box) has that answer applied at once, before the later
// fields of this call.
void form1::Apply(const BarEffects& effects) {
    if (effects.beep) {
        services_.beeper->Beep();
    }
    // Clearing runs before setting, so when both are asked the clipboard ends up holding only the
    // new text.
    if (effects.clearClipboard) {
        services_.clipboard->Clear();
    }
    if (effects.clipboard) {
        services_.clipboard->SetText(Q(*effects.clipboard));
    }
    switch (effects.calcTimer) {
        // Start leaves a countdown that is already running alone; Restart begins the 60 seconds
        // anew.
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
        setWindowTitle(Q(*effects.caption));
        if (!effects.quietCaption) {
            SetSpokenCaption(Q(*effects.caption));
        }
    }
    if (effects.openTarget) {
        Apply(session_.ShellAnswered(services_.shell->Open(Q(*effects.openTarget))));
    }
    if (effects.message) {
        // Modal: the clock ticks on meanwhile.
        services_.messages->Show(Q(effects.message->text), effects.message->icon,
                                 Q(effects.message->title));
        // The session hears of the closed box only after Show has returned.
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
    // SetOuterTwips keeps the twips asked for, so later reads of the bar's place give them back
    // exactly rather than re-rounded from pixels.
    if (effects.place) {
        SetOuterTwips(*effects.place);
    }
    if (effects.listSize) {
        stampList_->resize(
            platform::TwipsToPixels(QSizeF(effects.listSize->Width, effects.listSize->Height)));
    }
}

}  // namespace mokulo::ui
