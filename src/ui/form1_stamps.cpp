// Using a stamp: a click on a row of the bar's list.
#include "ui/form1.h"
#include "ui/qt_text.h"
#include "ui/stamp_list.h"

namespace mokulo::ui {

void form1::RefillStampList() {
    stampList_->RefillStampList(session_.Stamps());
}

void form1::List1_Click() {
    Apply(session_.StampUsed(stampList_->SelectedRow(),
                             [this] { return U(services_.clipboard->Text()); }));
}

}  // namespace mokulo::ui
