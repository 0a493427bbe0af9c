#pragma once

#include <map>
#include <optional>
#include <set>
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

    // The editor's work since stamp.dat was last read or written, so that
    // closing the editor can merge it with what another machine or program
    // saved meanwhile (see MergeStampTables):
    // numbers taken out of use by a deletion or a change; not given out again
    // in this run, since another machine may still list them;
    std::set<int> RetiredNumbers;
    // the bytes of each body written under a new number, kept until the
    // index lists it, so that a number another machine also took can be
    // given up for a fresh one without losing the body;
    std::map<int, std::string> NewBodies;
    // for a stamp changed under a new number, the number it had before.
    std::map<int, int> Replaced;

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
