#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "core/file_io.h"
#include "core/stamp_table.h"

// The bytes of stamp.dat, the stamp index: for each stamp in display order its
// title line and its body-file number line, every line ending in CR LF, in
// Shift-JIS. Reading and writing the file itself is the stamp store's job.
namespace mokulo {

// Reads the index. A damaged index loses nothing: every pair is kept, also
// past 1000; a title without a number line, or a number line that is no
// whole number from 1 to 32767, keeps its title and gets a fresh number above
// all others (its body reads as empty until the editor writes one).
// The table remembers the bytes it was read from (IndexOnDisk).
StampTable ParseStampIndex(std::string_view bytes);

// True when the bytes end at the end of a whole record: nothing, or every
// title followed by its number line and the last line ended by CR LF. A file
// that another program is still writing, cut inside a title or before its
// number, is not whole; taken as it is, its last title could pair with
// another stamp's body.
bool IsWholeStampIndex(std::string_view bytes);

// The index's bytes for the table, numbers in print form (" 7 "). Gives an
// error, with no file named in it yet, for a title holding a CR or a
// character the code page cannot hold.
using StampIndexBytes = std::variant<std::string, FileError>;
StampIndexBytes FormatStampIndex(const StampTable& table);

}  // namespace mokulo
