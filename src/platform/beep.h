#pragma once

// The system's short warning sound.
namespace mokulo::platform {

void Beep();

// The seam the windows sound through, so tests can count beeps.
class Beeper {
  public:
    virtual ~Beeper() = default;
    virtual void Beep() = 0;
};

class SystemBeeper : public Beeper {
  public:
    void Beep() override { platform::Beep(); }
};

}  // namespace mokulo::platform
