#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Where the bar stands and how large it is, and the rules that carry that
// from one run to the next. All measures are twips, as single-precision
// numbers. Reading and writing the file's bytes is the caller's job.
namespace mokulo {

// A rectangle on the desktop in twips: the bar's outer measures (frame and
// title bar included), or one screen's area. Beside the primary screen others
// may lie at any side, at negative offsets too.
struct TwipsRect {
    float Top = 0;
    float Left = 0;
    float Height = 0;
    float Width = 0;

    friend bool operator==(const TwipsRect&, const TwipsRect&) = default;
};

// The bar's height and width before anything was saved.
inline constexpr float kStartHeight = 1000;
inline constexpr float kStartWidth = 3405;

// The place a first start uses: centred on the screen at the window's built
// size, then resized to the start size without moving, so that the bar is no
// longer exactly centred.
TwipsRect StartPlacement(float builtWidth, float builtHeight, float screenWidth,
                         float screenHeight);

// The placement file's bytes: Top, Left, Height and Width, one a line in print
// form, each line ending in CR LF.
std::string FormatPlacementFile(const TwipsRect& placement);

// Reads the placement file's bytes. A line ends at CR (a CR LF counts as one
// end); a last line without an ending still counts, and lines after the fourth
// are ignored. Blanks and tabs around a number are ignored. Gives nothing when
// the file holds fewer than four lines, when one of them is not a single finite
// number, or when the height or width is 0 or less: the caller then starts as
// on a first run and writes a sound file again on closing.
std::optional<TwipsRect> ParsePlacementFile(std::string_view bytes);

// The farthest a window can be placed or sized, in twips: window systems hold
// window coordinates in 16 bits (32767 pixels, at 15 twips a pixel). A saved
// placement past it is damage, not a place: it cannot be shown as it stands,
// and rounding it to pixels would put the bar anywhere.
inline constexpr float kFarthestPlacementTwips = 32767.0f * 15;
bool WithinWindowReach(const TwipsRect& placement);

// The screens there are, the primary first.
using Screens = std::vector<TwipsRect>;

// Places a saved bar on the present screen. A Top or Left at or beyond the
// screen's bottom or right edge (say after a change to a smaller screen) is
// pulled back so that the bar's lower or right edge lies on that screen edge.
// Negative values are kept: a bar dragged partly off the top or left stays so.
TwipsRect PullBackOnScreen(const TwipsRect& saved, float screenWidth, float screenHeight);

// The same over several screens. The pull-back works on the whole desktop's
// bottom and right edges; a bar that then lies on no screen at all (its
// monitor since unplugged) is centred on the primary screen at its size.
// With one screen at the origin this is PullBackOnScreen.
TwipsRect PlaceOnScreens(const TwipsRect& saved, const Screens& screens);

// The first-run place on the primary screen (see StartPlacement).
TwipsRect StartPlacementOn(float builtWidth, float builtHeight, const TwipsRect& primary);

// The bottom edge a roll-down stretches the bar to: that of the screen which
// holds the most of the bar, or the primary's when none holds any.
float RollDownBottom(const TwipsRect& bar, const Screens& screens);

}  // namespace mokulo
