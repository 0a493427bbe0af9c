#include "core/placement.h"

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

Placement StartPlacement(float designWidth, float designHeight, float screenWidth,
                         float screenHeight) {
    Placement placement;
    placement.Left = (screenWidth - designWidth) / 2;
    placement.Top = (screenHeight - designHeight) / 2;
    placement.Height = kStartHeight;
    placement.Width = kStartWidth;
    return placement;
}

std::string FormatPlacementFile(const Placement& placement) {
    std::string bytes;
    for (const float value : {placement.Top, placement.Left, placement.Height, placement.Width}) {
        bytes += PrintFormSingle(value);
        bytes += "\r\n";
    }
    return bytes;
}

std::optional<Placement> ParsePlacementFile(std::string_view bytes) {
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
    const Placement placement{values[0], values[1], values[2], values[3]};
    // A bar of no height or width could not be seen, nor grabbed to mend it.
    if (placement.Height <= 0 || placement.Width <= 0) {
        return std::nullopt;
    }
    return placement;
}

bool WithinWindowReach(const Placement& placement) {
    for (const float value : {placement.Top, placement.Left, placement.Height, placement.Width}) {
        if (!(std::fabs(value) <= kFarthestPlacementTwips)) {
            return false;
        }
    }
    return true;
}

Placement PullBackOnScreen(const Placement& saved, float screenWidth, float screenHeight) {
    Placement placed = saved;
    if (!(saved.Top < screenHeight)) {
        placed.Top = screenHeight - saved.Height;
    }
    if (!(saved.Left < screenWidth)) {
        placed.Left = screenWidth - saved.Width;
    }
    return placed;
}

}  // namespace mokulo
