#include "core/bar_session.h"

#include <algorithm>
#include <set>
#include <utility>
#include <variant>

#include "core/conflict_copies.h"
#include "core/placement_file.h"
#include "core/quote_prefix.h"
#include "core/stamp_editing.h"
#include "core/stamp_index.h"
#include "core/stamp_store.h"

namespace mokulo {

BarSession::BarSession(std::filesystem::path dataFolder, const Clock& clock,
                       std::filesystem::path placeFile)
    : dataFolder_(std::move(dataFolder)), clock_(clock), placeFile_(std::move(placeFile)) {
    if (placeFile_.empty()) {
        placeFile_ = PlacementFilePath(dataFolder_);
    }
}

namespace {

constexpr char16_t kAlreadyRunning[] = u"すでに起動されています。";

BarMessage StopMessage(std::u16string text) {
    return {std::move(text), MessageIcon::Stop, {}};
}

std::u16string FoundBodiesMessage(int count) {
    std::u16string number;
    for (char c : std::to_string(count)) {
        number += static_cast<char16_t>(c);
    }
    return u"スタンプの一覧（stamp.dat）がなかったので、新しく作りました。\r"
           u"フォルダ data にあったスタンプ本文 " +
           number +
           u" 件は、そのまま残して一覧の最後に加えました。\r"
           u"タイトルは本文の１行目です。";
}

// A place file of this machine's own lies among the user's settings, whose
// folder may not be there yet (a first start) or may have been tidied away
// while the bar ran. The data folder is never made here: one renamed away
// while the bar ran must stay gone.
std::optional<FileError> WritePlace(const std::filesystem::path& placeFile,
                                    const std::filesystem::path& dataFolder,
                                    const TwipsRect& place) {
    if (placeFile != PlacementFilePath(dataFolder)) {
        std::error_code ec;  // a folder that cannot be made shows in the write
        std::filesystem::create_directories(placeFile.parent_path(), ec);
    }
    return WritePlacementTo(placeFile, place);
}

}  // namespace

StartAnswer BarSession::Load(const StartQuestions& q) {
    StartAnswer answer;
    usageText_ = q.usageText;
    discardFile_ = q.discardFile;
    freshNumbers_ = q.freshNumbers;
    if (q.anotherInstanceRunning && q.anotherInstanceRunning()) {
        answer.messages.push_back({kAlreadyRunning, MessageIcon::None, {}});
        return answer;
    }
    // Only now that this copy may run is anything written, its folder first.
    if (q.makeDataFolder) {
        if (std::u16string error = q.makeDataFolder(); !error.empty()) {
            answer.messages.push_back(StopMessage(std::move(error)));
            answer.exitStatus = 1;
            return answer;
        }
    }
    // Only a name that is not there at all is a first run: a stamp.dat that
    // is there but cannot be read (a link to a drive not mounted) is an
    // error, or the defaults would be written in its place.
    if (!StampIndexIsThere(dataFolder_)) {
        const FirstRun firstRun = CreateDefaultStamps(dataFolder_, q.usageText);
        if (firstRun.error) {
            answer.messages.push_back(StopMessage(FileErrorMessage(*firstRun.error)));
            answer.exitStatus = 1;
            return answer;
        }
        if (firstRun.keptBodies > 0) {
            answer.messages.push_back(
                {FoundBodiesMessage(firstRun.keptBodies), MessageIcon::Exclamation, {}});
        }
    }
    // Without the stamps the program must not run: closing the editor would
    // write an empty index over the one it failed to read.
    if (auto error = LoadStampIndex(dataFolder_, stamps_)) {
        answer.messages.push_back(StopMessage(FileErrorMessage(*error)));
        answer.exitStatus = 1;
        return answer;
    }
    if (auto merged = TakeInConflictCopies()) {
        answer.messages.push_back(std::move(*merged));
    }
    std::error_code ec;
    std::optional<TwipsRect> first;
    if (!std::filesystem::exists(placeFile_, ec)) {
        // A place file of this machine's own that is not there yet: the
        // place the bar had in the folder's stamp.ini carries over.
        const std::filesystem::path folderFile = PlacementFilePath(dataFolder_);
        first =
            placeFile_ == folderFile ? q.start : ReadPlacementFrom(folderFile).value_or(q.start);
        if (auto error = WritePlace(placeFile_, dataFolder_, *first)) {
            answer.messages.push_back(StopMessage(FileErrorMessage(*error)));
        }
    }
    // A damaged place file counts as none: the first-run place, and a sound
    // file again on closing.
    const TwipsRect saved = first ? *first : ReadPlacementFrom(placeFile_).value_or(q.start);
    answer.placed = PlaceOnScreens(saved, q.screens);
    ownSize_ = answer.placed;
    answer.run = true;
    return answer;
}

BarEffects BarSession::Started(float height) {
    clockCaption_.RefreshWeekdayMark(clock_);
    rollDown_.Start(height);
    RebuildAlarmSchedule(alarms_, stamps_, clock_);
    return FromCalculator(calculator_.ResetCalculator(std::u16string(kVersionCaption), true));
}

BarEffects BarSession::ClockTick(const std::function<int()>& freeResourcePercent) {
    BarEffects effects;
    effects.caption = clockCaption_.ClockHalf(calculator_.State(), freeResourcePercent, clock_);
    if (effects.caption) {
        const int minute = clock_.Now().minute;
        effects.quietCaption = minute == spokenMinute_;
        spokenMinute_ = minute;
    }
    // While a window is open its alarm is still armed and would ring again.
    if (alarmOpen_) {
        return effects;
    }
    return ShowAlarm(FirstDueAlarm(alarms_, clock_), std::move(effects));
}

BarEffects BarSession::AlarmOk() {
    if (!alarmOpen_) {
        return {};  // answered already
    }
    AlarmOkClicked(alarms_);
    alarmOpen_ = false;
    const AlarmKind next = FinishAlarm(alarms_, stamps_, clock_);
    BarEffects effects = FromCalculator(
        calculator_.ResetCalculator(std::u16string(kAlarmBackToClockCaption), false));
    // A date alarm of the same minute rings once the time alarm's window is gone.
    return ShowAlarm(next, std::move(effects));
}

BarEffects BarSession::ShowAlarm(AlarmKind kind, BarEffects effects) {
    if (kind == AlarmKind::None) {
        return effects;
    }
    BeginAlarm(alarms_, kind);
    alarmOpen_ = true;
    effects.alarmText = AlarmWindowText(alarms_);
    return effects;
}

BarEffects BarSession::KeyPress(int keyascii) {
    return FromCalculator(calculator_.KeyPress(keyascii));
}

BarEffects BarSession::KeyDown(int keycode) {
    return FromCalculator(calculator_.KeyDown(keycode));
}

BarEffects BarSession::CalcTimedOut() {
    return FromCalculator(calculator_.TimerExpired());
}

BarEffects BarSession::FromCalculator(const CalcEffects& calc) {
    BarEffects effects;
    effects.swallow = calc.swallow;
    effects.beep = calc.beep;
    effects.clipboard = calc.clipboard;
    effects.calcTimer = calc.timer;
    effects.caption = calc.caption;
    if (calc.caption) {
        // Screen readers heard this caption, not the clock: the clock's next
        // caption is theirs at once, not at the next minute.
        spokenMinute_ = -1;
    }
    if (calc.divisionByZero) {
        // The caption stays the sum while the box is open; the reset follows.
        effects.message =
            BarMessage{std::u16string(kDivisionByZeroMessage), MessageIcon::Exclamation, {}};
        divisionByZeroShown_ = true;
    }
    return effects;
}

BarEffects BarSession::MessageClosed() {
    if (!std::exchange(divisionByZeroShown_, false)) {
        return {};
    }
    return FromCalculator(calculator_.DivisionByZeroClosed());
}

void BarSession::RowPressed(int row) {
    pressedBody_.reset();
    if (row < 0 || row >= stamps_.StampCount() || editorOpen_) {
        return;
    }
    const StampEntry& stamp = stamps_.Slot(row + 1);
    if (IsQuotePrefixTitle(stamp.Title)) {
        return;  // reads the clipboard, not a file, and only at the release
    }
    pressedBody_ =
        PressedBody{row, stamp.FileNumber, stamp.Title, *ReadStampBody(stamps_, dataFolder_, row)};
}

BarEffects BarSession::StampUsed(int row, const std::function<std::u16string()>& clipboardText) {
    std::optional<PressedBody> pressed = std::exchange(pressedBody_, std::nullopt);
    // Row r of the list shows slot r + 1 of the table.
    if (row < 0 || row >= stamps_.StampCount()) {
        return {};
    }
    const StampEntry& stamp = stamps_.Slot(row + 1);
    BarEffects effects;
    if (IsQuotePrefixTitle(stamp.Title)) {
        effects.clipboard = QuotePrefix(stamp.Title, clipboardText());
        return effects;
    }
    // The body read at the press, if the button came up on the row it went
    // down on and that row still holds the same stamp; else it is read now.
    const bool pressedHere = pressed && pressed->row == row &&
                             pressed->fileNumber == stamp.FileNumber &&
                             pressed->title == stamp.Title;
    StampBody body =
        pressedHere ? std::move(pressed->body) : *ReadStampBody(stamps_, dataFolder_, row);
    if (const auto* refused = std::get_if<EditRefusal>(&body)) {
        effects.message = BarMessage{refused->text, refused->icon, refused->title};
        return effects;
    }
    std::u16string& text = std::get<std::u16string>(body);
    commandRunning_ = FindFirstLineCommand(text);
    effects.clearClipboard = true;
    effects.clipboard = std::move(text);  // a body may be 16,000 characters
    if (commandRunning_) {
        effects.openTarget = commandRunning_->Target;
    }
    return effects;
}

BarEffects BarSession::ShellAnswered(ShellAnswer answer) {
    const std::optional<FirstLineCommand> command = std::exchange(commandRunning_, std::nullopt);
    BarEffects effects;
    // Only a missing target is the user's to hear of; other failures pass.
    if (command && answer == ShellAnswer::FileNotFound) {
        effects.beep = true;
        effects.message =
            BarMessage{command->FailureText, MessageIcon::None, command->FailureTitle};
    }
    return effects;
}

BarEffects BarSession::UsageAsked() {
    BarEffects effects;
    commandRunning_ = FindFirstLineCommand(u"RUN " + PathText(usageText_));
    if (commandRunning_) {
        effects.openTarget = commandRunning_->Target;
    }
    return effects;
}

BarEffects BarSession::AboutAsked() {
    BarEffects effects;
    effects.message = BarMessage{AboutText(dataFolder_), MessageIcon::None, u"バージョン情報"};
    return effects;
}

BarEffects BarSession::AutostartFailed(const std::filesystem::path& entry, bool on) {
    FileError error;
    error.file = entry;
    error.operation = on ? FileError::Operation::Write : FileError::Operation::Delete;
    BarEffects effects;
    effects.message = StopMessage(FileErrorMessage(error));
    return effects;
}

std::u16string AboutText(const std::filesystem::path& dataFolder) {
    return std::u16string(kVersionCaption) + u"\r\rスタンプの置き場所:\r" + PathText(dataFolder) +
           u"\r\rMIT ライセンス\rCopyright (c) 2026 The Mokulo developers";
}

void BarSession::EditorOpened() {
    editorOpen_ = true;
    pressedBody_.reset();
}

BarEffects BarSession::IndexChangedOnDisk() {
    // Something changed in the folder, perhaps a body read at a press.
    pressedBody_.reset();
    if (editorOpen_) {
        return {};
    }
    BarEffects effects;
    FileRead read = ReadStampIndexFile(dataFolder_);
    auto* bytes = std::get_if<std::string>(&read);
    if (!bytes || *bytes == stamps_.IndexOnDisk) {
        indexSeen_.reset();
    } else if (*bytes != indexSeen_) {
        // Seen for the first time: a writer may still be at it. A file cut
        // inside a record waits for the writer's next change, which the
        // folder's watch reports.
        const bool whole = IsWholeStampIndex(*bytes);
        indexSeen_ = std::move(*bytes);
        effects.recheckIndex = whole;
        return effects;
    } else {
        indexSeen_.reset();
        if (!IsWholeStampIndex(*bytes)) {
            return effects;
        }
        const int highest = stamps_.HighestFileNumber;
        std::set<int> retired = std::move(stamps_.RetiredNumbers);
        stamps_ = ParseStampIndex(*bytes);
        // A number given out or taken out of use in this run stays so until
        // the program ends.
        stamps_.HighestFileNumber = std::max(stamps_.HighestFileNumber, highest);
        stamps_.RetiredNumbers = std::move(retired);
        effects.refillList = true;
    }
    if (auto merged = TakeInConflictCopies()) {
        effects.message = std::move(*merged);
        effects.refillList = true;
    }
    if (effects.refillList) {
        RebuildAlarmSchedule(alarms_, stamps_, clock_);
    }
    return effects;
}

std::optional<BarMessage> BarSession::TakeInConflictCopies() {
    const ConflictMerge merge = MergeConflictCopies(dataFolder_, stamps_, freshNumbers_);
    if (merge.merged.empty() && merge.added.empty()) {
        if (merge.error) {
            return StopMessage(FileErrorMessage(*merge.error));
        }
        return std::nullopt;
    }
    if (!merge.added.empty()) {
        const StampIndexBytes bytes = StampIndexFileBytes(dataFolder_, stamps_);
        std::optional<FileError> error;
        if (const auto* formatError = std::get_if<FileError>(&bytes)) {
            error = *formatError;
        } else {
            error = ReplaceFileIfChanged(StampIndexPath(dataFolder_), std::get<std::string>(bytes));
        }
        if (error) {
            // The copies stay for the next look; the stamps as read stay too.
            (void)LoadStampIndex(dataFolder_, stamps_);
            return StopMessage(FileErrorMessage(*error));
        }
        stamps_.IndexOnDisk = std::get<std::string>(bytes);
    }
    for (const std::filesystem::path& copy : merge.merged) {
        (void)discardFile_(copy);
    }
    BarMessage message{ConflictMergeMessage(merge), MessageIcon::Exclamation, {}};
    if (merge.error) {
        message.text += u"\r\r" + FileErrorMessage(*merge.error);
    }
    return message;
}

BarEffects BarSession::EditorClosed() {
    editorOpen_ = false;
    RebuildAlarmSchedule(alarms_, stamps_, clock_);
    BarEffects effects =
        FromCalculator(calculator_.ResetCalculator(std::u16string(kVersionCaption), true));
    effects.refillList = true;
    return effects;
}

BarEffects BarSession::Resized(const TwipsRect& outer, bool forced) {
    sizeForced_ = forced;
    if (!forced) {
        ownSize_ = outer;
    }
    BarEffects effects;
    effects.listSize = ListSizeFor(outer.Height, outer.Width);
    return effects;
}

BarEffects BarSession::DoubleClicked(const TwipsRect& outer, const Screens& screens) {
    BarEffects effects;
    effects.place = outer;
    effects.place->Height =
        rollDown_.Toggle(outer.Height, outer.Top, RollDownBottom(outer, screens));
    return effects;
}

BarEffects BarSession::Closing(const TwipsRect& outer) {
    TwipsRect kept = outer;
    if (sizeForced_ && ownSize_) {
        kept.Height = ownSize_->Height;
        kept.Width = ownSize_->Width;
    }
    BarEffects effects;
    if (auto error = WritePlace(placeFile_, dataFolder_, kept)) {
        effects.message = StopMessage(FileErrorMessage(*error));
    }
    return effects;
}

}  // namespace mokulo
