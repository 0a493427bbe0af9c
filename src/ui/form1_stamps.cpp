// Using a stamp: a click on a row of the bar's list.
#include "core/quote_prefix.h"
#include "core/stamp_store.h"
#include "platform/message_box.h"
#include "ui/form1.h"
#include "ui/qt_text.h"
#include "ui/stamp_list.h"

namespace mokulo::ui {

void form1::RefillStampList() {
    stampList_->RefillStampList(stamps_);
}

void form1::List1_Click() {
    UseStamp();
}

void form1::UseStamp() {
    const int row = stampList_->SelectedRow();
    if (row < 0) {
        return;
    }
    const QString title = stampList_->item(row)->text();
    if (IsQuotePrefixTitle(U(title))) {
        QuotePrefix(title);
        return;
    }
    if (row + 1 > stamps_.StampCount()) {
        return;
    }
    const BodyText body = ReadBodyText(services_.appFolder, stamps_.Slot(row + 1).FileNumber);
    if (std::holds_alternative<BodyTooLarge>(body)) {
        services_.messages->Show(Q(kBodyTooLargeMessage), MessageIcon::Stop, QString());
        return;
    }
    const std::u16string& text = std::get<std::u16string>(body);
    services_.clipboard->Clear();
    services_.clipboard->SetText(Q(text));
    if (const auto command = FindFirstLineCommand(text)) {
        RunFirstLineCommand(*command);
    }
}

void form1::RunFirstLineCommand(const FirstLineCommand& command) {
    if (services_.shell->Open(Q(command.Target)) == ShellAnswer::FileNotFound) {
        services_.beeper->Beep();
        services_.messages->Show(Q(command.FailureText), MessageIcon::None,
                                 Q(command.FailureTitle));
    }
}

void form1::QuotePrefix(const QString& title) {
    const QString source = services_.clipboard->Text();
    services_.clipboard->SetText(Q(mokulo::QuotePrefix(U(title), U(source))));
}

}  // namespace mokulo::ui
