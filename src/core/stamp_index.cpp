#include "core/stamp_index.h"

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

#include "core/cp932.h"
#include "core/number_text.h"
#include "core/text_lines.h"

namespace mokulo {

namespace {

constexpr std::string_view kCrLf = "\r\n";

// A body-file number as the index holds it: digits with blanks around them,
// as the editor (" 7 ") or the first run ("7") wrote them.
std::optional<int> ParseFileNumber(std::string_view line) {
    while (!line.empty() && line.front() == ' ') {
        line.remove_prefix(1);
    }
    while (!line.empty() && line.back() == ' ') {
        line.remove_suffix(1);
    }
    if (!line.empty() && line.front() == '+') {
        line.remove_prefix(1);
    }
    if (line.empty() || line.size() > 9) {
        return std::nullopt;
    }
    int value = 0;
    for (char c : line) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > kMaxFileNumber) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

StampTable ParseStampIndex(std::string_view bytes) {
    StampTable loaded;
    std::vector<std::size_t> needNumber;
    const std::vector<std::string_view> lines = SplitCrLines(bytes);
    for (std::size_t i = 0; i < lines.size(); i += 2) {
        if (i + 1 == lines.size() && lines[i].empty()) {
            break;  // a stray line end after the last pair is no stamp
        }
        StampEntry entry;
        entry.Title = DecodeCp932(lines[i]);
        const std::optional<int> number =
            i + 1 < lines.size() ? ParseFileNumber(lines[i + 1]) : std::nullopt;
        if (number) {
            entry.FileNumber = *number;
            loaded.HighestFileNumber = std::max(loaded.HighestFileNumber, *number);
        } else {
            needNumber.push_back(loaded.Slots.size());
        }
        loaded.Slots.push_back(std::move(entry));
    }
    // Stamps whose number line was lost get numbers no other stamp uses, so a
    // body the editor writes for one of them cannot overwrite another's.
    if (!needNumber.empty()) {
        std::set<int> used;
        for (const StampEntry& e : loaded.Slots) {
            used.insert(e.FileNumber);
        }
        int next = 1;
        for (std::size_t slot : needNumber) {
            int number = 0;
            if (loaded.HighestFileNumber < kMaxFileNumber) {
                number = ++loaded.HighestFileNumber;
            } else {
                while (next <= kMaxFileNumber && used.count(next) != 0) {
                    ++next;
                }
                number = next <= kMaxFileNumber ? next : 0;
            }
            used.insert(number);
            loaded.Slots[slot].FileNumber = number;
        }
    }
    loaded.IndexOnDisk = std::string(bytes);
    return loaded;
}

bool IsWholeStampIndex(std::string_view bytes) {
    if (bytes.empty()) {
        return true;
    }
    if (bytes.size() < 2 || bytes.substr(bytes.size() - 2) != kCrLf) {
        return false;
    }
    const std::vector<std::string_view> lines = SplitCrLines(bytes);
    return lines.size() % 2 == 0 && ParseFileNumber(lines.back()).has_value();
}

StampIndexBytes FormatStampIndex(const StampTable& table) {
    std::string bytes;
    for (const StampEntry& entry : table.Slots) {
        if (entry.Title.find(u'\r') != std::u16string::npos) {
            // A CR would split the pair and shift every later stamp's number.
            return FileError{{}, {}, std::nullopt, u"タイトルに改行が含まれています。"};
        }
        Cp932Encoded title = EncodeCp932(entry.Title);
        if (auto* error = std::get_if<Cp932Unencodable>(&title)) {
            return FileError{{}, {}, *error, {}};
        }
        bytes += std::get<std::string>(title);
        bytes += kCrLf;
        bytes += PrintFormInteger(entry.FileNumber);
        bytes += kCrLf;
    }
    return bytes;
}

}  // namespace mokulo
