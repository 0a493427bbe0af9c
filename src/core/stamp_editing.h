#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

#include "core/file_io.h"
#include "core/local_time.h"
#include "core/message_icon.h"
#include "core/stamp_table.h"

// What the stamp editor's buttons do to the table and the body files. The
// editor window only turns clicks into these calls and refusals into message
// boxes, then refills its list. Rows count from 0 (row r is Slot(r + 1)); a
// row of -1, or any row outside the table, means no row is selected.
//
// Every refusal leaves everything as it was: the table, HighestFileNumber and
// every file. The texts are checked before anything is written, so a stamp is
// never half stored.
namespace mokulo {

// The title of the editor's own message boxes.
inline constexpr char16_t kEditorMessageTitle[] = u"Stamp";

inline constexpr char16_t kMoveNoSelectionText[] = u"移動する項目を選択して下さい。";
inline constexpr char16_t kMoveUpAtTopText[] = u"それより上には移動できません。";
inline constexpr char16_t kMoveDownAtBottomText[] = u"それより下には移動できません。";
inline constexpr char16_t kAddTableFullText[] = u"これ以上登録できません。";
inline constexpr char16_t kAddNoTitleText[] = u"スタンプのタイトルを記入してください。";
inline constexpr char16_t kChangeNoSelectionText[] = u"変更登録する項目を選択して下さい。";
inline constexpr char16_t kDeleteNoSelectionText[] = u"削除する項目を選択して下さい。";
// A line break would split the title's line in stamp.dat and shift every later
// stamp's number by one line.
inline constexpr char16_t kTitleLineBreakText[] =
    u"スタンプのタイトルに改行を含めることはできません。";
// Lead the code page's own message, which names the character.
inline constexpr char16_t kTitleUnencodableLead[] = u"スタンプのタイトルに使えない文字があります。";
inline constexpr char16_t kBodyUnencodableLead[] = u"スタンプの本文に使えない文字があります。";
// A longer body would be written but could never be shown or used again.
inline constexpr char16_t kBodyTooLongText[] =
    u"スタンプの本文が長すぎるので登録できません。\r"
    u"本文はシフトJISで31998バイト（全角なら15999文字）までにしてください。";

struct EditRefusal {
    std::u16string text;
    std::u16string title;  // empty: the application title
    MessageIcon icon = MessageIcon::None;
    bool operator==(const EditRefusal&) const = default;
};

struct MoveResult {
    std::optional<EditRefusal> refusal;
    int selectRow = -1;  // the row where the moved stamp now stands
};

// Swap the stamp with the one above (below); whole entries move, title and
// body-file number together. No file is touched.
// The body of the stamp in a row (counting from 0), as the bar uses it and
// the editor shows it; a body too large to show is refused with the stop
// icon and the application title. Nothing for a row outside the table.
using StampBody = std::variant<std::u16string, EditRefusal>;
std::optional<StampBody> ReadStampBody(const StampTable& table,
                                       const std::filesystem::path& dataFolder, int row);

MoveResult MoveStampUp(StampTable& table, int row);
MoveResult MoveStampDown(StampTable& table, int row);

// Candidates for a new body-file number; the first that is free is taken: no
// stamp of the table has it, it was not taken out of use in this run, and no
// file has its name. Empty: the numbers above the highest, in turn.
using NumberSource = std::function<int()>;

// Numbers drawn at random from 1 to 32767, so that two machines that add
// stamps to one synced folder while apart hardly ever take the same one.
NumberSource RandomFileNumbers();

// Creates a body file with the bytes under a free number: first the
// source's candidates, then every number above the highest and then below
// it, none of `alsoTaken`. The number; or why the file could not be made
// (for another reason than its name being taken); or NoFreeNumber.
struct NoFreeNumber {};
using FreshBody = std::variant<int, FileError, NoFreeNumber>;
FreshBody CreateBodyUnderFreshNumber(const StampTable& table,
                                     const std::filesystem::path& dataFolder,
                                     const std::string& bytes, const NumberSource& numbers,
                                     const std::set<int>& alsoTaken = {});

// A new last stamp under a free body-file number, its body created at once
// (never over a file that is there). The body comes with CR LF line breaks.
std::optional<EditRefusal> AddStamp(StampTable& table, const std::filesystem::path& dataFolder,
                                    std::u16string_view title, std::u16string_view body,
                                    const NumberSource& numbers = {});

// Stores the title and body into the row's stamp; an empty title is stored.
// The body goes under a fresh number and the row moves to it, so that a
// title never pairs with a body it was not saved with, wherever the index
// and the bodies travel; the old body goes once the index no longer lists
// it (SaveEditedStamps). Nothing changed, nothing written.
std::optional<EditRefusal> ChangeStamp(StampTable& table, const std::filesystem::path& dataFolder,
                                       int row, std::u16string_view title, std::u16string_view body,
                                       const NumberSource& numbers = {});

// Removes the row's body file through `remove` (the desktop's trash, so that
// a slip of the mouse can be undone there) and closes the gap;
// HighestFileNumber stays, so the number is not given out again in this run.
// A body file that is already gone is no error, and one that another stamp
// also names is kept.
std::optional<EditRefusal> DeleteStamp(StampTable& table, const std::filesystem::path& dataFolder,
                                       int row, const RemoveFunction& remove);

// Tells the user that stamp.dat was being written from outside when the
// editor saved; the name of the file that keeps that version follows in 「」.
inline constexpr char16_t kOutsideChangeLead[] =
    u"スタンプデータ（stamp.dat）がこのプログラムの外で書き換えられていました。\r"
    u"書き換えられた内容は次のファイルに残して、編集したスタンプを保存しました。\r";
// Tells the user that stamps this editor changed had been deleted elsewhere
// meanwhile, and were kept; their titles follow, one in 「」 per line.
inline constexpr char16_t kKeptDespiteDeletionLead[] =
    u"次のスタンプは、編集しているあいだに別の場所で削除されていましたが、\r"
    u"この編集で変更したので残しました。\r";

struct SaveOutcome {
    std::optional<EditRefusal> refusal;  // nothing saved: the editor stays open
    std::optional<EditRefusal> notice;   // saved; this is to be said once closed
};

// The first step of closing the editor: write stamp.dat. On a refusal the
// editor stays open, so the user's work is not lost with it.
// When the file holds other bytes than the table last read or wrote (another
// machine of a synced folder, or another program, saved meanwhile), the
// editor's changes are merged into it (MergeStampTables), and the table
// becomes the merged one. A stamp this editor added under a number that the
// disk's table gives another stamp first moves to a fresh number, with its
// body. A file on disk that does not end with a whole record (still being
// written) is kept first beside it as stamp.dat.YYYYMMDD-HHMMSS.txt (at
// `now`) and the notice says where; if it cannot be kept, nothing is saved.
// Nothing changed, nothing written. Once saved, the old bodies of changed
// stamps that the index no longer lists go through `remove`.
// The rename that puts each file in place is a parameter so that tests can
// make it fail.
SaveOutcome SaveEditedStamps(const std::filesystem::path& dataFolder, StampTable& table,
                             const LocalDateTime& now,
                             const RenameFunction& rename = ReplaceDurably,
                             const RemoveFunction& remove = RemoveFile);

// stamp.dat.20261213-112233.txt for that moment; a second file of the same
// second gets -2, and so on.
std::filesystem::path KeptIndexPath(const std::filesystem::path& dataFolder,
                                    const LocalDateTime& now, int attempt);

}  // namespace mokulo
