#pragma once

#include <optional>
#include <string>
#include <vector>

// The stamps in memory, in display order. Row r of any list of stamps
// (counting from 0) shows Slot(r + 1).
namespace mokulo {

struct StampEntry {
    std::u16string Title;  // one line, no CR
    int FileNumber = 0;    // names the body file; 1 to 32767 in use
};

struct StampTable {
    std::vector<StampEntry> Slots;  // Slots[0] is slot 1
    // The largest FileNumber found at load; raised by one for every stamp added,
    // never lowered within a run, so a number is never given out twice.
    int HighestFileNumber = 0;
    // stamp.dat's bytes as this program last read or wrote them; none for a
    // table that never came from the file. Another program's change to the
    // file (a text editor, a sync tool) shows as other bytes.
    std::optional<std::string> IndexOnDisk;

    int StampCount() const { return static_cast<int>(Slots.size()); }
    // Slots are numbered from 1, as the rows-to-slots rule counts them.
    StampEntry& Slot(int n) { return Slots.at(static_cast<std::size_t>(n - 1)); }
    const StampEntry& Slot(int n) const { return Slots.at(static_cast<std::size_t>(n - 1)); }
};

// The largest number a body file can have: FileNumber is a 16-bit value on disk.
inline constexpr int kMaxFileNumber = 32767;
// The editor's limit; a table loaded from disk may hold more.
inline constexpr int kMaxStampsFromEditor = 999;

}  // namespace mokulo
