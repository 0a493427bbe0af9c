/*
 * Tests for the bar's calculator: typed key sequences are driven through Feed, which sends each
 * character to KeyPress and two sentinel characters to KeyDown(27) and TimerExpired, and checks on
 * every event that a caption is reported exactly when the caption changed. After builds a freshly
 * reset calculator and replays a prefix, so most tests state a situation as the keys that reach
 * it. The tables then check the caption after each key, the state, swallow, beep, clipboard and
 * timer effects of every key in every state, and the rules for Esc, the timer, division by zero,
 * overflow and backspace. A last test covers ReachesCalculator, which decides which characters are
 * passed to the calculator at all.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/calculator.h"
#include "core/utf.h"
#include "mokulo_version.h"

namespace mokulo {

// Names for GoogleTest's failure messages, which would otherwise show bytes.
void PrintTo(CalcState state, std::ostream* out) {
    // The name is picked by the enumerator's integer value, so this list relies on CalcState's
    // enumerators running from zero in this order.
    constexpr const char* kNames[] = {"Idle", "Operand1", "Operator", "Operand2", "Done"};
    *out << kNames[static_cast<int>(state)];
}
void PrintTo(CalcOperator op, std::ostream* out) {
    // Indexed the same way, so the order has to match CalcOperator's enumerators.
    constexpr const char* kNames[] = {"None", "Add", "Subtract", "Multiply", "Divide"};
    *out << kNames[static_cast<int>(op)];
}

namespace {

// Key sequences are written as text: every character is typed as its code,
// except these two, which stand for the other events.
constexpr char16_t kEscDown = u'⎋';  // Esc key-down
constexpr char16_t kTimeUp = u'⌛';   // the 60-second timer runs out

// Converts to UTF-8 so that EXPECT_EQ failures print readable text, including the Japanese
// captions, instead of UTF-16 code units.
std::string Show(std::u16string_view text) {
    return ToUtf8(text);
}

// Everything the calculator holds, to show that a key changed nothing.
struct Snapshot {
    CalcState state;
    std::u16string input;
    CalcOperator op;
    std::u16string caption;
    double operand1, operand2;
    // The defaulted comparison checks every field, the doubles exactly, so any change to state,
    // input, operator, caption or operands breaks equality.
    bool operator==(const Snapshot&) const = default;
};

// Aggregate initialisation, so the getters must stay in the same order as Snapshot's fields.
Snapshot Take(const Calculator& calc) {
    return {calc.State(),   calc.CalcInput(),    calc.Operator(),
            calc.Caption(), calc.CalcOperand1(), calc.CalcOperand2()};
}

// Feeds one event and checks what must hold for every event: a caption is
// reported exactly when the calculator's caption was written, and it is that
// caption.
CalcEffects Feed(Calculator& calc, char16_t event) {
    // Kept so that a caption changed without being reported can be caught below.
    const std::u16string before = calc.Caption();
    // Only the sentinel goes through KeyDown; a literal U+001B in a sequence reaches KeyPress,
    // which is how "12+⎋\x1b" tests the Esc character arriving while idle.
    CalcEffects fx = event == kEscDown  ? calc.KeyDown(27)
                     : event == kTimeUp ? calc.TimerExpired()
                                        : calc.KeyPress(event);
    if (fx.caption) {
        EXPECT_EQ(Show(*fx.caption), Show(calc.Caption()));
    } else {
        EXPECT_EQ(Show(calc.Caption()), Show(before)) << "caption changed unreported";
    }
    // The check above runs before the box is closed, so a sequence such as "8/0=" expects kBack
    // after '=' only because closing the box resets the calculator here; the returned effects of
    // the close are dropped.
    if (fx.divisionByZero) {
        // The window closes the box at once here.
        calc.DivisionByZeroClosed();
    }
    return fx;
}

// A calculator just started, in the state the keys lead to.
Calculator After(std::u16string_view keys) {
    // The reset asks for the timer to stop and shows the version caption, which is why refused
    // keys in an idle calculator leave kVersionCaption on show.
    Calculator calc;
    calc.ResetCalculator(std::u16string(kVersionCaption), true);
    for (char16_t key : keys) {
        Feed(calc, key);
    }
    return calc;
}

std::u16string Repeat(char16_t c, std::size_t n) {
    return std::u16string(n, c);
}

constexpr std::u16string_view kBack = kBackToClockCaption;

// Holds one caption for each key, checked after that key; CaptionAfterEachKey asserts the two
// lengths match.
struct SequenceCase {
    std::u16string_view keys;
    std::vector<std::u16string_view> captions;  // after each key
    CalcState endState;
};

TEST(Calculator, CaptionAfterEachKey) {
    // Worked cases: "1.2.3+1=" shows the input as typed but counts the first number as 1.2, giving
    // 2.2; "1-3--2=" shows "-2-" twice because a second '-' only replaces the operator; "10/3="
    // rounds to fifteen digits, so times 3 gives 9.99999999999999.
    const SequenceCase cases[] = {
        {u"5+3=", {u"5", u"5+", u"5+3", u"8"}, CalcState::Done},
        // ";" and ":" work and show as "+" and "*"
        {u"6:7;", {u"6", u"6*", u"6*7", u"42+"}, CalcState::Operator},
        // left to right, no precedence
        {u"12+3*4=", {u"1", u"12", u"12+", u"12+3", u"15*", u"15*4", u"60"}, CalcState::Done},
        // a result goes on as shown, rounded to 15 digits
        {u"10/3=*3=",
         {u"1", u"10", u"10/", u"10/3", u"3.33333333333333", u"3.33333333333333*",
          u"3.33333333333333*3", u"9.99999999999999"},
         CalcState::Done},
        {u"10/3*3=",
         {u"1", u"10", u"10/", u"10/3", u"3.33333333333333*", u"3.33333333333333*3",
          u"9.99999999999999"},
         CalcState::Done},
        {u"1.2.3+1=",
         {u"1", u"1.", u"1.2", u"1.2.", u"1.2.3", u"1.2.3+", u"1.2.3+1", u"2.2"},
         CalcState::Done},
        {u"0075+1=", {u"0", u"00", u"007", u"0075", u"0075+", u"0075+1", u"76"}, CalcState::Done},
        {u".=", {u".", u"."}, CalcState::Operand1},
        {u"5+.5=", {u"5", u"5+", u"5+.", u"5+.5", u"5.5"}, CalcState::Done},
        // a second operator replaces the first
        {u"5+*2=", {u"5", u"5+", u"5*", u"5*2", u"10"}, CalcState::Done},
        {u"5+\b3+1=", {u"5", u"5+", u"5", u"53", u"53+", u"53+1", u"54"}, CalcState::Done},
        {u"1+2+\b5+1=",
         {u"1", u"1+", u"1+2", u"3+", u"3", u"35", u"35+", u"35+1", u"36"},
         CalcState::Done},
        // erase back through the second number, the operator and the first
        {u"9*41\b\b\b\b",
         {u"9", u"9*", u"9*4", u"9*41", u"9*4", u"9*", u"9", kBack},
         CalcState::Idle},
        {u"7-12\b\b4=",
         {u"7", u"7-", u"7-1", u"7-12", u"7-1", u"7-", u"7-4", u"3"},
         CalcState::Done},
        {u"34\b5", {u"3", u"34", u"3", u"35"}, CalcState::Operand1},
        // after a result a digit starts anew, an operator goes on from it
        {u"2*3=4+1\r", {u"2", u"2*", u"2*3", u"6", u"4", u"4+", u"4+1", u"5"}, CalcState::Done},
        {u"2*3=-10=*2=",
         {u"2", u"2*", u"2*3", u"6", u"6-", u"6-1", u"6-10", u"-4", u"-4*", u"-4*2", u"-8"},
         CalcState::Done},
        {u"1-3--2=", {u"1", u"1-", u"1-3", u"-2-", u"-2-", u"-2-2", u"-4"}, CalcState::Done},
        // refused keys leave everything as it was
        {u"=+\bc 5=x+=x3=\b=",
         {kVersionCaption, kVersionCaption, kVersionCaption, kVersionCaption, kVersionCaption, u"5",
          u"5", u"5", u"5+", u"5+", u"5+", u"5+3", u"8", u"8", u"8"},
         CalcState::Done},
        // Esc, then the Esc character, which arrives while idle
        {u"12+⎋\x1b", {u"1", u"12", u"12+", kBack, kBack}, CalcState::Idle},
        {u"⎋", {kBack}, CalcState::Idle},
        {u"12+3⌛", {u"1", u"12", u"12+", u"12+3", kBack}, CalcState::Idle},
        {u"8/0=", {u"8", u"8/", u"8/0", kBack}, CalcState::Idle},
        {u"8/.=", {u"8", u"8/", u"8/.", kBack}, CalcState::Idle},
        {u"8/0+", {u"8", u"8/", u"8/0", kBack}, CalcState::Idle},
        {u"8/0.0001=",
         {u"8", u"8/", u"8/0", u"8/0.", u"8/0.0", u"8/0.00", u"8/0.000", u"8/0.0001", u"80000"},
         CalcState::Done},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Show(c.keys));
        // Stops a badly written row before the loop indexes captions past their end.
        ASSERT_EQ(c.keys.size(), c.captions.size());
        // Each case starts from a fresh idle calculator, so the cases do not depend on one
        // another.
        Calculator calc = After(u"");
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            Feed(calc, c.keys[i]);
            EXPECT_EQ(Show(calc.Caption()), Show(c.captions[i])) << "after key " << i + 1;
        }
        EXPECT_EQ(calc.State(), c.endState);
    }
}

TEST(Calculator, OperandsAndOperatorFollowTheKeys) {
    Calculator calc = After(u"0075:");
    EXPECT_EQ(calc.CalcOperand1(), 75);
    EXPECT_EQ(calc.Operator(), CalcOperator::Multiply);
    Feed(calc, u'2');
    EXPECT_EQ(Show(calc.CalcInput()), "2");
    // An operator after a second operand evaluates at once: 75 * 2 = 150 becomes operand 1, while
    // operand 2 keeps the 2 it was given.
    Feed(calc, u'-');  // 150 goes on as the first operand
    EXPECT_EQ(calc.CalcOperand1(), 150);
    EXPECT_EQ(calc.CalcOperand2(), 2);
    EXPECT_EQ(calc.Operator(), CalcOperator::Subtract);
    // Backspace straight after an operator removes it and puts the first number back as the input
    // being typed.
    Feed(calc, u'\b');
    EXPECT_EQ(calc.Operator(), CalcOperator::None);
    EXPECT_EQ(Show(calc.CalcInput()), "150");
    Feed(calc, u'/');
    EXPECT_EQ(calc.Operator(), CalcOperator::Divide);
    Feed(calc, u';');
    EXPECT_EQ(calc.Operator(), CalcOperator::Add);
    Feed(calc, u'1');
    Feed(calc, u'=');
    // After '=', 150 + 1 = 151 is held as input, ready to be the next first operand.
    EXPECT_EQ(Show(calc.CalcInput()), "151");  // the result, as the next first operand
}

// One row for each way a key can be taken in each state.
struct RowCase {
    std::u16string_view prefix;
    // An int rather than a char16_t, so that rows can pass codes such as -32000 that no char16_t
    // holds.
    int key;
    CalcState stateAfter;
    bool swallow;
    bool beep;
    bool copies;
    TimerAction timer;
};

TEST(Calculator, EveryKeyInEveryState) {
    using enum TimerAction;
    // Timer values show the pattern: the first accepted key starts the 60-second period, later
    // accepted keys restart it, a backspace that empties "1" back to Idle stops it, and refused
    // keys and copies ('c' or 'C') leave it alone.
    const RowCase rows[] = {
        {u"", '7', CalcState::Operand1, false, false, false, Start},
        {u"", '.', CalcState::Operand1, false, false, false, Start},
        {u"", '+', CalcState::Idle, true, true, false, None},
        {u"", ';', CalcState::Idle, true, true, false, None},
        {u"", '=', CalcState::Idle, true, true, false, None},
        {u"", '\r', CalcState::Idle, true, true, false, None},
        {u"", '\b', CalcState::Idle, true, true, false, None},
        {u"", 'c', CalcState::Idle, true, true, false, None},
        {u"", 27, CalcState::Idle, true, true, false, None},
        {u"", ' ', CalcState::Idle, true, true, false, None},
        {u"", 0x82a0, CalcState::Idle, true, true, false, None},  // beyond ASCII
        {u"", -32000, CalcState::Idle, true, true, false, None},

        {u"1", '0', CalcState::Operand1, false, false, false, Restart},
        {u"1", '.', CalcState::Operand1, false, false, false, Restart},
        {u"1", '-', CalcState::Operator, false, false, false, Restart},
        {u"1", ':', CalcState::Operator, false, false, false, Restart},
        {u"1", '\b', CalcState::Idle, false, false, false, Stop},
        {u"12", '\b', CalcState::Operand1, false, false, false, None},  // period runs on
        {u"12", 'c', CalcState::Operand1, true, false, true, None},
        {u"12", 'C', CalcState::Operand1, true, false, true, None},
        {u"1", '=', CalcState::Operand1, true, true, false, None},
        {u"1", '\r', CalcState::Operand1, true, true, false, None},
        {u"1", 'a', CalcState::Operand1, true, true, false, None},

        {u"12+", '0', CalcState::Operand2, false, false, false, Restart},
        {u"12+", '*', CalcState::Operator, false, false, false, Restart},
        {u"12+", '\b', CalcState::Operand1, false, false, false, Restart},
        {u"12+", 'c', CalcState::Operator, true, false, true, None},
        {u"12+", '=', CalcState::Operator, true, true, false, None},
        {u"12+", '\r', CalcState::Operator, true, true, false, None},
        {u"12+", '#', CalcState::Operator, true, true, false, None},

        {u"12+3", '9', CalcState::Operand2, false, false, false, Restart},
        {u"12+3", '/', CalcState::Operator, false, false, false, Restart},
        {u"12+3", '=', CalcState::Done, true, false, false, Restart},
        {u"12+3", '\r', CalcState::Done, true, false, false, Restart},
        {u"12+3", '\b', CalcState::Operator, false, false, false, Restart},
        {u"12+34", '\b', CalcState::Operand2, false, false, false, Restart},
        {u"12+3", 'C', CalcState::Operand2, true, false, true, None},
        {u"12+3", 'q', CalcState::Operand2, true, true, false, None},
        {u"12+3", 27, CalcState::Operand2, true, true, false, None},

        {u"12+3=", '4', CalcState::Operand1, false, false, false, Restart},
        {u"12+3=", ';', CalcState::Operator, false, false, false, Restart},
        {u"12+3=", 'c', CalcState::Done, true, false, true, None},
        {u"12+3=", '=', CalcState::Done, true, true, false, None},
        {u"12+3=", '\r', CalcState::Done, true, true, false, None},
        {u"12+3=", '\b', CalcState::Done, true, true, false, None},
        {u"12+3=", ' ', CalcState::Done, true, true, false, None},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(Show(row.prefix) + " then key " + std::to_string(row.key));
        Calculator calc = After(row.prefix);
        const Snapshot before = Take(calc);
        // Calls KeyPress directly rather than through Feed, so a division box would stay open; no
        // row here divides by zero.
        const CalcEffects fx = calc.KeyPress(row.key);
        EXPECT_EQ(fx.swallow, row.swallow);
        EXPECT_EQ(fx.beep, row.beep);
        EXPECT_EQ(fx.timer, row.timer);
        EXPECT_FALSE(fx.divisionByZero);
        EXPECT_EQ(calc.State(), row.stateAfter);
        if (row.copies) {
            ASSERT_TRUE(fx.clipboard.has_value());
            EXPECT_EQ(Show(*fx.clipboard), Show(before.caption));
        } else {
            EXPECT_FALSE(fx.clipboard.has_value());
        }
        // A refused key or a copy must leave the whole snapshot equal and report no caption; any
        // other key must report the caption now shown.
        if (row.beep || row.copies) {
            EXPECT_TRUE(Take(calc) == before) << "a refused key or a copy changed something";
            EXPECT_FALSE(fx.caption.has_value());
        } else {
            ASSERT_TRUE(fx.caption.has_value());
            EXPECT_EQ(Show(*fx.caption), Show(calc.Caption()));
        }
    }
}

TEST(Calculator, CopyTakesTheCaptionAsShown) {
    for (std::u16string_view keys : {u"0075", u"12+", u"12+3", u"10/3=", u"2-5="}) {
        Calculator calc = After(keys);
        // 'c' copies the caption exactly as displayed, including a trailing operator such as
        // "12+".
        const CalcEffects fx = calc.KeyPress('c');
        ASSERT_TRUE(fx.clipboard.has_value());
        EXPECT_EQ(Show(*fx.clipboard), Show(calc.Caption()));
    }
    Calculator calc = After(u"10/3=");
    EXPECT_EQ(Show(*calc.KeyPress('C').clipboard), "3.33333333333333");
}

// The full reset: Idle, empty input, both operands zero and no operator.
void ExpectReset(const Calculator& calc) {
    EXPECT_EQ(calc.State(), CalcState::Idle);
    EXPECT_EQ(Show(calc.CalcInput()), "");
    EXPECT_EQ(calc.CalcOperand1(), 0);
    EXPECT_EQ(calc.CalcOperand2(), 0);
    EXPECT_EQ(calc.Operator(), CalcOperator::None);
}

// Every state from idle to a shown result is covered, for both Esc-down and the timer running out.
TEST(Calculator, EscAndTimerEndACalculationInEveryState) {
    for (std::u16string_view keys : {u"", u"1", u"12+", u"12+3", u"12+3="}) {
        SCOPED_TRACE(Show(keys));
        for (char16_t event : {kEscDown, kTimeUp}) {
            Calculator calc = After(keys);
            const CalcEffects fx = Feed(calc, event);
            EXPECT_EQ(Show(fx.caption.value_or(u"")), Show(kBackToClockCaption));
            EXPECT_EQ(fx.timer, TimerAction::Stop);
            // Neither event is swallowed, so Esc still reaches the rest of the window.
            EXPECT_FALSE(fx.swallow);
            EXPECT_FALSE(fx.beep);
            ExpectReset(calc);
        }
    }
}

TEST(Calculator, OtherKeysGoingDownDoNothing) {
    // Only keycode 27 is acted on in KeyDown; Backspace (8) and Enter (13) do nothing here because
    // they reach the calculator as KeyPress characters.
    for (int keycode : {8, 13, 46, 48, 65, 112, 0}) {
        Calculator calc = After(u"12+3");
        const Snapshot before = Take(calc);
        const CalcEffects fx = calc.KeyDown(keycode);
        EXPECT_FALSE(fx.swallow || fx.beep || fx.caption || fx.clipboard) << keycode;
        EXPECT_EQ(fx.timer, TimerAction::None);
        EXPECT_TRUE(Take(calc) == before) << keycode;
    }
}

TEST(Calculator, ResetCalculatorStopsTheTimerOnlyWhenAsked) {
    Calculator calc = After(u"12+3");
    // The second argument decides only whether a timer stop is reported; the state is reset either
    // way, and the caption is the one passed in.
    CalcEffects fx = calc.ResetCalculator(std::u16string(kAlarmBackToClockCaption), false);
    EXPECT_EQ(Show(*fx.caption), "● 時計に戻ります ●");
    EXPECT_EQ(fx.timer, TimerAction::None);
    ExpectReset(calc);

    calc = After(u"12+3=");
    fx = calc.ResetCalculator(std::u16string(kVersionCaption), true);
    EXPECT_EQ(Show(*fx.caption), "Mokulo Ver." MOKULO_VERSION);
    EXPECT_EQ(fx.timer, TimerAction::Stop);
    EXPECT_FALSE(fx.swallow || fx.beep);
    ExpectReset(calc);
}

TEST(Calculator, DivisionByZeroEndsTheCalculationAndLeavesTheTimerRunning) {
    struct Case {
        std::u16string_view keys;
        bool swallow;  // "=" is swallowed, an operator goes on to the focused control
    };
    // A zero divisor can come as "0", ".", or "000", and through '=', Enter or an operator;
    // "1+7/0-" first evaluates 1+7 and then divides 8 by zero.
    for (const Case c : {Case{u"8/0=", true}, Case{u"8/.=", true}, Case{u"8/0\r", true},
                         Case{u"8/0+", false}, Case{u"8/000:", false}, Case{u"1+7/0-", false}}) {
        SCOPED_TRACE(Show(c.keys));
        // The prefix goes through Feed and the dividing key through KeyPress, so the box stays
        // open and its effects can be checked.
        Calculator calc = After(c.keys.substr(0, c.keys.size() - 1));
        const std::u16string shown = calc.Caption();
        const CalcEffects fx = calc.KeyPress(c.keys.back());
        EXPECT_TRUE(fx.divisionByZero);
        EXPECT_EQ(fx.timer, TimerAction::None);
        EXPECT_EQ(fx.swallow, c.swallow);
        EXPECT_FALSE(fx.beep);
        // While the message is open the caption is still the calculator's,
        // not the clock's: the key that divided is not shown.
        EXPECT_FALSE(fx.caption);
        EXPECT_EQ(Show(calc.Caption()), Show(shown));
        EXPECT_NE(calc.State(), CalcState::Idle);

        // Only closing the box resets the calculator and brings back the clock caption; the timer
        // is not touched.
        const CalcEffects closed = calc.DivisionByZeroClosed();
        EXPECT_EQ(Show(closed.caption.value_or(u"")), Show(kBackToClockCaption));
        EXPECT_EQ(closed.timer, TimerAction::None);
        ExpectReset(calc);
    }
    // The period still running is only started, not renewed, by the next
    // first digit; its expiry ends that calculation.
    Calculator calc = After(u"8/0=");
    // The period from the earlier calculation is still running, so the next first digit reports
    // Start rather than Restart, and when that period runs out it ends the new calculation.
    EXPECT_EQ(calc.KeyPress('4').timer, TimerAction::Start);
    const CalcEffects fx = calc.TimerExpired();
    EXPECT_EQ(Show(*fx.caption), Show(kBackToClockCaption));
    ExpectReset(calc);
}

TEST(Calculator, ResultBeyondDoubleRangeEndsTheCalculationWithABeep) {
    const std::u16string huge = Repeat(u'9', 200);                 // 1E+200
    const std::u16string beyond = Repeat(u'9', 400);               // reads as the largest double
    // Dividing 1E+200 by 1E-200 gives about 1E+400, beyond the double range, as does 1E+200 times
    // 1E+200.
    const std::u16string tiny = u"0." + Repeat(u'0', 199) + u"1";  // 1E-200
    struct Case {
        std::u16string keys;
        bool swallow;
    };
    const Case cases[] = {
        {huge + u"*" + huge + u"=", true},     {huge + u":" + huge + u"-", false},
        {beyond + u"+" + beyond + u"=", true}, {huge + u"/" + tiny + u"=", true},
        {huge + u"*" + huge + u"*", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys.size());
        // A view into c.keys, which outlives the call; After copies the characters it feeds.
        Calculator calc = After(std::u16string_view(c.keys).substr(0, c.keys.size() - 1));
        const CalcEffects fx = calc.KeyPress(c.keys.back());
        // An overflow is refused with a beep and a full reset to the clock caption, unlike
        // division by zero, which leaves the calculation open behind a message box.
        EXPECT_TRUE(fx.beep);
        EXPECT_EQ(fx.swallow, c.swallow);
        EXPECT_FALSE(fx.divisionByZero);
        EXPECT_EQ(Show(fx.caption.value_or(u"")), Show(kBackToClockCaption));
        EXPECT_EQ(fx.timer, TimerAction::None);
        ExpectReset(calc);
    }
}

TEST(Calculator, NumbersNearTheLimitStayUsable) {
    Calculator calc = After(Repeat(u'9', 400) + u"-1=");
    // 400 nines read as the largest double, about 1.7976931348623157E+308; subtracting 1 does not
    // change it, and fifteen digits round its display up.
    EXPECT_EQ(Show(calc.Caption()), "1.79769313486232E+308");
    // The shown form is just above the largest double; read back it is the
    // largest double again, so the calculation goes on.
    calc = After(Repeat(u'9', 400) + u"-1=*1=");
    EXPECT_EQ(Show(calc.Caption()), "1.79769313486232E+308");
    EXPECT_EQ(calc.State(), CalcState::Done);
    // Both operands read back as the same largest double, so their difference is exactly 0.
    calc = After(Repeat(u'9', 400) + u"-1=-" + Repeat(u'9', 400) + u"=");
    EXPECT_EQ(Show(calc.Caption()), "0");
}

TEST(Calculator, BackspaceAfterAnOperatorResumesTheNumberAsShown) {
    // The first number comes back as the caption shows it, not rewritten, so
    // that the digits typed next extend what the user sees.
    const SequenceCase cases[] = {
        {u"1.+\b5+1=",
         {u"1", u"1.", u"1.+", u"1.", u"1.5", u"1.5+", u"1.5+1", u"2.5"},
         CalcState::Done},
        {u"0075+\b\b\b",
         {u"0", u"00", u"007", u"0075", u"0075+", u"0075", u"007", u"00"},
         CalcState::Operand1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Show(c.keys));
        Calculator calc = After(u"");
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            Feed(calc, c.keys[i]);
            EXPECT_EQ(Show(calc.Caption()), Show(c.captions[i])) << "after key " << i + 1;
        }
        // After resuming, the input being extended is the caption's text itself.
        EXPECT_EQ(Show(calc.CalcInput()), Show(calc.Caption()));
    }
    // Sixteen digits, whose rewritten form would be "1.23456789012346E+15".
    Calculator calc = After(u"1234567890123456+\b7+1=");
    EXPECT_EQ(Show(calc.Caption()), "1.23456789012346E+16");
    // The first backspace removes '+', and the next fifteen remove fifteen of the sixteen digits,
    // leaving "1".
    calc = After(u"1234567890123456+\b" + Repeat(u'\b', 15));
    EXPECT_EQ(Show(calc.Caption()), "1");
    // Removing the last digit empties the input and returns the calculator to Idle with the clock
    // caption.
    Feed(calc, u'\b');
    EXPECT_EQ(Show(calc.Caption()), Show(kBackToClockCaption));
    ExpectReset(calc);
}

}  // namespace
}  // namespace mokulo

namespace mokulo {
namespace {

TEST(Calculator, OnlyPrintableCharactersAndItsThreeControlKeysReachIt) {
    // Printable characters reach the calculator even beyond ASCII, as 'あ' does, along with
    // Backspace, Enter and Esc.
    for (char16_t code : {u'7', u'+', u'c', u' ', u'あ', char16_t(8), char16_t(13), char16_t(27)}) {
        EXPECT_TRUE(ReachesCalculator(code)) << int(code);
    }
    // DEL, the other control characters and U+0085 are kept from the calculator.
    for (char16_t code : {char16_t(0x7F), char16_t(1), char16_t(9), char16_t(10), char16_t(0x85)}) {
        EXPECT_FALSE(ReachesCalculator(code)) << int(code);
    }
}

}  // namespace
}  // namespace mokulo
