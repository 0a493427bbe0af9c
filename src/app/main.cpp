// Mokulo: the stamp bar.
#include <QApplication>

#include "app/command_line.h"
#include "core/file_io.h"
#include "core/local_time.h"
#include "platform/app_folder.h"
#include "platform/beep.h"
#include "platform/clipboard.h"
#include "platform/command_line_reply.h"
#include "platform/data_folder.h"
#include "platform/free_memory.h"
#include "platform/message_box.h"
#include "platform/open_file_dialog.h"
#include "platform/program_arguments.h"
#include "platform/qt_start_environment.h"
#include "platform/qt_translations.h"
#include "platform/shell_open.h"
#include "platform/single_instance.h"
#include "platform/termination_signal.h"
#include "platform/trash.h"
#include "ui/qt_text.h"
#include "ui/stamp_bar.h"

int main(int argc, char* argv[]) {
    // --help, --version and a wrong option are answered before anything of
    // the window system starts, so they work without a display.
    using mokulo::app::CommandLine;
    const CommandLine line =
        mokulo::app::ParseCommandLine(mokulo::platform::ProgramArguments(argc, argv));
    const bool japanese = mokulo::app::UserPrefersJapanese();
    switch (line.action) {
        case CommandLine::Action::Help:
            mokulo::platform::WriteCommandLineReply(mokulo::app::HelpText(japanese),
                                                    mokulo::platform::ReplyStream::Output);
            return 0;
        case CommandLine::Action::Version:
            mokulo::platform::WriteCommandLineReply(mokulo::app::VersionText(),
                                                    mokulo::platform::ReplyStream::Output);
            return 0;
        case CommandLine::Action::Wrong:
            mokulo::platform::WriteCommandLineReply(mokulo::app::WrongOptionText(line, japanese),
                                                    mokulo::platform::ReplyStream::Error);
            return 2;
        case CommandLine::Action::Run:
            break;
    }

    // Qt's own settings from the environment for the bar alone: what it
    // starts later inherits none of them.
    mokulo::platform::QtStartEnvironment startEnvironment;
    QApplication app(argc, argv);
    startEnvironment.Restore();
    mokulo::platform::LoadQtTranslations(app);
    QApplication::setApplicationName(QStringLiteral("Mokulo"));
    QApplication::setApplicationDisplayName(QString());
    // Lets the desktop match the bar's window to the installed menu entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("mokulo"));

    using namespace mokulo;
    SystemClock clock;
    platform::QtMessageBoxes messages;
    platform::QtClipboard clipboard;
    platform::SystemBeeper beeper;
    platform::QtOpenFileDialog openFileDialog;
    platform::SystemShellOpener shell;
    platform::SingleInstanceLock lock;

    // A copy in a folder of its own keeps its files beside itself; an
    // installed one keeps them in the user's data folder. The folder is made
    // only after the single-instance answer, so a refused copy writes nothing.
    const platform::DataFolder data = platform::PlanDataFolder(
        platform::AppFolderPath(), std::filesystem::path(line.dataDir.toStdU16String()));

    ui::BarServices services;
    services.dataFolder = data.folder;
    services.usageText = data.usageText;
    // Each machine's bar comes back where it was left there, though the
    // data folder is shared.
    services.placeFile = data.placeFile;
    services.clock = &clock;
    services.messages = &messages;
    services.clipboard = &clipboard;
    services.shell = &shell;
    services.beeper = &beeper;
    services.openFileDialog = &openFileDialog;
    // The login entry starts this very program, in this data folder.
    QStringList autostartArguments;
    if (!line.dataDir.isEmpty()) {
        autostartArguments << QStringLiteral("--data-dir") << ui::ToQString(PathText(data.folder));
    }
    platform::SystemAutostart autostart(QCoreApplication::applicationFilePath(),
                                        autostartArguments);
    services.autostart = &autostart;
    services.discardFile = platform::DiscardFile;
    services.freeResourcePercent = [] { return platform::FreeResourcePercent(); };
    // One bar to a set of files: the lock is taken on the data folder.
    services.anotherInstanceRunning = [&lock, folder = ui::ToQString(PathText(data.folder))] {
        return !lock.TryAcquire(folder);
    };
    services.makeDataFolder = [&data] { return platform::MakeDataFolder(data.folder); };

    ui::StampBar bar(services);
    // Boxes and the shell's dialogs belong to the bar, so that they come up
    // in front of it although it stays on top.
    messages.SetOwner(&bar);
    shell.SetOwner(&bar);
    if (!bar.Start()) {
        // A refused second copy ends well; a failed start does not.
        return bar.StartExitStatus();
    }
    // The desktop session ending keeps the editor's work and the bar's
    // place; the session manager ends the program afterwards.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &bar,
                     [&bar](QSessionManager&) { bar.SaveUnattended(); });
    // The system asking the program to end: the same, then the end.
    platform::OnTerminationRequest([&bar] { bar.Terminate(); });
    bar.show();
    return QApplication::exec();
}
