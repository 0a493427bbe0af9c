#pragma once

#include <QString>
#include <QStringList>

// Starting the program when the user logs in: an entry the desktop runs at
// login, made or removed from the bar's menu. On Linux a desktop entry in
// $XDG_CONFIG_HOME/autostart, on Windows a shortcut in the user's Startup
// folder; nothing in the registry.
namespace mokulo::platform {

// The seam the bar's menu works through, so tests can see what it asked.
class Autostart {
  public:
    virtual ~Autostart() = default;
    virtual bool IsOn() const = 0;
    // Makes or removes the entry; empty when done, otherwise the entry's
    // path, which could not be written or removed.
    virtual QString SetOn(bool on) = 0;
};

class SystemAutostart final : public Autostart {
  public:
    // What the entry runs: this program, with `arguments` (--data-dir when
    // the data folder is not the usual one).
    SystemAutostart(QString program, QStringList arguments);
    bool IsOn() const override;
    QString SetOn(bool on) override;

    // Where the entry lives for the present user.
    static QString EntryPath();

  private:
    QString program_;
    QStringList arguments_;
};

// The Exec line of a desktop entry that runs `command` (the program and its
// arguments), quoted and escaped as desktop entries want it.
QString DesktopExecLine(const QStringList& command);

// A command line as Windows programs read it back (CommandLineToArgvW).
QString WindowsCommandLine(const QStringList& arguments);

}  // namespace mokulo::platform
