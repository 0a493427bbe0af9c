#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "mokulo_version.h"

// The four-function calculator that is typed into the bar's caption. It is a
// pure state machine: each event returns what the window has to do (swallow
// the character, beep, show a caption, fill the clipboard, drive the
// calculator's 60-second timer), and the window carries that out.
namespace mokulo {

// The calculator's states; never shown to the user.
enum class CalcState { Idle, Operand1, Operator, Operand2, Done };

// The pending operation; None until an operator is typed.
enum class CalcOperator { None, Add, Subtract, Multiply, Divide };

// Shown when a calculation ends by Esc, by the timer, by erasing the first
// number, by a division by zero or by an overflowing result.
inline constexpr std::u16string_view kBackToClockCaption = u"●時計に戻ります●";
// Shown at start-up and when the editor closes.
inline constexpr std::u16string_view kVersionCaption = u"Mokulo Ver." MOKULO_VERSION;
// Shown when an alarm has been acknowledged; the alarm code resets the
// calculator with it and leaves the timer running.
inline constexpr std::u16string_view kAlarmBackToClockCaption = u"● 時計に戻ります ●";
// Message box text for a division by zero (exclamation icon, title "Mokulo").
inline constexpr std::u16string_view kDivisionByZeroMessage = u"０では割り算できないんですよ。";

// What the calculator's 60-second timer has to do.
enum class TimerAction {
    None,
    Start,    // enable if not running; a running period goes on
    Restart,  // begin a new full period
    Stop,
};

struct CalcEffects {
    bool swallow = false;  // the focused control never sees the character
    bool beep = false;
    std::optional<std::u16string> caption;    // the bar's caption, when this event set it
    std::optional<std::u16string> clipboard;  // text for the clipboard
    TimerAction timer = TimerAction::None;
    // A division by zero: the window shows kDivisionByZeroMessage, leaving the
    // caption as it is while the box is open, and calls DivisionByZeroClosed
    // once the box is closed.
    bool divisionByZero = false;
};

// Whether a typed character is one the calculator takes: the printable ones
// and the three control keys it knows, Backspace (8), Enter (13) and Esc (27).
// Other control codes (Delete arrives as 127 on X11, Ctrl+letters as 1 to 26,
// Tab as 9) belong to the focused control alone.
bool ReachesCalculator(char16_t code);

class Calculator {
  public:
    // A typed character, by its code; the window's key preview hands every
    // character here before the focused control.
    CalcEffects KeyPress(int keyascii);
    // A key going down; only Esc (27) acts, in every state.
    CalcEffects KeyDown(int keycode);
    // The 60-second timer ran out.
    CalcEffects TimerExpired();
    // Back to idle with the given caption; the timer stops only when asked.
    CalcEffects ResetCalculator(std::u16string caption, bool stopTimer);
    // The division-by-zero box was closed: back to idle, the timer left
    // running, so it ends whatever is typed next within its period.
    CalcEffects DivisionByZeroClosed();

    CalcState State() const { return state_; }
    const std::u16string& CalcInput() const { return input_; }
    double CalcOperand1() const { return operand1_; }
    double CalcOperand2() const { return operand2_; }
    CalcOperator Operator() const { return operator_; }
    // The calculator's caption. It is the bar's caption while the state is
    // not idle; when idle the clock owns the bar's caption.
    const std::u16string& Caption() const { return caption_; }

  private:
    // One handler per state, for the keys typed in it.
    CalcEffects OnIdle(int keyascii);
    CalcEffects OnOperand1(int keyascii);
    CalcEffects OnOperator(int keyascii);
    CalcEffects OnOperand2(int keyascii);
    CalcEffects OnDone(int keyascii);
    // Applies the operator and shows the result. When the calculation cannot
    // go on it returns what the window does instead: for a division by zero
    // the message (the reset follows when it is closed), for a result beyond
    // the range of a double a beep and the reset.
    std::optional<CalcEffects> Calculate();

    // Appends the operator's character to the caption and waits for the
    // second number; the first operand is already set.
    CalcEffects TakeOperator(int keyascii);
    CalcEffects ShowCaption(TimerAction timer) const;
    CalcEffects Copy() const;

    CalcState state_ = CalcState::Idle;
    std::u16string input_;
    double operand1_ = 0;
    double operand2_ = 0;
    CalcOperator operator_ = CalcOperator::None;
    std::u16string caption_;
};

}  // namespace mokulo
