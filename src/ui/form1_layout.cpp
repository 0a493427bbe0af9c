// The list follows the bar's size; a double-click rolls the bar down and up.
#include "platform/twips.h"
#include "ui/form1.h"
#include "ui/stamp_list.h"

namespace mokulo::ui {

void form1::Form_Resize() {
    const Placement outer = OuterTwips();
    const ListSize list = ListSizeFor(outer.Height, outer.Width);
    stampList_->resize(platform::TwipsToPixels(QSizeF(list.Width, list.Height)));
}

void form1::Form_DblClick() {
    Placement outer = OuterTwips();
    outer.Height = session_.RollDownToggled(outer.Height, outer.Top, ScreenHeightTwips());
    SetOuterTwips(outer);
}

void form1::List1_DblClick() {
    Form_DblClick();
}

}  // namespace mokulo::ui
