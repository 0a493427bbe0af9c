#include "platform/free_memory.h"

#include <charconv>
#include <cstdint>
#include <optional>

namespace mokulo::platform {
namespace {

// The number of a line "Name:   12345 kB"; nothing when the line is missing
// or holds no number.
std::optional<std::uint64_t> FieldValue(std::string_view meminfo, std::string_view name) {
    std::size_t start = 0;
    while (start < meminfo.size()) {
        std::size_t end = meminfo.find('\n', start);
        if (end == std::string_view::npos) {
            end = meminfo.size();
        }
        std::string_view line = meminfo.substr(start, end - start);
        start = end + 1;
        if (line.size() <= name.size() || line.substr(0, name.size()) != name ||
            line[name.size()] != ':') {
            continue;
        }
        line.remove_prefix(name.size() + 1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
            line.remove_prefix(1);
        }
        std::uint64_t value = 0;
        const auto [rest, error] = std::from_chars(line.data(), line.data() + line.size(), value);
        if (error != std::errc() || rest == line.data()) {
            return std::nullopt;
        }
        return value;
    }
    return std::nullopt;
}

}  // namespace

int FreePercentFromMeminfo(std::string_view meminfo) {
    const auto total = FieldValue(meminfo, "MemTotal");
    auto available = FieldValue(meminfo, "MemAvailable");
    if (!available) {
        available = FieldValue(meminfo, "MemFree");
    }
    if (!total || *total == 0 || !available) {
        return kFreeResourceUnknown;
    }
    if (*available >= *total) {
        return 100;
    }
    // Both are in kB, far below the range where the product could overflow.
    return static_cast<int>(*available * 100 / *total);
}

}  // namespace mokulo::platform
