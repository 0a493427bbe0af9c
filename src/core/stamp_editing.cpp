/*
 * Carries out the stamp editor's actions on an in-memory StampTable and writes body files as it
 * goes, leaving the index to SaveEditedStamps. Adding and changing a stamp write each body under a
 * fresh number through CreateBodyUnderFreshNumber and record it in NewBodies. Changing and
 * deleting put the old number in RetiredNumbers, so no new body takes it before a save. Replaced
 * maps each changed stamp's new number to the number the opened index listed. SaveEditedStamps
 * merges with an index saved elsewhere in the meantime, writes the index, removes the replaced
 * bodies and clears that bookkeeping, so it must follow the edits it is meant to store.
 */
#include "core/stamp_editing.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <set>
#include <utility>
#include <variant>

#include "core/cp932.h"
#include "core/file_io.h"
#include "core/stamp_index.h"
#include "core/stamp_merge.h"
#include "core/stamp_store.h"

namespace mokulo {

namespace {

// The CR LF that WriteBodyText adds after the text counts towards the limit
// that reading it back applies.
constexpr std::size_t kBodyTextByteLimit = BodySizeLimit - 2;

// Messages from the editor's own checks carry the editor's title; FileRefusal below leaves the
// title empty and always uses the stop icon.
EditRefusal EditorRefusal(std::u16string_view text, MessageIcon icon = MessageIcon::None) {
    return {std::u16string(text), kEditorMessageTitle, icon};
}

EditRefusal FileRefusal(std::u16string text) {
    return {std::move(text), {}, MessageIcon::Stop};
}

// `row` counts from 0 among the stamps, and each function below reaches that row's entry as
// Slot(row + 1).
bool IsRow(const StampTable& table, int row) {
    return row >= 0 && row < table.StampCount();
}

void SwapSlots(StampTable& table, int a, int b) {
    std::swap(table.Slot(a), table.Slot(b));
}

// Everything that could stop the stamp's texts from being stored, found before
// any file is written.
std::optional<EditRefusal> CheckTexts(std::u16string_view title, std::u16string_view body) {
    // The checks run in a fixed order and only the first failure is reported: a line break in the
    // title, then a title the code page cannot hold, then such a body, then a body too long.
    if (title.find_first_of(u"\r\n") != std::u16string_view::npos) {
        return EditorRefusal(kTitleLineBreakText, MessageIcon::Exclamation);
    }
    const Cp932Encoded encodedTitle = EncodeCp932(title);
    if (auto* bad = std::get_if<Cp932Unencodable>(&encodedTitle)) {
        return EditorRefusal(kTitleUnencodableLead + (u"\r" + UnencodableMessage(*bad)),
                             MessageIcon::Exclamation);
    }
    const Cp932Encoded encodedBody = EncodeCp932(body);
    if (auto* bad = std::get_if<Cp932Unencodable>(&encodedBody)) {
        return EditorRefusal(kBodyUnencodableLead + (u"\r" + UnencodableMessage(*bad)),
                             MessageIcon::Exclamation);
    }
    // With its CR LF added, a body of 31998 bytes makes a file of exactly BodySizeLimit bytes, the
    // largest that BodyTextFromBytes accepts.
    if (std::get<std::string>(encodedBody).size() > kBodyTextByteLimit) {
        return EditorRefusal(kBodyTooLongText, MessageIcon::Exclamation);
    }
    return std::nullopt;
}

// The body's bytes as the file will hold them; the texts are checked already.
std::string BodyBytes(std::u16string_view body) {
    // This get cannot fail, because CheckTexts has already refused any body the code page cannot
    // hold.
    return std::get<std::string>(BodyFileBytes(body));
}

// A body of this editor's that no index ever listed can go at once.
void ForgetNewBody(StampTable& table, const std::filesystem::path& dataFolder, int number) {
    // Only a number in NewBodies, written by this editor since the last save, has its file
    // removed; a failed removal is ignored.
    if (table.NewBodies.erase(number) != 0) {
        (void)RemoveFile(dataFolder / BodyFileName(number));
    }
}

bool NumberInUse(const StampTable& table, int number, const std::set<int>& alsoTaken) {
    // Retired numbers count as taken, so no new body gets the number of a changed or deleted stamp
    // before a save settles it.
    if (table.RetiredNumbers.count(number) != 0 || alsoTaken.count(number) != 0) {
        return true;
    }
    return std::any_of(table.Slots.begin(), table.Slots.end(),
                       [number](const StampEntry& e) { return e.FileNumber == number; });
}

}  // namespace

FreshBody CreateBodyUnderFreshNumber(const StampTable& table,
                                     const std::filesystem::path& dataFolder,
                                     const std::string& bytes, const NumberSource& numbers,
                                     const std::set<int>& alsoTaken) {
    // Giving nothing means "try another number": the number is out of range, already in use, or a
    // file already has that name. Any failure other than file_exists ends the search with that
    // error.
    auto tryNumber = [&](int number) -> std::optional<std::variant<int, FileError>> {
        if (number < 1 || number > kMaxFileNumber || NumberInUse(table, number, alsoTaken)) {
            return std::nullopt;
        }
        auto error = CreateNewFile(dataFolder / BodyFileName(number), bytes);
        if (!error) {
            return number;
        }
        if (error->code == std::errc::file_exists) {
            return std::nullopt;  // someone's text: passed over, never written over
        }
        return *error;
    };
    auto settle = [](const std::variant<int, FileError>& got) -> FreshBody {
        if (const int* number = std::get_if<int>(&got)) {
            return *number;
        }
        return std::get<FileError>(got);
    };
    // Up to 64 random draws come first, then each number above HighestFileNumber in turn, then the
    // numbers from 1 upward. With HighestFileNumber 10 and no source, 11 is tried first.
    // NoFreeNumber therefore means every number from 1 to kMaxFileNumber was tried.
    if (numbers) {
        for (int draw = 0; draw < 64; ++draw) {
            if (auto got = tryNumber(numbers())) {
                return settle(*got);
            }
        }
    }
    for (int number = table.HighestFileNumber + 1; number <= kMaxFileNumber; ++number) {
        if (auto got = tryNumber(number)) {
            return settle(*got);
        }
    }
    for (int number = 1; number <= table.HighestFileNumber && number <= kMaxFileNumber; ++number) {
        if (auto got = tryNumber(number)) {
            return settle(*got);
        }
    }
    return NoFreeNumber{};
}

namespace {}  // namespace

NumberSource RandomFileNumbers() {
    // MinGW's random_device gives every process the same numbers, so the
    // clock and an address (laid out anew at each start) go into the seed.
    std::random_device device;
    auto dummy = std::make_shared<int>(0);
    std::seed_seq seed{
        device(), device(),
        static_cast<unsigned>(std::chrono::high_resolution_clock::now().time_since_epoch().count()),
        static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(dummy.get()))};
    auto engine = std::make_shared<std::mt19937>(seed);
    // Copies of the returned function share one engine, so each call moves the same sequence on.
    return [engine] { return std::uniform_int_distribution<int>(1, kMaxFileNumber)(*engine); };
}

// Swaps the row with the one above it and returns the row where the stamp now stands. The top row,
// or a row out of range, is refused with a message and the table is left unchanged.
MoveResult MoveStampUp(StampTable& table, int row) {
    if (!IsRow(table, row)) {
        return {EditorRefusal(kMoveNoSelectionText)};
    }
    if (row == 0) {
        return {EditorRefusal(kMoveUpAtTopText)};
    }
    SwapSlots(table, row + 1, row);
    return {std::nullopt, row - 1};
}

MoveResult MoveStampDown(StampTable& table, int row) {
    if (!IsRow(table, row)) {
        return {EditorRefusal(kMoveNoSelectionText)};
    }
    // The last row cannot move down, so a table of one stamp refuses both directions.
    if (row >= table.StampCount() - 1) {
        return {EditorRefusal(kMoveDownAtBottomText)};
    }
    SwapSlots(table, row + 1, row + 2);
    return {std::nullopt, row + 1};
}

std::optional<StampBody> ReadStampBody(const StampTable& table,
                                       const std::filesystem::path& dataFolder, int row) {
    if (!IsRow(table, row)) {
        return std::nullopt;
    }
    // A body too large, or a read error, becomes a refusal to show; only a readable body gives its
    // text.
    StoredBody body = ReadBodyText(dataFolder, table.Slot(row + 1).FileNumber);
    if (std::holds_alternative<BodyTooLarge>(body)) {
        return EditRefusal{kBodyTooLargeMessage, {}, MessageIcon::Stop};
    }
    if (const auto* refused = std::get_if<FileError>(&body)) {
        return FileRefusal(FileErrorMessage(*refused));
    }
    return std::get<std::u16string>(std::move(body));
}

std::optional<EditRefusal> AddStamp(StampTable& table, const std::filesystem::path& dataFolder,
                                    std::u16string_view title, std::u16string_view body,
                                    const NumberSource& numbers) {
    // Every check comes before any file is touched: a full table, then an empty title, then the
    // texts.
    if (table.StampCount() >= kMaxStampsFromEditor) {
        return EditorRefusal(kAddTableFullText);
    }
    if (title.empty()) {
        return EditorRefusal(kAddNoTitleText);
    }
    if (auto refusal = CheckTexts(title, body)) {
        return refusal;
    }
    const std::string bytes = BodyBytes(body);
    if (auto error = EnsureBodyFolder(dataFolder)) {
        return FileRefusal(FileErrorMessage(*error));
    }
    // The number is taken only once its body is on disk, so a failed write
    // wastes none.
    const auto created = CreateBodyUnderFreshNumber(table, dataFolder, bytes, numbers);
    if (const auto* error = std::get_if<FileError>(&created)) {
        return FileRefusal(FileErrorMessage(*error));
    }
    if (std::holds_alternative<NoFreeNumber>(created)) {
        return EditorRefusal(kAddTableFullText);  // every number is taken
    }
    const int number = std::get<int>(created);
    // HighestFileNumber grows so that later sequential searches start past this number. NewBodies
    // keeps the bytes so that a clash found at save time can write them again under another
    // number.
    table.HighestFileNumber = std::max(table.HighestFileNumber, number);
    table.NewBodies[number] = bytes;
    table.Slots.push_back({std::u16string(title), number});
    return std::nullopt;
}

std::optional<EditRefusal> ChangeStamp(StampTable& table, const std::filesystem::path& dataFolder,
                                       int row, std::u16string_view title, std::u16string_view body,
                                       const NumberSource& numbers) {
    if (!IsRow(table, row)) {
        return EditorRefusal(kChangeNoSelectionText);
    }
    if (auto refusal = CheckTexts(title, body)) {
        return refusal;
    }
    const std::string bytes = BodyBytes(body);
    const int old = table.Slot(row + 1).FileNumber;
    // Reading at most bytes.size() bytes refuses a larger stored file, which could not match
    // anyway; an unreadable body also counts as changed.
    const FileRead stored = ReadWholeFile(dataFolder / BodyFileName(old), bytes.size());
    const auto* storedBytes = std::get_if<std::string>(&stored);
    // When the title and the bytes are both the same, nothing is written, no number is used and
    // the table stays as it was.
    if (table.Slot(row + 1).Title == title && storedBytes && *storedBytes == bytes) {
        return std::nullopt;
    }
    if (auto error = EnsureBodyFolder(dataFolder)) {
        return FileRefusal(FileErrorMessage(*error));
    }
    // Even a change to the title alone writes the body again under a fresh number; the stamp's old
    // file stays until a save removes it.
    const auto created = CreateBodyUnderFreshNumber(table, dataFolder, bytes, numbers);
    if (const auto* error = std::get_if<FileError>(&created)) {
        return FileRefusal(FileErrorMessage(*error));
    }
    if (std::holds_alternative<NoFreeNumber>(created)) {
        return EditorRefusal(kAddTableFullText);  // every number is taken
    }
    const int number = std::get<int>(created);
    StampEntry& entry = table.Slot(row + 1);
    entry.Title = std::u16string(title);
    entry.FileNumber = number;
    table.HighestFileNumber = std::max(table.HighestFileNumber, number);
    table.NewBodies[number] = bytes;
    table.RetiredNumbers.insert(old);
    // A stamp changed twice still replaces the one stamp.dat listed.
    const auto earlier = table.Replaced.find(old);
    // A stamp at 5 changed to 12 gives Replaced[12] = 5; changed again to 20, the entry for 12
    // moves to Replaced[20] = 5.
    table.Replaced[number] = earlier != table.Replaced.end() ? earlier->second : old;
    if (earlier != table.Replaced.end()) {
        table.Replaced.erase(earlier);
    }
    // In that example, body 12 was never listed in any index and is removed now, while 5 stays
    // until the save.
    ForgetNewBody(table, dataFolder, old);
    return std::nullopt;
}

std::optional<EditRefusal> DeleteStamp(StampTable& table, const std::filesystem::path& dataFolder,
                                       int row, const RemoveFunction& remove) {
    if (!IsRow(table, row)) {
        return EditorRefusal(kDeleteNoSelectionText);
    }
    const int number = table.Slot(row + 1).FileNumber;
    // A damaged index may name one body file twice; the other stamp keeps it.
    const auto sharing = std::count_if(table.Slots.begin(), table.Slots.end(),
                                       [&](const StampEntry& e) { return e.FileNumber == number; });
    // The file is removed through `remove` only when no other entry names its number. A failure
    // refuses the delete and leaves the table unchanged.
    if (sharing == 1) {
        if (auto error = DeleteBodyFile(dataFolder, number, remove)) {
            return FileRefusal(FileErrorMessage(*error));
        }
        table.NewBodies.erase(number);
    }
    table.Slots.erase(table.Slots.begin() + row);
    // The number is retired even when the file stays, so it is not handed out again before a save.
    table.RetiredNumbers.insert(number);
    return std::nullopt;
}

std::filesystem::path KeptIndexPath(const std::filesystem::path& dataFolder,
                                    const LocalDateTime& now, int attempt) {
    // The name carries the moment to the second, as stamp.dat.YYYYMMDD-hhmmss.txt; a second
    // attempt adds "-2" before ".txt".
    char stamp[40];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", now.year, now.month, now.day,
                  now.hour, now.minute, now.second);
    std::string name = std::string("stamp.dat.") + stamp;
    if (attempt > 1) {
        name += "-" + std::to_string(attempt);
    }
    return dataFolder / (name + ".txt");
}

namespace {

std::set<int> NumbersOf(const StampTable& table) {
    std::set<int> numbers;
    for (const StampEntry& e : table.Slots) {
        numbers.insert(e.FileNumber);
    }
    return numbers;
}

// Stamps this editor added under a number that the disk's table gives
// another stamp (another machine took it while apart) move to a fresh
// number, their bodies written again from what this editor wrote.
std::optional<FileError> RenumberCollisions(StampTable& edited, const StampTable& opened,
                                            const StampTable& onDisk,
                                            const std::filesystem::path& dataFolder) {
    // The numbers of both the opened index and the disk's index count as taken, so a fresh number
    // matches neither of them.
    std::set<int> taken = NumbersOf(onDisk);
    for (int n : NumbersOf(opened)) {
        taken.insert(n);
    }
    for (StampEntry& entry : edited.Slots) {
        const auto body = edited.NewBodies.find(entry.FileNumber);
        if (body == edited.NewBodies.end()) {
            continue;  // not this editor's new body
        }
        // A clash is the same number under a different title on disk; the same number under the
        // same title is not treated as a clash.
        const bool clash =
            std::any_of(onDisk.Slots.begin(), onDisk.Slots.end(), [&](const StampEntry& theirs) {
                return theirs.FileNumber == entry.FileNumber && theirs.Title != entry.Title;
            });
        if (!clash) {
            continue;
        }
        const std::string bytes = body->second;
        // There is no random source here, so the search runs upward from HighestFileNumber and
        // skips the taken numbers.
        const auto created = CreateBodyUnderFreshNumber(edited, dataFolder, bytes, {}, taken);
        if (const auto* error = std::get_if<FileError>(&created)) {
            return *error;
        }
        // When every number is taken, the error names the clashed file with file_exists.
        if (std::holds_alternative<NoFreeNumber>(created)) {
            return FileError{dataFolder / BodyFileName(entry.FileNumber),
                             std::make_error_code(std::errc::file_exists),
                             std::nullopt,
                             {}};
        }
        const int fresh = std::get<int>(created);
        const int clashed = entry.FileNumber;
        // The file under the clashed number is the other machine's now.
        edited.NewBodies.erase(clashed);
        edited.NewBodies[fresh] = bytes;
        if (auto replaced = edited.Replaced.find(clashed); replaced != edited.Replaced.end()) {
            edited.Replaced[fresh] = replaced->second;
            edited.Replaced.erase(replaced);
        }
        edited.HighestFileNumber = std::max(edited.HighestFileNumber, fresh);
        entry.FileNumber = fresh;
        taken.insert(fresh);
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> KeepOutsideVersion(const std::filesystem::path& dataFolder,
                                                        const std::string& bytes,
                                                        const LocalDateTime& now,
                                                        const RenameFunction& rename,
                                                        std::optional<FileError>& error) {
    std::filesystem::path kept;
    std::error_code ec;
    // The first attempt whose name nothing occupies is used; symlink_status makes even a dangling
    // link count as occupying its name.
    for (int attempt = 1;; ++attempt) {
        kept = KeptIndexPath(dataFolder, now, attempt);
        if (!std::filesystem::exists(std::filesystem::symlink_status(kept, ec))) {
            break;
        }
    }
    // On failure the error goes out through `error` and no path is returned.
    if ((error = ReplaceFileAtomically(kept, bytes, rename))) {
        return std::nullopt;
    }
    return kept;
}

}  // namespace

SaveOutcome SaveEditedStamps(const std::filesystem::path& dataFolder, StampTable& table,
                             const LocalDateTime& now, const RenameFunction& rename,
                             const RemoveFunction& remove) {
    const std::filesystem::path index = StampIndexPath(dataFolder);
    // All work happens on a copy, and `table` is replaced only after the index is written, so any
    // refusal leaves the editor's table as it was.
    StampTable toSave = table;
    std::u16string notice;

    const FileRead read = ReadStampIndexFile(dataFolder);
    const auto* onDisk = std::get_if<std::string>(&read);
    // A merge happens only when the disk's bytes could be read, bytes were recorded when the table
    // was opened, and the two differ. Otherwise the save goes straight to the write.
    if (onDisk && table.IndexOnDisk && *onDisk != *table.IndexOnDisk) {
        // Saved elsewhere meanwhile: this editor's changes go onto that.
        const StampTable opened = ParseStampIndex(*table.IndexOnDisk);
        const StampTable theirs = ParseStampIndex(*onDisk);
        // Renumbering comes before the merge, so the merge sees this editor's new stamps under
        // numbers the other save does not use.
        if (auto error = RenumberCollisions(toSave, opened, theirs, dataFolder)) {
            return {FileRefusal(FileErrorMessage(*error)), std::nullopt};
        }
        // The opened index is the base that both sides started from, toSave is this editor's side
        // and theirs is the disk's.
        MergedStamps merged = MergeStampTables(opened, toSave, theirs, toSave.Replaced);
        if (!IsWholeStampIndex(*onDisk)) {
            // Cut inside a record: its last stamp cannot be told for sure,
            // so the bytes are kept as they are for the user to look at.
            std::optional<FileError> error;
            const auto kept = KeepOutsideVersion(dataFolder, *onDisk, now, rename, error);
            if (!kept) {
                return {FileRefusal(FileErrorMessage(*error)), std::nullopt};
            }
            notice = kOutsideChangeLead + (u"「" + PathText(*kept) + u"」");
        }
        if (!merged.keptDespiteDeletion.empty()) {
            if (!notice.empty()) {
                notice += u"\r\r";
            }
            notice += kKeptDespiteDeletionLead;
            for (const std::u16string& title : merged.keptDespiteDeletion) {
                notice += u"「" + title + u"」\r";
            }
            // Removes the CR after the last title.
            notice.pop_back();
        }
        // Only the slots and the highest number come from the merge; NewBodies and Replaced stay
        // this editor's own.
        toSave.Slots = std::move(merged.table.Slots);
        toSave.HighestFileNumber = merged.table.HighestFileNumber;
    }

    const StampIndexBytes formatted = StampIndexFileBytes(dataFolder, toSave);
    if (const auto* error = std::get_if<FileError>(&formatted)) {
        return {FileRefusal(FileErrorMessage(*error)), std::nullopt};
    }
    const std::string& bytes = std::get<std::string>(formatted);
    // An index whose bytes are unchanged is not rewritten.
    if (auto error = ReplaceFileIfChanged(index, bytes, rename)) {
        return {FileRefusal(FileErrorMessage(*error)), std::nullopt};
    }

    // The old bodies of changed stamps, now that no index lists them.
    const std::set<int> listed = NumbersOf(toSave);
    // An old number that the saved table still lists is left alone, and failed removals are
    // ignored.
    for (const auto& [fresh, old] : toSave.Replaced) {
        if (listed.count(old) == 0) {
            (void)DeleteBodyFile(dataFolder, old, remove);
        }
    }
    // Once the index is written nothing is pending: the new bodies are listed, the replaced ones
    // are gone, and the written bytes become the base for the next merge.
    toSave.NewBodies.clear();
    toSave.Replaced.clear();
    toSave.IndexOnDisk = bytes;
    table = std::move(toSave);

    SaveOutcome outcome;
    if (!notice.empty()) {
        // The notice goes out as an EditRefusal with the exclamation icon, even though the save
        // itself succeeded.
        outcome.notice = EditorRefusal(notice, MessageIcon::Exclamation);
    }
    return outcome;
}

}  // namespace mokulo
