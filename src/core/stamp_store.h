#pragma once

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
// Every operation takes the application folder and opens, uses and closes its
// file; nothing stays open.
namespace mokulo {

// The maker's addresses that the default stamps (and the editor's examples) show.
inline constexpr char16_t kMakerHomePage[] = u"http://www.vorkel.example/";
inline constexpr char16_t kMakerMailAddress[] = u"mokulo@vorkel.example";

// The message every reader of a body shows when the body is too large.
inline constexpr char16_t kBodyTooLargeMessage[] =
    u"スタンプデータが３２ｋＢを超えているので表示できません";

// "data/stp00004.txt" for 4: relative to the application folder.
std::filesystem::path BodyFileName(int fileNumber);

std::filesystem::path StampIndexPath(const std::filesystem::path& appFolder);

// Fills the table from stamp.dat as ParseStampIndex reads it (a damaged index
// loses nothing). Gives an error, leaving the table untouched, when stamp.dat
// cannot be read.
std::optional<FileError> LoadStampIndex(const std::filesystem::path& appFolder, StampTable& table);

// stamp.dat's bytes for the table; an error (a title the code page cannot
// hold) names stamp.dat.
StampIndexBytes StampIndexFileBytes(const std::filesystem::path& appFolder,
                                    const StampTable& table);

// Replaces stamp.dat with the table, atomically. On an error (a title the code
// page cannot hold, a folder that cannot be written) the old file stays whole.
std::optional<FileError> SaveStampIndex(const std::filesystem::path& appFolder,
                                        const StampTable& table);

// The first run: stamp.dat with four stamps, the data folder when nothing of
// that name exists, and the four body files. The first stamp runs `usageText`,
// which need not lie in the application folder. Nothing is written when any
// part of it cannot be encoded.
std::optional<FileError> CreateDefaultStamps(const std::filesystem::path& appFolder,
                                             const std::filesystem::path& usageText);

// The body's text without its final CR LF, or BodyTooLarge for a file longer
// than BodySizeLimit. A missing, unreadable or shorter-than-two-bytes file
// reads as empty text.
BodyText ReadBodyText(const std::filesystem::path& appFolder, int fileNumber);

// Creates or replaces the body file with the text and one CR LF, atomically,
// making the data folder first when it is missing.
std::optional<FileError> WriteBodyText(const std::filesystem::path& appFolder, int fileNumber,
                                       std::u16string_view text);

// Removes a stamp's body file through `remove`; a file that is already gone
// is no error.
std::optional<FileError> DeleteBodyFile(const std::filesystem::path& appFolder, int fileNumber,
                                        const RemoveFunction& remove);

}  // namespace mokulo
