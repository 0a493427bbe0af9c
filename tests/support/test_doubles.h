#pragma once

#include <QString>

#include <functional>
#include <vector>

#include "platform/autostart.h"
#include "platform/beep.h"
#include "platform/clipboard.h"
#include "platform/message_box.h"
#include "platform/open_file_dialog.h"
#include "platform/shell_open.h"

// Stand-ins for the platform seams, for tests of the windows: they record
// what the windows asked for and show, sound and launch nothing.
namespace mokulo::test {

using platform::Beeper;
using platform::Clipboard;
using platform::MessageBoxes;
using platform::OpenFileDialog;
using platform::ShellOpener;

struct ShownMessageBox {
    QString text;
    MessageIcon icon = MessageIcon::None;
    QString title;  // as passed: empty for the application title

    bool operator==(const ShownMessageBox&) const = default;
};

// A real box is modal: the program's timers go on while it is open.
// `whileOpen`, when set, runs inside Show as if during that time.
class RecordingMessageBoxes : public MessageBoxes {
  public:
    void Show(const QString& text, MessageIcon icon, const QString& title) override {
        shown.push_back({text, icon, title});
        if (whileOpen) {
            whileOpen();
        }
    }
    std::vector<ShownMessageBox> shown;
    std::function<void()> whileOpen;
};

class CountingBeeper : public Beeper {
  public:
    void Beep() override { ++beeps; }
    int beeps = 0;
};

// Answers every target with `result`.
class RecordingShellOpener : public ShellOpener {
  public:
    ShellAnswer Open(const QString& target) override {
        targets.push_back(target);
        return result;
    }
    std::vector<QString> targets;
    ShellAnswer result = ShellAnswer::Opened;
};

// A clipboard that holds text and, apart from it, whether other data is on it.
class FakeClipboard : public Clipboard {
  public:
    void Clear() override {
        text.clear();
        hasOtherData = false;
        ++clears;
    }
    QString Text() const override { return text; }
    void SetText(const QString& newText) override { text = newText; }

    QString text;
    bool hasOtherData = false;
    int clears = 0;
};

// A login entry that is only a flag; `failWith` makes every change fail.
class FakeAutostart : public platform::Autostart {
  public:
    bool IsOn() const override { return on; }
    QString SetOn(bool wanted) override {
        asked.push_back(wanted);
        if (!failWith.isEmpty()) {
            return failWith;
        }
        on = wanted;
        return {};
    }
    bool on = false;
    QString failWith;
    std::vector<bool> asked;
};

// Answers with `choice` (nothing: cancelled) and records what it offered.
class ScriptedOpenFileDialog : public OpenFileDialog {
  public:
    std::optional<QString> Choose(QWidget*, const QString& previous) override {
        offered.push_back(previous);
        return choice;
    }
    std::optional<QString> choice;
    std::vector<QString> offered;
};

}  // namespace mokulo::test
