#include "app/command_line.h"

#include "mokulo_version.h"

#include <QLocale>

#include <optional>

namespace mokulo::app {

namespace {

// Qt's own command-line options, which QApplication takes out of the
// arguments itself.
const char* const kQtOptionsWithValue[] = {
    "platform",    "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",       "display", "geometry",
    "style",       "stylesheet",         "name",          "title",   "visual",
};
const char* const kQtFlags[] = {"reverse", "nograb", "dograb", "sync", "widgetcount"};

bool IsQtFlag(const QString& name) {
    for (const char* qtName : kQtFlags) {
        if (name == QLatin1String(qtName)) {
            return true;
        }
    }
    return false;
}

bool TakesValue(const QString& name) {
    if (name == QLatin1String("data-dir")) {
        return true;
    }
    for (const char* qtName : kQtOptionsWithValue) {
        if (name == QLatin1String(qtName)) {
            return true;
        }
    }
    return false;
}

bool IsHelp(const QString& name) {
    return name == QLatin1String("h") || name == QLatin1String("help");
}

bool IsVersion(const QString& name) {
    return name == QLatin1String("v") || name == QLatin1String("version");
}

}  // namespace

// Read by hand rather than by QCommandLineParser, whose code stayed resident
// in every running bar for a line read once. Options are words after one
// dash or two ("-session", "--data-dir"), their values after "=" or in the
// next argument, whatever it looks like; "--" ends the options.
CommandLine ParseCommandLine(const QStringList& arguments) {
    bool help = false;
    bool version = false;
    QString unknown;               // the first option nobody knows, as reported
    QString refused;               // the first known option used wrongly, as typed
    std::optional<QString> stray;  // the first argument that is no option
    std::optional<QString> dataDir;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--")) {
            if (!stray && i + 1 < arguments.size()) {
                stray = arguments[i + 1];
            }
            break;
        }
        if (!argument.startsWith(u'-') || argument == QLatin1String("-")) {
            if (!stray) {
                stray = argument;
            }
            continue;
        }
        const qsizetype equals = argument.indexOf(u'=');
        const QString typed = equals < 0 ? argument : argument.left(equals);
        const QString name = typed.mid(typed.startsWith(QLatin1String("--")) ? 2 : 1);
        if (IsHelp(name) || IsVersion(name) || IsQtFlag(name)) {
            help = help || IsHelp(name);
            version = version || IsVersion(name);
            if (equals >= 0 && refused.isEmpty()) {
                refused = typed;  // a flag given a value
            }
        } else if (TakesValue(name)) {
            QString value;
            if (equals >= 0) {
                value = argument.mid(equals + 1);
            } else if (i + 1 < arguments.size()) {
                value = arguments[++i];
            } else {
                if (refused.isEmpty()) {
                    refused = typed;  // the line ends where its value should be
                }
                continue;
            }
            if (name == QLatin1String("data-dir")) {
                dataDir = value;
            }
        } else if (unknown.isEmpty()) {
            unknown = (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
        }
    }

    CommandLine line;
    // Help and version win over anything else on the line, as usual.
    if (help) {
        line.action = CommandLine::Action::Help;
    } else if (version) {
        line.action = CommandLine::Action::Version;
    } else if (!unknown.isEmpty() || !refused.isEmpty() || stray) {
        line.action = CommandLine::Action::Wrong;
        line.wrong = !unknown.isEmpty() ? unknown : !refused.isEmpty() ? refused : *stray;
    } else if (dataDir) {
        line.dataDir = *dataDir;
        if (line.dataDir.isEmpty()) {
            line.action = CommandLine::Action::Wrong;
            line.wrong = QStringLiteral("--data-dir");
        }
    }
    return line;
}

QString HelpText(bool japanese) {
    if (japanese) {
        return QStringLiteral(
            "使い方: mokulo [オプション]\n"
            "いつも手前に出ている時計のバーと、クリックでクリップボードに入るスタンプ"
            "（定型文）の一覧です。\n"
            "\n"
            "オプション:\n"
            "  -h, --help              この説明を表示して終わります。\n"
            "  -v, --version           版を表示して終わります。\n"
            "  --data-dir <フォルダ>   スタンプをこのフォルダに置きます。なければ作ります。\n");
    }
    return QStringLiteral(
        "Usage: mokulo [options]\n"
        "An always-on-top clock bar with a list of text stamps that go to the clipboard with "
        "a click.\n"
        "\n"
        "Options:\n"
        "  -h, --help             Show this help and exit.\n"
        "  -v, --version          Show the version and exit.\n"
        "  --data-dir <folder>    Keep the stamps in this folder, made when missing.\n");
}

QString WrongOptionText(const CommandLine& line, bool japanese) {
    if (japanese) {
        return QStringLiteral(
                   "mokulo: 「%1」は使えないオプションです。\n"
                   "使い方: mokulo [--help] [--version] [--data-dir <フォルダ>]\n")
            .arg(line.wrong);
    }
    return QStringLiteral(
               "mokulo: unknown or incomplete option '%1'\n"
               "Usage: mokulo [--help] [--version] [--data-dir <folder>]\n")
        .arg(line.wrong);
}

QString VersionText() {
    return QStringLiteral("Mokulo " MOKULO_VERSION "\n");
}

bool UserPrefersJapanese() {
    return QLocale::system().language() == QLocale::Japanese;
}

}  // namespace mokulo::app
