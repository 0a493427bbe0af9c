#pragma once

#include <string>

#include "core/placement.h"
#include "core/stamp_table.h"

// The two versions of stamp.dat and stamp.ini that the save loop writes in
// turn. They differ in length, so a file cut short or left half old shows.
namespace mokulo::faults {

// Events the save loop writes to its standard output, one byte each, so the
// driver knows which save a kill interrupted.
inline constexpr char kIndexSaveBegins = 'D';
inline constexpr char kIndexSaveDone = 'd';
inline constexpr char kPlacementSaveBegins = 'I';
inline constexpr char kPlacementSaveDone = 'i';

inline StampTable SavedTable(int version) {
    StampTable table;
    // Version 1 is about forty times the size of version 0: its write takes
    // long enough for kills to land inside it.
    const int count = version == 0 ? 3 : 120;
    for (int i = 1; i <= count; ++i) {
        std::u16string title = u"スタンプ" + std::u16string(i % 7 + 1, u'あ');
        for (char c : std::to_string(i)) {
            title += static_cast<char16_t>(c);
        }
        table.Slots.push_back({title, i});
    }
    table.HighestFileNumber = count;
    return table;
}

inline TwipsRect SavedPlacement(int version) {
    return version == 0 ? TwipsRect{15, 30, 1000, 3405}
                        : TwipsRect{-123.5f, 14400.25f, 15360.75f, 9999.5f};
}

}  // namespace mokulo::faults
