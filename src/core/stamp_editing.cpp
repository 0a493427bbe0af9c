#include "core/stamp_editing.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <variant>

#include "core/cp932.h"
#include "core/file_io.h"
#include "core/stamp_store.h"

namespace mokulo {

namespace {

// The CR LF that WriteBodyText adds after the text counts towards the limit
// that reading it back applies.
constexpr std::size_t kBodyTextByteLimit = BodySizeLimit - 2;

EditRefusal EditorRefusal(std::u16string_view text, MessageIcon icon = MessageIcon::None) {
    return {std::u16string(text), kEditorMessageTitle, icon};
}

EditRefusal FileRefusal(std::u16string text) {
    return {std::move(text), {}, MessageIcon::Stop};
}

bool IsRow(const StampTable& table, int row) {
    return row >= 0 && row < table.StampCount();
}

void SwapSlots(StampTable& table, int a, int b) {
    std::swap(table.Slot(a), table.Slot(b));
}

// Everything that could stop the stamp's texts from being stored, found before
// any file is written.
std::optional<EditRefusal> CheckTexts(std::u16string_view title, std::u16string_view body) {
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
    if (std::get<std::string>(encodedBody).size() > kBodyTextByteLimit) {
        return EditorRefusal(kBodyTooLongText, MessageIcon::Exclamation);
    }
    return std::nullopt;
}

}  // namespace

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
    if (row >= table.StampCount() - 1) {
        return {EditorRefusal(kMoveDownAtBottomText)};
    }
    SwapSlots(table, row + 1, row + 2);
    return {std::nullopt, row + 1};
}

std::optional<StampBody> ReadStampBody(const StampTable& table,
                                       const std::filesystem::path& appFolder, int row) {
    if (!IsRow(table, row)) {
        return std::nullopt;
    }
    StoredBody body = ReadBodyText(appFolder, table.Slot(row + 1).FileNumber);
    if (std::holds_alternative<BodyTooLarge>(body)) {
        return EditRefusal{kBodyTooLargeMessage, {}, MessageIcon::Stop};
    }
    if (const auto* refused = std::get_if<FileError>(&body)) {
        return FileRefusal(FileErrorMessage(*refused));
    }
    return std::get<std::u16string>(std::move(body));
}

std::optional<EditRefusal> AddStamp(StampTable& table, const std::filesystem::path& appFolder,
                                    std::u16string_view title, std::u16string_view body) {
    // Numbers are 16-bit on disk: past the last one there is no room either.
    if (table.StampCount() >= kMaxStampsFromEditor || table.HighestFileNumber >= kMaxFileNumber) {
        return EditorRefusal(kAddTableFullText);
    }
    if (title.empty()) {
        return EditorRefusal(kAddNoTitleText);
    }
    if (auto refusal = CheckTexts(title, body)) {
        return refusal;
    }
    // The number is taken only once its body is on disk, so a failed write
    // wastes none. A body file that is there already (restored from the
    // trash, or left by a save that never reached the index) is someone's
    // text: its number is passed over, never written over.
    int number = table.HighestFileNumber;
    while (true) {
        if (++number > kMaxFileNumber) {
            return EditorRefusal(kAddTableFullText);
        }
        auto error = CreateBodyText(appFolder, number, body);
        if (!error) {
            break;
        }
        if (error->code != std::errc::file_exists) {
            return FileRefusal(FileErrorMessage(*error));
        }
    }
    table.HighestFileNumber = number;
    table.Slots.push_back({std::u16string(title), number});
    return std::nullopt;
}

std::optional<EditRefusal> ChangeStamp(StampTable& table, const std::filesystem::path& appFolder,
                                       int row, std::u16string_view title,
                                       std::u16string_view body) {
    if (!IsRow(table, row)) {
        return EditorRefusal(kChangeNoSelectionText);
    }
    if (auto refusal = CheckTexts(title, body)) {
        return refusal;
    }
    StampEntry& entry = table.Slot(row + 1);
    if (auto error = WriteBodyText(appFolder, entry.FileNumber, body)) {
        return FileRefusal(FileErrorMessage(*error));
    }
    entry.Title = std::u16string(title);
    return std::nullopt;
}

std::optional<EditRefusal> DeleteStamp(StampTable& table, const std::filesystem::path& appFolder,
                                       int row, const RemoveFunction& remove) {
    if (!IsRow(table, row)) {
        return EditorRefusal(kDeleteNoSelectionText);
    }
    const int number = table.Slot(row + 1).FileNumber;
    // A damaged index may name one body file twice; the other stamp keeps it.
    const auto sharing = std::count_if(table.Slots.begin(), table.Slots.end(),
                                       [&](const StampEntry& e) { return e.FileNumber == number; });
    if (sharing == 1) {
        if (auto error = DeleteBodyFile(appFolder, number, remove)) {
            return FileRefusal(FileErrorMessage(*error));
        }
    }
    table.Slots.erase(table.Slots.begin() + row);
    return std::nullopt;
}

std::filesystem::path KeptIndexPath(const std::filesystem::path& appFolder,
                                    const LocalDateTime& now, int attempt) {
    char stamp[40];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", now.year, now.month, now.day,
                  now.hour, now.minute, now.second);
    std::string name = std::string("stamp.dat.") + stamp;
    if (attempt > 1) {
        name += "-" + std::to_string(attempt);
    }
    return appFolder / (name + ".txt");
}

SaveOutcome SaveEditedStamps(const std::filesystem::path& appFolder, StampTable& table,
                             const LocalDateTime& now, const RenameFunction& rename) {
    const std::filesystem::path index = StampIndexPath(appFolder);
    const StampIndexBytes formatted = StampIndexFileBytes(appFolder, table);
    if (const auto* error = std::get_if<FileError>(&formatted)) {
        return {FileRefusal(FileErrorMessage(*error)), std::nullopt};
    }
    const std::string& bytes = std::get<std::string>(formatted);

    SaveOutcome outcome;
    const std::optional<std::string> onDisk = ReadFileBytes(index);
    if (onDisk && table.IndexOnDisk && *onDisk != *table.IndexOnDisk && *onDisk != bytes) {
        std::filesystem::path kept;
        std::error_code ec;
        for (int attempt = 1;; ++attempt) {
            kept = KeptIndexPath(appFolder, now, attempt);
            if (!std::filesystem::exists(std::filesystem::symlink_status(kept, ec))) {
                break;
            }
        }
        if (auto error = ReplaceFileAtomically(kept, *onDisk, rename)) {
            return {FileRefusal(FileErrorMessage(*error)), std::nullopt};
        }
        outcome.notice = EditorRefusal(kOutsideChangeLead + (u"「" + PathText(kept) + u"」"),
                                       MessageIcon::Exclamation);
    }
    if (auto error = ReplaceFileIfChanged(index, bytes, rename)) {
        return {FileRefusal(FileErrorMessage(*error)), std::nullopt};
    }
    table.IndexOnDisk = bytes;
    return outcome;
}

}  // namespace mokulo
