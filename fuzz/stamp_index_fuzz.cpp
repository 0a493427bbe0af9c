// stamp.dat as the bar reads it at start-up: whatever the file holds, the
// table is usable, and saving it and reading it again gives the same table;
// no part of a saved file that a reload would take mixes titles and numbers.
#include <algorithm>

#include "core/stamp_index.h"
#include "fuzz_support.h"

using namespace mokulo;

namespace {

bool SameTable(const StampTable& a, const StampTable& b) {
    if (a.HighestFileNumber != b.HighestFileNumber || a.Slots.size() != b.Slots.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.Slots.size(); ++i) {
        if (a.Slots[i].Title != b.Slots[i].Title ||
            a.Slots[i].FileNumber != b.Slots[i].FileNumber) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const StampTable loaded = ParseStampIndex(fuzz::Bytes(data, size));

    int highest = 0;
    for (const StampEntry& entry : loaded.Slots) {
        FUZZ_REQUIRE(entry.FileNumber >= 1 && entry.FileNumber <= kMaxFileNumber);
        FUZZ_REQUIRE(entry.Title.find(u'\r') == std::u16string::npos);
        highest = std::max(highest, entry.FileNumber);
    }
    // A new stamp takes HighestFileNumber + 1: it must lie above every number.
    FUZZ_REQUIRE(loaded.HighestFileNumber == highest);

    // Whatever was loaded can be saved: the editor's 終了 must never fail on
    // titles the bar itself read.
    const StampIndexBytes saved = FormatStampIndex(loaded);
    FUZZ_REQUIRE(std::holds_alternative<std::string>(saved));
    const std::string& bytes = std::get<std::string>(saved);
    const StampTable reloaded = ParseStampIndex(bytes);
    FUZZ_REQUIRE(SameTable(loaded, reloaded));

    const StampIndexBytes savedAgain = FormatStampIndex(reloaded);
    FUZZ_REQUIRE(std::holds_alternative<std::string>(savedAgain) &&
                 std::get<std::string>(savedAgain) == bytes);

    // The saved file being written by another program, seen part-way: a part
    // the bar would take pairs every title it holds with that title's own
    // number, never with the next stamp's.
    FUZZ_REQUIRE(IsWholeStampIndex(bytes));
    const std::size_t longest = std::min<std::size_t>(bytes.size(), 4096);
    for (std::size_t cut = 0; cut < longest; ++cut) {
        const std::string_view part = std::string_view(bytes).substr(0, cut);
        if (!IsWholeStampIndex(part)) {
            continue;
        }
        const StampTable seen = ParseStampIndex(part);
        FUZZ_REQUIRE(seen.Slots.size() <= loaded.Slots.size());
        for (std::size_t i = 0; i < seen.Slots.size(); ++i) {
            FUZZ_REQUIRE(seen.Slots[i].Title == loaded.Slots[i].Title &&
                         seen.Slots[i].FileNumber == loaded.Slots[i].FileNumber);
        }
    }
    return 0;
}
