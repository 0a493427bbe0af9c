#include "core/calculator.h"

#include <cmath>
#include <utility>

#include "core/number_text.h"

namespace mokulo {

namespace {

enum class KeyClass { Digit, Operator, Equals, Backspace, Copy, Other };

constexpr int kEscape = 27;

KeyClass ClassOf(int keyascii) {
    if ((keyascii >= '0' && keyascii <= '9') || keyascii == '.') {
        return KeyClass::Digit;
    }
    switch (keyascii) {
        case '+':
        case '-':
        case '*':
        case '/':
        case ';':
        case ':':
            return KeyClass::Operator;
        case '=':
        case '\r':
            return KeyClass::Equals;
        case '\b':
            return KeyClass::Backspace;
        case 'c':
        case 'C':
            return KeyClass::Copy;
        default:
            return KeyClass::Other;
    }
}

// On a Japanese keyboard "+" and "*" are the shifted ";" and ":", so the
// unshifted keys work as well and show as the operator they stand for.
struct OperatorKey {
    char16_t shown;
    CalcOperator value;
};

OperatorKey OperatorOf(int keyascii) {
    switch (keyascii) {
        case '+':
        case ';':
            return {u'+', CalcOperator::Add};
        case '-':
            return {u'-', CalcOperator::Subtract};
        case '*':
        case ':':
            return {u'*', CalcOperator::Multiply};
        case '/':
        default:
            return {u'/', CalcOperator::Divide};
    }
}

// Quietly does nothing on an empty text, so that Backspace can never fail.
void DropLast(std::u16string& text) {
    if (!text.empty()) {
        text.pop_back();
    }
}

CalcEffects Beep() {
    CalcEffects effects;
    effects.swallow = true;
    effects.beep = true;
    return effects;
}

}  // namespace

bool ReachesCalculator(char16_t code) {
    const bool control = code < 0x20 || (code >= 0x7F && code < 0xA0);
    return !control || code == 8 || code == 13 || code == 27;
}

CalcEffects Calculator::KeyPress(int keyascii) {
    // The state is read once: a row that changes it does not fall into another.
    switch (state_) {
        case CalcState::Idle:
            return OnIdle(keyascii);
        case CalcState::Operand1:
            return OnOperand1(keyascii);
        case CalcState::Operator:
            return OnOperator(keyascii);
        case CalcState::Operand2:
            return OnOperand2(keyascii);
        case CalcState::Done:
            return OnDone(keyascii);
    }
    return {};
}

CalcEffects Calculator::KeyDown(int keycode) {
    if (keycode == kEscape) {
        return ResetCalculator(std::u16string(kBackToClockCaption), true);
    }
    return {};
}

CalcEffects Calculator::TimerExpired() {
    return ResetCalculator(std::u16string(kBackToClockCaption), true);
}

CalcEffects Calculator::ResetCalculator(std::u16string caption, bool stopTimer) {
    caption_ = std::move(caption);
    input_.clear();
    state_ = CalcState::Idle;
    operand1_ = 0;
    operand2_ = 0;
    operator_ = CalcOperator::None;
    return ShowCaption(stopTimer ? TimerAction::Stop : TimerAction::None);
}

CalcEffects Calculator::OnIdle(int keyascii) {
    if (ClassOf(keyascii) != KeyClass::Digit) {
        return Beep();
    }
    // The first digit replaces the clock. Start rather than restart: a period
    // still running from an earlier calculation goes on.
    input_ = std::u16string(1, static_cast<char16_t>(keyascii));
    caption_ = input_;
    state_ = CalcState::Operand1;
    return ShowCaption(TimerAction::Start);
}

CalcEffects Calculator::OnOperand1(int keyascii) {
    switch (ClassOf(keyascii)) {
        case KeyClass::Digit:
            input_ += static_cast<char16_t>(keyascii);
            caption_ += static_cast<char16_t>(keyascii);
            return ShowCaption(TimerAction::Restart);
        case KeyClass::Operator: {
            operand1_ = ReadNumber(input_);
            return TakeOperator(keyascii);
        }
        case KeyClass::Backspace:
            if (input_.size() <= 1) {
                return ResetCalculator(std::u16string(kBackToClockCaption), true);
            }
            // Erasing is not counted as activity: the period keeps running.
            DropLast(input_);
            DropLast(caption_);
            return ShowCaption(TimerAction::None);
        case KeyClass::Copy:
            return Copy();
        default:
            return Beep();
    }
}

CalcEffects Calculator::OnOperator(int keyascii) {
    switch (ClassOf(keyascii)) {
        case KeyClass::Digit:
            input_ = std::u16string(1, static_cast<char16_t>(keyascii));
            caption_ += static_cast<char16_t>(keyascii);
            state_ = CalcState::Operand2;
            return ShowCaption(TimerAction::Restart);
        case KeyClass::Operator: {
            // A second operator replaces the first.
            const OperatorKey key = OperatorOf(keyascii);
            DropLast(caption_);
            caption_ += key.shown;
            operator_ = key.value;
            return ShowCaption(TimerAction::Restart);
        }
        case KeyClass::Backspace:
            // Back to the first number exactly as it stands in the caption, so
            // that digits typed next extend what the user sees. (Its rewritten
            // form would turn "1." extended by "5" into 15 while showing 1.5.)
            DropLast(caption_);
            input_ = caption_;
            operator_ = CalcOperator::None;
            state_ = CalcState::Operand1;
            return ShowCaption(TimerAction::Restart);
        case KeyClass::Copy:
            return Copy();
        default:
            return Beep();
    }
}

CalcEffects Calculator::OnOperand2(int keyascii) {
    switch (ClassOf(keyascii)) {
        case KeyClass::Digit:
            input_ += static_cast<char16_t>(keyascii);
            caption_ += static_cast<char16_t>(keyascii);
            return ShowCaption(TimerAction::Restart);
        case KeyClass::Operator: {
            // No precedence: the pending operation is done first and the next
            // one starts from its result as shown (15 significant digits).
            operand2_ = ReadNumber(input_);
            if (auto ended = Calculate()) {
                return *std::move(ended);
            }
            operand1_ = ReadNumber(caption_);
            return TakeOperator(keyascii);
        }
        case KeyClass::Equals: {
            operand2_ = ReadNumber(input_);
            if (auto ended = Calculate()) {
                ended->swallow = true;
                return *std::move(ended);
            }
            input_ = caption_;
            state_ = CalcState::Done;
            CalcEffects effects = ShowCaption(TimerAction::Restart);
            effects.swallow = true;
            return effects;
        }
        case KeyClass::Backspace:
            if (input_.size() <= 1) {
                input_ = WriteNumber(operand1_);
                DropLast(caption_);
                state_ = CalcState::Operator;
                return ShowCaption(TimerAction::Restart);
            }
            DropLast(input_);
            DropLast(caption_);
            return ShowCaption(TimerAction::Restart);
        case KeyClass::Copy:
            return Copy();
        default:
            return Beep();
    }
}

CalcEffects Calculator::OnDone(int keyascii) {
    switch (ClassOf(keyascii)) {
        case KeyClass::Digit:
            input_ = std::u16string(1, static_cast<char16_t>(keyascii));
            caption_ = input_;
            state_ = CalcState::Operand1;
            return ShowCaption(TimerAction::Restart);
        case KeyClass::Operator: {
            operand1_ = ReadNumber(input_);
            return TakeOperator(keyascii);
        }
        case KeyClass::Copy:
            return Copy();
        default:
            return Beep();
    }
}

std::optional<CalcEffects> Calculator::Calculate() {
    double result = 0;
    switch (operator_) {
        case CalcOperator::Add:
            result = operand1_ + operand2_;
            break;
        case CalcOperator::Subtract:
            result = operand1_ - operand2_;
            break;
        case CalcOperator::Multiply:
            result = operand1_ * operand2_;
            break;
        case CalcOperator::Divide:
            if (operand2_ == 0) {
                // The caption stays the calculator's while the message is
                // open, so the ticking clock leaves it alone; the reset comes
                // after.
                CalcEffects effects;
                effects.divisionByZero = true;
                return effects;
            }
            result = operand1_ / operand2_;
            break;
        case CalcOperator::None:
            return std::nullopt;
    }
    if (!std::isfinite(result)) {
        // Beyond the range of a double there is nothing sensible to show or to
        // go on from; end like a division by zero, with a beep for a message.
        CalcEffects effects = ResetCalculator(std::u16string(kBackToClockCaption), false);
        effects.beep = true;
        return effects;
    }
    caption_ = WriteNumber(result);
    return std::nullopt;
}

CalcEffects Calculator::DivisionByZeroClosed() {
    // The timer is left running: it ends whatever is typed next within its
    // period, unless a later key restarts it.
    return ResetCalculator(std::u16string(kBackToClockCaption), false);
}

CalcEffects Calculator::TakeOperator(int keyascii) {
    const OperatorKey key = OperatorOf(keyascii);
    caption_ += key.shown;
    state_ = CalcState::Operator;
    operator_ = key.value;
    return ShowCaption(TimerAction::Restart);
}

CalcEffects Calculator::ShowCaption(TimerAction timer) const {
    CalcEffects effects;
    effects.caption = caption_;
    effects.timer = timer;
    return effects;
}

// Copying is no activity either: the timer is left alone.
CalcEffects Calculator::Copy() const {
    CalcEffects effects;
    effects.swallow = true;
    effects.clipboard = caption_;
    return effects;
}

}  // namespace mokulo
