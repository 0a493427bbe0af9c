#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_io.h"
#include "core/stamp_editing.h"
#include "core/stamp_table.h"

// The copies that sync tools leave beside a file that two machines changed
// while apart: the tool keeps one version under the file's name and puts the
// other beside it under a name of its own. A stamp that lives only in such a
// copy would otherwise be seen by no bar.
namespace mokulo {

enum class SyncTool { Syncthing, Nextcloud, Dropbox };

struct ConflictCopyName {
    std::string original;  // the name the copy is a version of: "stamp.dat"
    SyncTool tool;
};

// Recognises the copies' names:
// Syncthing            stamp.sync-conflict-20261213-101010-ABCDEFG.dat
// Nextcloud, ownCloud  stamp (conflicted copy 2026-12-13 101010).dat
// Dropbox              stamp (Taro's conflicted copy 2026-12-13).dat
std::optional<ConflictCopyName> ParseConflictCopyName(std::string_view fileName);

struct ConflictMerge {
    // Titles of the stamps that joined the table.
    std::vector<std::u16string> added;
    // The copies whose every stamp and body is now in the table or the
    // folder: they are to go (to the trash).
    std::vector<std::filesystem::path> merged;
    // A copy or body that could not be taken in (unreadable, or its body
    // could not be written); it stays where it is.
    std::optional<FileError> error;
};

// Takes what only conflict copies hold into the table: a stamp of a copy of
// stamp.dat that the table lacks joins the end of the list with its own
// title and body (under a number of its own when the table gives its number
// to another stamp; its body then from a copy of that body file, when there
// is one); a copy of a body file that differs from the file gets a number of
// its own and joins the list under its stamp's title and 「（競合コピー）」.
// Nothing is written but new body files; the caller saves the index and
// disposes of the merged copies.
ConflictMerge MergeConflictCopies(const std::filesystem::path& dataFolder, StampTable& table,
                                  const NumberSource& numbers);

// The box that says once what was merged.
std::u16string ConflictMergeMessage(const ConflictMerge& merge);

}  // namespace mokulo
