#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "core/file_io.h"
#include "core/stamp_body.h"
#include "core/stamp_index.h"
#include "core/stamp_table.h"

// The stamps on disk: the index stamp.dat (title and body-file number per
// stamp, in display order) and one body file per stamp under data/. All files
// are Shift-JIS with CR LF line ends, byte for byte the same on every OS.
// Every operation takes the data folder and opens, uses and closes its
// file; nothing stays open.
namespace mokulo {

// The maker's addresses that the default stamps (and the editor's examples) show.
inline constexpr char16_t kMakerHomePage[] = u"http://www.vorkel.example/";
inline constexpr char16_t kMakerMailAddress[] = u"mokulo@vorkel.example";

// The message every reader of a body shows when the body is too large.
inline constexpr char16_t kBodyTooLargeMessage[] =
    u"スタンプデータが３２ｋＢを超えているので表示できません";

// "data/stp00004.txt" for 4: relative to the data folder.
std::filesystem::path BodyFileName(int fileNumber);

std::filesystem::path StampIndexPath(const std::filesystem::path& dataFolder);

// A real stamp.dat is well under 100 kB (999 stamps with short titles); a
// larger one is no index of ours, and loading it would stall the bar.
inline constexpr std::uintmax_t kIndexSizeLimit = 4u * 1024 * 1024;

// Fills the table from stamp.dat as ParseStampIndex reads it (a damaged index
// loses nothing). Gives an error, leaving the table untouched, when stamp.dat
// cannot be read (also when it is a dangling link, a loop of links or larger
// than kIndexSizeLimit): the error says which file and why.
std::optional<FileError> LoadStampIndex(const std::filesystem::path& dataFolder, StampTable& table);

// stamp.dat as it is now, or why it cannot be read.
FileRead ReadStampIndexFile(const std::filesystem::path& dataFolder);

// True when something (a file, a folder, a link, even a dangling one) has the
// name stamp.dat: then it is no first run, whether it can be read or not.
bool StampIndexIsThere(const std::filesystem::path& dataFolder);

// stamp.dat's bytes for the table; an error (a title the code page cannot
// hold) names stamp.dat.
StampIndexBytes StampIndexFileBytes(const std::filesystem::path& dataFolder,
                                    const StampTable& table);

// Replaces stamp.dat with the table, atomically. On an error (a title the code
// page cannot hold, a folder that cannot be written) the old file stays whole.
std::optional<FileError> SaveStampIndex(const std::filesystem::path& dataFolder,
                                        const StampTable& table);

struct FirstRun {
    std::optional<FileError> error;
    // Body files found in data/ without an index, listed after the defaults.
    int keptBodies = 0;
};

// The first run: stamp.dat with four stamps, data/ when nothing of that name
// exists, and the four body files. The first stamp runs `usageText`, which
// need not lie in the data folder. Nothing is written when any
// part of it cannot be encoded.
// No file that is there is written over: the defaults take the lowest numbers
// whose body files do not exist, and body files already in data/ (a folder
// whose stamp.dat was lost) are kept byte for byte and listed after the
// defaults, each titled by its first line, so that the user finds them again.
FirstRun CreateDefaultStamps(const std::filesystem::path& dataFolder,
                             const std::filesystem::path& usageText);

// The body's text without its final CR LF, or BodyTooLarge for a file longer
// than BodySizeLimit, or a read error for a body behind another user's link.
// A missing, unreadable or shorter-than-two-bytes file reads as empty text.
using StoredBody = std::variant<std::u16string, BodyTooLarge, FileError>;
StoredBody ReadBodyText(const std::filesystem::path& dataFolder, int fileNumber);

// Creates or replaces the body file with the text and one CR LF, atomically,
// making data/ first when it is missing.
std::optional<FileError> WriteBodyText(const std::filesystem::path& dataFolder, int fileNumber,
                                       std::u16string_view text);

// Creates the body file of a new stamp, only when no file has its number yet:
// an error with std::errc::file_exists when one has, which is left as it is.
std::optional<FileError> CreateBodyText(const std::filesystem::path& dataFolder, int fileNumber,
                                        std::u16string_view text);

// Makes data/, where the body files live, when nothing of that name exists
// (a file named data counts as existing, and a write into it then fails and
// says so).
std::optional<FileError> EnsureBodyFolder(const std::filesystem::path& dataFolder);

// Removes a stamp's body file through `remove`; a file that is already gone
// is no error.
std::optional<FileError> DeleteBodyFile(const std::filesystem::path& dataFolder, int fileNumber,
                                        const RemoveFunction& remove);

}  // namespace mokulo
