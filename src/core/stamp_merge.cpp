#include "core/stamp_merge.h"

#include <algorithm>
#include <set>
#include <utility>

namespace mokulo {

namespace {

using Pair = std::pair<std::u16string, int>;

Pair PairOf(const StampEntry& entry) {
    return {entry.Title, entry.FileNumber};
}

std::vector<Pair> PairsOf(const StampTable& table) {
    std::vector<Pair> pairs;
    pairs.reserve(table.Slots.size());
    for (const StampEntry& entry : table.Slots) {
        pairs.push_back(PairOf(entry));
    }
    return pairs;
}

std::set<Pair> SetOf(const std::vector<Pair>& pairs) {
    return {pairs.begin(), pairs.end()};
}

// The pairs of `sequence` that are in `keep`, in that order.
std::vector<Pair> OnlyThose(const std::vector<Pair>& sequence, const std::set<Pair>& keep) {
    std::vector<Pair> kept;
    for (const Pair& p : sequence) {
        if (keep.count(p) != 0) {
            kept.push_back(p);
        }
    }
    return kept;
}

// Puts each wanted pair of `from` that `result` lacks after the nearest pair
// before it in `from` that `result` has. With none: at the top when it stood
// at the top of `from`, else at the end (what it followed is gone). The
// pairs keep their order among themselves.
void InsertAfterPredecessors(std::vector<Pair>& result, const std::vector<Pair>& from,
                             const std::set<Pair>& wanted) {
    std::set<Pair> present = SetOf(result);
    std::size_t at = 0;  // where the next pair of `from` that is not in yet goes
    bool anchored = true;
    for (const Pair& p : from) {
        if (present.count(p) != 0) {
            at = static_cast<std::size_t>(std::find(result.begin(), result.end(), p) -
                                          result.begin()) +
                 1;
            anchored = true;
            continue;
        }
        if (wanted.count(p) == 0) {
            if (at == 0) {
                anchored = false;  // what it follows is not in the result
            }
            continue;
        }
        if (!anchored) {
            at = result.size();
            anchored = true;
        }
        result.insert(result.begin() + static_cast<std::ptrdiff_t>(at), p);
        present.insert(p);
        ++at;
    }
}

}  // namespace

MergedStamps MergeStampTables(const StampTable& opened, const StampTable& edited,
                              const StampTable& onDisk, const std::map<int, int>& replaced) {
    const std::vector<Pair> base = PairsOf(opened);
    const std::vector<Pair> ours = PairsOf(edited);
    const std::vector<Pair> theirs = PairsOf(onDisk);
    const std::set<Pair> baseSet = SetOf(base);
    const std::set<Pair> ourSet = SetOf(ours);
    const std::set<Pair> theirSet = SetOf(theirs);

    // What survives: the disk's stamps but those this editor took away, and
    // this editor's additions (its changes among them).
    std::set<Pair> result;
    for (const Pair& p : theirs) {
        if (baseSet.count(p) == 0 || ourSet.count(p) != 0) {
            result.insert(p);
        }
    }
    std::set<Pair> ourAdditions;
    for (const Pair& p : ours) {
        if (baseSet.count(p) == 0) {
            result.insert(p);
            ourAdditions.insert(p);
        }
    }

    // Did this editor move anything? Compare the order of the stamps it kept.
    const bool moved = OnlyThose(ours, baseSet) != OnlyThose(base, ourSet);
    std::vector<Pair> order;
    if (moved) {
        order = OnlyThose(ours, result);
        InsertAfterPredecessors(order, theirs, result);
    } else {
        order = OnlyThose(theirs, result);
        InsertAfterPredecessors(order, ours, ourAdditions);
    }

    MergedStamps merged;
    merged.table.HighestFileNumber =
        std::max({opened.HighestFileNumber, edited.HighestFileNumber, onDisk.HighestFileNumber});
    for (Pair& p : order) {
        merged.table.Slots.push_back({std::move(p.first), p.second});
    }

    // A change of this editor to a stamp that is gone from the disk.
    for (const Pair& p : ours) {
        const auto from = replaced.find(p.second);
        if (from == replaced.end()) {
            continue;
        }
        const auto was = std::find_if(base.begin(), base.end(),
                                      [&](const Pair& b) { return b.second == from->second; });
        if (was != base.end() && theirSet.count(*was) == 0) {
            merged.keptDespiteDeletion.push_back(p.first);
        }
    }
    return merged;
}

}  // namespace mokulo
