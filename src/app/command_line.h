#pragma once

#include <QString>
#include <QStringList>

// What the program is asked to do on its command line. Read before the
// application object exists, so that --help and --version work without a
// display.
namespace mokulo::app {

struct CommandLine {
    enum class Action { Run, Help, Version, Wrong };
    Action action = Action::Run;
    QString dataDir;  // --data-dir, as given; empty for the usual folder
    QString wrong;    // for Wrong: the option or argument that was wrong
};

// `arguments` as main receives them, the program first. Qt's own options
// (-session, which a session manager passes back, -platform, -display, …)
// are let through for the application object to take.
CommandLine ParseCommandLine(const QStringList& arguments);

// The help and the short usage for a wrong option, in Japanese under a
// Japanese locale and in English otherwise.
QString HelpText(bool japanese);
QString WrongOptionText(const CommandLine& line, bool japanese);
// "Mokulo <version>"
QString VersionText();

// Whether the user's locale is Japanese.
bool UserPrefersJapanese();

}  // namespace mokulo::app
