#include "core/bar_layout.h"

namespace mokulo {
namespace {

// Room the caption and frame take above and beside the list.
constexpr float kCaptionAndFrameHeight = 300;
constexpr float kButtonsAndFrameWidth = 370;
// Below these outer sizes the list keeps its smallest size.
constexpr float kSmallestBarHeight = 700;
constexpr float kSmallestBarWidth = 3000;
constexpr float kSmallestListHeight = 255;
constexpr float kSmallestListWidth = 3195;

}  // namespace

ListSize ListSizeFor(float barHeight, float barWidth) {
    ListSize size;
    size.Height =
        barHeight > kSmallestBarHeight ? barHeight - kCaptionAndFrameHeight : kSmallestListHeight;
    size.Width =
        barWidth > kSmallestBarWidth ? barWidth - kButtonsAndFrameWidth : kSmallestListWidth;
    return size;
}

std::u16string_view RollDownStateText(RollDownState state) {
    return state == RollDownState::On ? u"on" : u"off";
}

void RollDown::Start(float height) {
    savedHeight_ = height;
    state_ = RollDownState::Off;
}

float RollDown::Toggle(float currentHeight, float top, float screenHeight) {
    if (state_ == RollDownState::Off) {
        savedHeight_ = currentHeight;
        state_ = RollDownState::On;
        const float toBottom = screenHeight - top;
        // A height of zero or less cannot be set; leave the bar as it is.
        return toBottom > 0 ? toBottom : currentHeight;
    }
    state_ = RollDownState::Off;
    return savedHeight_;
}

}  // namespace mokulo
