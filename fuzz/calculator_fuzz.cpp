// The caption calculator fed any stream of keys, Esc and Backspace included,
// with timer runs and resets between them: it is always in one of its five
// states, the caption and the typed number never fall out of step, and a key
// it refuses or copies changes nothing.
#include <cmath>

#include "core/calculator.h"
#include "core/number_text.h"
#include "fuzz_support.h"

using namespace mokulo;

namespace {

struct Snapshot {
    CalcState state;
    std::u16string input;
    CalcOperator op;
    std::u16string caption;
    double operand1, operand2;

    explicit Snapshot(const Calculator& c)
        : state(c.State()),
          input(c.CalcInput()),
          op(c.Operator()),
          caption(c.Caption()),
          operand1(c.CalcOperand1()),
          operand2(c.CalcOperand2()) {}

    bool operator==(const Snapshot&) const = default;
};

bool IsOperatorCharacter(char16_t c) {
    return c == u'+' || c == u'-' || c == u'*' || c == u'/';
}

CalcOperator OperatorShownAs(char16_t c) {
    switch (c) {
        case u'+':
            return CalcOperator::Add;
        case u'-':
            return CalcOperator::Subtract;
        case u'*':
            return CalcOperator::Multiply;
        default:
            return CalcOperator::Divide;
    }
}

void CheckState(const Calculator& c) {
    const CalcState state = c.State();
    FUZZ_REQUIRE(state == CalcState::Idle || state == CalcState::Operand1 ||
                 state == CalcState::Operator || state == CalcState::Operand2 ||
                 state == CalcState::Done);
    FUZZ_REQUIRE(std::isfinite(c.CalcOperand1()) && std::isfinite(c.CalcOperand2()));
    if (state == CalcState::Idle) {
        FUZZ_REQUIRE(c.CalcInput().empty() && c.Operator() == CalcOperator::None);
        FUZZ_REQUIRE(c.CalcOperand1() == 0 && c.CalcOperand2() == 0);
    } else if (state == CalcState::Operand1 || state == CalcState::Done) {
        // The number being typed, or the result, is what the caption shows.
        FUZZ_REQUIRE(c.CalcInput() == c.Caption());
    } else if (state == CalcState::Operator) {
        // The caption ends with the operator that will be applied.
        FUZZ_REQUIRE(!c.Caption().empty() && IsOperatorCharacter(c.Caption().back()));
        FUZZ_REQUIRE(c.Operator() == OperatorShownAs(c.Caption().back()));
    } else {
        // The second number is the caption's end, right after the operator.
        const std::u16string& caption = c.Caption();
        const std::u16string& input = c.CalcInput();
        FUZZ_REQUIRE(!input.empty() && caption.size() > input.size() && caption.ends_with(input));
        const char16_t op = caption[caption.size() - input.size() - 1];
        FUZZ_REQUIRE(IsOperatorCharacter(op) && c.Operator() == OperatorShownAs(op));
    }
}

CalcEffects CheckKey(Calculator& c, int keyascii) {
    const Snapshot before(c);
    const CalcEffects effects = c.KeyPress(keyascii);
    const Snapshot after(c);
    if (effects.caption) {
        FUZZ_REQUIRE(*effects.caption == c.Caption());
    }
    if (effects.beep && !effects.caption) {
        // A refused key: swallowed, and nothing else happens.
        FUZZ_REQUIRE(effects.swallow && !effects.clipboard && effects.timer == TimerAction::None);
        FUZZ_REQUIRE(after == before);
    }
    if (effects.clipboard) {
        // "c" copies the caption and does nothing else, not even to the timer.
        FUZZ_REQUIRE(effects.swallow && !effects.beep && !effects.caption);
        FUZZ_REQUIRE(effects.timer == TimerAction::None && *effects.clipboard == c.Caption());
        FUZZ_REQUIRE(after == before);
    }
    if (effects.swallow && !effects.beep && !effects.clipboard) {
        // The one key swallowed for its work: "=" or Enter ending a sum.
        FUZZ_REQUIRE(keyascii == '=' || keyascii == '\r');
        FUZZ_REQUIRE(before.state == CalcState::Operand2);
        FUZZ_REQUIRE(after.state == CalcState::Done || after.state == CalcState::Idle ||
                     effects.divisionByZero);
    }
    if (effects.divisionByZero) {
        // The message comes first: until it is closed nothing shown changes.
        FUZZ_REQUIRE(!effects.caption && after.caption == before.caption);
    } else if (!effects.swallow) {
        // A key that goes on to the list was one the calculator acted on.
        FUZZ_REQUIRE(effects.caption.has_value());
    }
    return effects;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Calculator calculator;
    calculator.ResetCalculator(std::u16string(kVersionCaption), true);
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t b = data[i];
        if (b == 27) {
            // Esc: the key-down ends any calculation, then its character comes.
            const CalcEffects effects = calculator.KeyDown(27);
            FUZZ_REQUIRE(calculator.State() == CalcState::Idle);
            FUZZ_REQUIRE(effects.caption == kBackToClockCaption &&
                         effects.timer == TimerAction::Stop);
            CheckKey(calculator, 27);
        } else if (b == 0xF0) {
            calculator.TimerExpired();
            FUZZ_REQUIRE(calculator.State() == CalcState::Idle);
        } else if (b == 0xF1) {
            calculator.ResetCalculator(std::u16string(kAlarmBackToClockCaption), false);
            FUZZ_REQUIRE(calculator.Caption() == kAlarmBackToClockCaption);
        } else if (b == 0xF2 && i + 1 < size && data[i + 1] != 27) {
            // Any other key going down changes nothing.
            const Snapshot before(calculator);
            const CalcEffects effects = calculator.KeyDown(data[++i]);
            FUZZ_REQUIRE(Snapshot(calculator) == before && !effects.caption &&
                         effects.timer == TimerAction::None);
        } else {
            // Codes above 127 stand for the signed 16-bit codes a keyboard
            // outside ASCII gives.
            const CalcEffects effects =
                CheckKey(calculator, b < 0x80 ? b : static_cast<std::int8_t>(b));
            if (effects.divisionByZero) {
                // The window closes the message, which ends the calculation.
                calculator.DivisionByZeroClosed();
                FUZZ_REQUIRE(calculator.State() == CalcState::Idle &&
                             calculator.Caption() == kBackToClockCaption);
            }
        }
        CheckState(calculator);
    }
    return 0;
}
