#pragma once

// The wall clock as the bar's rules see it. Rules never ask the system for the
// time themselves: they are handed a Clock, so tests can set any moment.
namespace mokulo {

struct LocalDateTime {
    int year = 2000;  // four digits
    int month = 1;    // 1 to 12
    int day = 1;      // 1 to 31
    int hour = 0;     // 0 to 23
    int minute = 0;   // 0 to 59
    int second = 0;   // 0 to 60
    int weekday = 7;  // Sunday = 1 through Saturday = 7 (2000/01/01 was a Saturday)
};

class Clock {
  public:
    virtual ~Clock() = default;
    // Read afresh on every call; a rule that looks at the time more than
    // once calls this each time, as the time may move on in between.
    virtual LocalDateTime Now() const = 0;
};

// The computer's local time.
class SystemClock final : public Clock {
  public:
    LocalDateTime Now() const override;
};

}  // namespace mokulo
