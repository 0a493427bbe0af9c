#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/alarm_schedule.h"
#include "core/bar_layout.h"
#include "core/calculator.h"
#include "core/clock_caption.h"
#include "core/first_line_command.h"
#include "core/local_time.h"
#include "core/message_icon.h"
#include "core/placement.h"
#include "core/shell_answer.h"
#include "core/stamp_editing.h"
#include "core/stamp_table.h"

// The bar's state and what each of its events does: the stamps, the alarms,
// the calculator, the clock caption and the roll-down, owned here. The bar's
// window turns events into these calls and carries out the effects each one
// returns; nothing of the bar's rules is left to it.
namespace mokulo {

struct BarMessage {
    std::u16string text;
    MessageIcon icon = MessageIcon::None;
    std::u16string title;  // empty: the application title
    bool operator==(const BarMessage&) const = default;
};

// What the window does after an event, in this order: beep, clear and fill
// the clipboard, start or stop the calculator's minute timer, set the
// caption; hand `openTarget` to the shell and report its answer
// (ShellAnswered); show `message` modally and report its closing
// (MessageClosed); refill the list; show the alarm window with `alarmText`
// and report its OK (AlarmOk); move or size the bar to `place`; size the
// list to `listSize`. Each report returns effects of its own, carried out
// the same way.
struct BarEffects {
    bool swallow = false;  // a typed character the focused control never sees
    bool beep = false;
    bool clearClipboard = false;
    std::optional<std::u16string> clipboard;
    TimerAction calcTimer = TimerAction::None;
    std::optional<std::u16string> caption;
    // A clock tick within the same minute: the caption changes, but screen
    // readers are not told of it, so that they do not speak every second.
    bool quietCaption = false;
    std::optional<std::u16string> openTarget;
    std::optional<BarMessage> message;
    bool refillList = false;
    std::optional<std::u16string> alarmText;
    std::optional<TwipsRect> place;  // the bar's outer measures, in twips
    std::optional<ListSize> listSize;
    // stamp.dat has new bytes that are not yet known to stay: ask
    // IndexChangedOnDisk again after kIndexRecheckMs.
    bool recheckIndex = false;
};

// Long enough for a program that writes stamp.dat in several parts to have
// written the next one.
inline constexpr int kIndexRecheckMs = 700;

// What start-up asks the system, in the order it asks.
struct StartQuestions {
    TwipsRect start;                  // the first-run place, where the bar stands now
    Screens screens;                  // the primary first
    std::filesystem::path usageText;  // what the first default stamp runs
    // True when another copy already runs for this folder.
    std::function<bool()> anotherInstanceRunning;
    // Makes the folder; empty when it is there, else why not.
    std::function<std::u16string()> makeDataFolder;
    // Where conflict copies go once taken in (the desktop's trash), and where
    // the numbers of the bodies taken in come from.
    RemoveFunction discardFile = RemoveFile;
    NumberSource freshNumbers;
};

// How start-up went: the boxes to show, in order; whether the program runs
// on; where the bar then stands.
struct StartAnswer {
    std::vector<BarMessage> messages;
    bool run = false;
    // When the program does not run: 0 for a second copy, which ends as
    // meant; anything else is a start that failed.
    int exitStatus = 0;
    TwipsRect placed;
};

class BarSession {
  public:
    // `dataFolder` holds the body files; the clock is read at every event that
    // needs the time. `placeFile` keeps the bar's place between runs: stamp.ini
    // in `dataFolder` when it is empty or names that very file. Any other file
    // is this machine's own, for a folder that other machines may share: the
    // folder's stamp.ini is then only read, on a first start that finds no
    // such file (so that the place the bar had carries over), and never
    // written.
    BarSession(std::filesystem::path dataFolder, const Clock& clock,
               std::filesystem::path placeFile = {});

    // The stamps, loaded by start-up and changed by the editor in place.
    StampTable& Stamps() { return stamps_; }
    const AlarmSchedule& Alarms() const { return alarms_; }
    const Calculator& Calc() const { return calculator_; }
    const RollDown& Roll() const { return rollDown_; }
    bool AlarmWindowOpen() const { return alarmOpen_; }

    // Start-up up to placing the bar: refuses a second copy, makes the
    // folder, writes the default stamps on a first run, loads the stamps and
    // reads (or on a first run writes) the bar's place. Nothing is read or
    // written before the single-instance answer.
    StartAnswer Load(const StartQuestions& questions);

    // The end of start-up, the stamps loaded and the bar placed at `height`:
    // the roll-down starts off, the alarms are armed, the calculator idle
    // with the version caption.
    BarEffects Started(float height);

    // Every second: the clock in the caption, then the alarms.
    BarEffects ClockTick(const std::function<int()>& freeResourcePercent);
    // The alarm window's OK (or its Esc or close box).
    BarEffects AlarmOk();

    // The bar's key preview, and a calculation left alone a minute.
    BarEffects KeyPress(int keyascii);
    BarEffects KeyDown(int keycode);
    BarEffects CalcTimedOut();

    // The mouse button went down on a row (counting from 0), or came up
    // having chosen none (-1). A click begins with the press: the row's body
    // is read then, while the button is down, so that the release only hands
    // the text over.
    void RowPressed(int row);
    // A row of the bar's list chosen (counting from 0). `clipboardText` gives
    // the clipboard's text, asked only by a quote-prefix stamp.
    BarEffects StampUsed(int row, const std::function<std::u16string()>& clipboardText);
    BarEffects ShellAnswered(ShellAnswer answer);
    BarEffects MessageClosed();

    // The bar's menu: 「使い方」 opens the usage text as the first default
    // stamp does; 「バージョン情報」 shows the version, the data folder and
    // the licence.
    BarEffects UsageAsked();
    BarEffects AboutAsked();
    // The login entry `entry` could not be made (`on`) or removed.
    BarEffects AutostartFailed(const std::filesystem::path& entry, bool on);

    // The editor opens; while it is open, stamp.dat is the editor's and
    // changes to it from outside wait for its closing.
    void EditorOpened();
    // The editor has written the index and closed.
    BarEffects EditorClosed();
    // The data folder or stamp.dat may have been changed by another program
    // (a text editor, a sync tool): unless the editor is open, a stamp.dat
    // that now holds other bytes than this program last read or wrote is
    // loaded, and the list and the alarms follow. New bytes are taken only
    // once the file has stopped changing: two reads, a recheck apart, agree,
    // and the file ends with a whole record. A file that cannot be read
    // leaves the stamps as they are, without a word: this is asked on every
    // change in the folder. Conflict copies that a sync tool left (see
    // MergeConflictCopies) are taken into the stamps and stamp.dat, then
    // discarded, and one box says what joined; start-up does the same.
    BarEffects IndexChangedOnDisk();

    // The bar now has these outer measures: the list follows. `forced`: the
    // window manager gave it this size of its own accord (a tiling window
    // manager's layout, say), neither the bar nor a drag of the user's.
    BarEffects Resized(const TwipsRect& outer, bool forced = false);
    // A double-click on the bar's surface or list, which stands at `outer`:
    // rolls the bar down to the bottom of the screen it is on, or back up.
    BarEffects DoubleClicked(const TwipsRect& outer, const Screens& screens);
    // The bar is closing where it stands: its place is kept for the next
    // start. A size the window manager forced on it is not: the bar's own
    // last size is kept with the place instead, so that a start under
    // another desktop does not open a bar the size of a tile.
    BarEffects Closing(const TwipsRect& outer);

  private:
    BarEffects FromCalculator(const CalcEffects& calc);
    // Takes in what conflict copies of a sync tool hold; the box to show.
    std::optional<BarMessage> TakeInConflictCopies();
    BarEffects ShowAlarm(AlarmKind kind, BarEffects effects);

    std::filesystem::path dataFolder_;
    const Clock& clock_;
    std::filesystem::path placeFile_;
    StampTable stamps_;
    AlarmSchedule alarms_;
    Calculator calculator_;
    ClockCaption clockCaption_;
    RollDown rollDown_;
    // The size the bar last had from itself or a drag of the user's, and
    // whether the window manager has since forced another on it.
    std::optional<TwipsRect> ownSize_;
    bool sizeForced_ = false;
    // One alarm window at a time: the alarm it shows stays armed until OK.
    bool alarmOpen_ = false;
    // The body read when the button went down on a row, for that row's stamp
    // as it then stood. Any change seen in the folder drops it.
    struct PressedBody {
        int row = -1;
        int fileNumber = 0;
        std::u16string title;
        StampBody body;
    };
    std::optional<PressedBody> pressedBody_;
    // What a reported shell answer or closed message box still has to do.
    std::optional<FirstLineCommand> commandRunning_;
    bool divisionByZeroShown_ = false;
    bool editorOpen_ = false;
    // stamp.dat's new bytes as last read, until a second read agrees.
    std::optional<std::string> indexSeen_;
    std::filesystem::path usageText_;
    RemoveFunction discardFile_ = RemoveFile;
    NumberSource freshNumbers_;
    // Of the clock caption screen readers last heard; -1 when what they heard
    // last was another caption.
    int spokenMinute_ = -1;
};

// The text of the 「バージョン情報」 box.
std::u16string AboutText(const std::filesystem::path& dataFolder);

}  // namespace mokulo
