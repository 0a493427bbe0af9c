// The list follows the bar's size; a double-click rolls the bar down and up.
#include "platform/screens.h"
#include "ui/form1.h"

namespace mokulo::ui {

void form1::Form_Resize() {
    Apply(session_.Resized(OuterTwips()));
}

void form1::Form_DblClick() {
    Apply(session_.DoubleClicked(OuterTwips(), platform::ScreenAreas()));
}

void form1::List1_DblClick() {
    Form_DblClick();
}

}  // namespace mokulo::ui
