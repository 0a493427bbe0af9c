#pragma once

#include <string>
#include <string_view>

// The bar's inner layout and its roll-down. Measures are the bar's outer
// measures in twips, as single-precision numbers.
namespace mokulo {

// The stamp list's size; its place (left 420, top 0) never changes.
struct ListSize {
    float Height = 0;
    float Width = 0;

    friend bool operator==(const ListSize&, const ListSize&) = default;
};

// The list's size for a bar of the given outer size. It leaves room for the
// caption and the frame; a bar too small for that keeps a list of one row's
// height and the start width, even if the list then reaches past the bar.
ListSize ListSizeFor(float barHeight, float barWidth);

// Whether the bar is stretched down to the screen's bottom.
enum class RollDownState { Off, On };
// "off", "on".
std::u16string_view RollDownStateText(RollDownState state);

// A double-click stretches the bar down to the screen's bottom edge; the next
// one gives it back the height it had before.
class RollDown {
  public:
    // Once start-up has placed the bar: not rolled down, at this height.
    void Start(float height);

    // Switches the state and gives the bar's new height. Rolling down saves
    // the current height first. A bar whose top lies at or below the screen's
    // bottom has no room to roll down: it keeps its height, but the state
    // still switches (and the current height is saved), so that the
    // double-clicks keep their rhythm and the next one changes nothing.
    float Toggle(float currentHeight, float top, float screenHeight);

    RollDownState State() const { return state_; }
    float RollDownSavedHeight() const { return savedHeight_; }

  private:
    RollDownState state_ = RollDownState::Off;
    float savedHeight_ = 0;
};

}  // namespace mokulo
