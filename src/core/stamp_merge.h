#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/stamp_table.h"

// Closing the editor when stamp.dat changed meanwhile (another machine of a
// synced folder, another program): the editor's own changes are applied to
// the table as it is on disk now, a three-way merge of the table the editor
// opened with, the editor's table and the disk's.
//
// A stamp is its pair of title and body-file number. The editor never
// changes a pair in place: a change writes the body under a fresh number
// (StampTable::Replaced), so every edit is a pair added or a pair taken
// away, and those of two sides never contradict each other.
namespace mokulo {

struct MergedStamps {
    StampTable table;
    // Stamps this editor changed that were deleted (or changed) elsewhere:
    // kept, and the user is told.
    std::vector<std::u16string> keptDespiteDeletion;
};

// `opened` is the table as the editor opened it (stamp.dat then), `edited`
// the editor's, `onDisk` stamp.dat now; `replaced` maps a number the editor
// gave a changed stamp to the number the stamp had before.
// - Stamps added elsewhere stay; stamps deleted elsewhere stay deleted,
//   unless this editor changed them.
// - Stamps this editor added, changed or deleted are so in the result.
// - Order: when this editor moved stamps, its order; otherwise the disk's.
//   What only the other side added follows the stamp it followed there.
// `edited` must hold no number that the disk gives another stamp (a number
// both sides took: the caller renumbers its own first).
MergedStamps MergeStampTables(const StampTable& opened, const StampTable& edited,
                              const StampTable& onDisk, const std::map<int, int>& replaced);

}  // namespace mokulo
