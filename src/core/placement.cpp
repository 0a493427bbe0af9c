#include "core/placement.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "core/number_text.h"
#include "core/text_lines.h"

namespace mokulo {
namespace {

constexpr std::size_t kPlacementLines = 4;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// One line's number, with blanks around it. The whole rest must be the
// number: a line such as "12abc" is as damaged as one without digits, and
// guessing at it could put the bar anywhere.
std::optional<float> ReadPlacementNumber(std::string_view line) {
    while (!line.empty() && IsBlank(line.front())) {
        line.remove_prefix(1);
    }
    while (!line.empty() && IsBlank(line.back())) {
        line.remove_suffix(1);
    }
    // from_chars takes no plus sign; a hand-edited file may well carry one.
    if (!line.empty() && line.front() == '+' && (line.size() == 1 || line[1] != '-')) {
        line.remove_prefix(1);
    }
    if (line.empty()) {
        return std::nullopt;
    }
    float value = 0;
    const auto [end, ec] =
        std::from_chars(line.data(), line.data() + line.size(), value, std::chars_format::general);
    if (ec != std::errc() || end != line.data() + line.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

TwipsRect StartPlacement(float builtWidth, float builtHeight, float screenWidth,
                         float screenHeight) {
    TwipsRect placement;
    placement.Left = (screenWidth - builtWidth) / 2;
    placement.Top = (screenHeight - builtHeight) / 2;
    placement.Height = kStartHeight;
    placement.Width = kStartWidth;
    return placement;
}

std::string FormatPlacementFile(const TwipsRect& placement) {
    std::string bytes;
    for (const float value : {placement.Top, placement.Left, placement.Height, placement.Width}) {
        bytes += PrintFormSingle(value);
        bytes += "\r\n";
    }
    return bytes;
}

std::optional<TwipsRect> ParsePlacementFile(std::string_view bytes) {
    const std::vector<std::string_view> lines = SplitCrLines(bytes);
    if (lines.size() < kPlacementLines) {
        return std::nullopt;
    }
    float values[kPlacementLines] = {};
    for (std::size_t i = 0; i < kPlacementLines; ++i) {
        const auto number = ReadPlacementNumber(lines[i]);
        if (!number) {
            return std::nullopt;
        }
        values[i] = *number;
    }
    const TwipsRect placement{values[0], values[1], values[2], values[3]};
    // A bar of no height or width could not be seen, nor grabbed to mend it.
    if (placement.Height <= 0 || placement.Width <= 0) {
        return std::nullopt;
    }
    return placement;
}

bool WithinWindowReach(const TwipsRect& placement) {
    for (const float value : {placement.Top, placement.Left, placement.Height, placement.Width}) {
        if (!(std::fabs(value) <= kFarthestPlacementTwips)) {
            return false;
        }
    }
    return true;
}

TwipsRect PullBackOnScreen(const TwipsRect& saved, float screenWidth, float screenHeight) {
    return PlaceOnScreens(saved, {TwipsRect{0, 0, screenHeight, screenWidth}});
}

namespace {

// How much of the bar lies on the screen, in square twips.
float Overlap(const TwipsRect& bar, const TwipsRect& screen) {
    const float width = std::min(bar.Left + bar.Width, screen.Left + screen.Width) -
                        std::max(bar.Left, screen.Left);
    const float height =
        std::min(bar.Top + bar.Height, screen.Top + screen.Height) - std::max(bar.Top, screen.Top);
    return width > 0 && height > 0 ? width * height : 0;
}

}  // namespace

TwipsRect PlaceOnScreens(const TwipsRect& saved, const Screens& screens) {
    if (screens.empty()) {
        return saved;
    }
    float bottom = screens.front().Top + screens.front().Height;
    float right = screens.front().Left + screens.front().Width;
    for (const TwipsRect& screen : screens) {
        bottom = std::max(bottom, screen.Top + screen.Height);
        right = std::max(right, screen.Left + screen.Width);
    }
    TwipsRect placed = saved;
    if (!(saved.Top < bottom)) {
        placed.Top = bottom - saved.Height;
    }
    if (!(saved.Left < right)) {
        placed.Left = right - saved.Width;
    }
    // One screen keeps the rule above alone: a bar dragged off its top or
    // left stays where the user left it.
    if (screens.size() == 1 ||
        std::any_of(screens.begin(), screens.end(),
                    [&](const TwipsRect& screen) { return Overlap(placed, screen) > 0; })) {
        return placed;
    }
    const TwipsRect& primary = screens.front();
    placed.Left = primary.Left + (primary.Width - saved.Width) / 2;
    placed.Top = primary.Top + (primary.Height - saved.Height) / 2;
    return placed;
}

TwipsRect StartPlacementOn(float builtWidth, float builtHeight, const TwipsRect& primary) {
    TwipsRect placed = StartPlacement(builtWidth, builtHeight, primary.Width, primary.Height);
    placed.Left += primary.Left;
    placed.Top += primary.Top;
    return placed;
}

float RollDownBottom(const TwipsRect& bar, const Screens& screens) {
    if (screens.empty()) {
        return bar.Top + bar.Height;
    }
    const TwipsRect* holder = &screens.front();
    float most = 0;
    for (const TwipsRect& screen : screens) {
        if (const float overlap = Overlap(bar, screen); overlap > most) {
            most = overlap;
            holder = &screen;
        }
    }
    return holder->Top + holder->Height;
}

}  // namespace mokulo
