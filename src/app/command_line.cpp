#include "app/command_line.h"

#include "mokulo_version.h"

#include <QCommandLineParser>
#include <QLocale>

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

// The known option the parser refused, as typed: one that wants a value and
// ends the line without it, or a flag given a value. The parser's error says
// so only in words; the user is told which option to mend.
QString RefusedKnownOption(const QStringList& arguments) {
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--")) {
            break;  // the rest are no options
        }
        if (!argument.startsWith(u'-') || argument == QLatin1String("-")) {
            continue;
        }
        const qsizetype equals = argument.indexOf(u'=');
        const QString typed = equals < 0 ? argument : argument.left(equals);
        const QString name = typed.mid(typed.startsWith(QLatin1String("--")) ? 2 : 1);
        if (!TakesValue(name)) {
            if (equals >= 0) {
                return typed;
            }
        } else if (equals < 0) {
            if (i + 1 == arguments.size()) {
                return typed;
            }
            ++i;  // the value, whatever it looks like
        }
    }
    return arguments.isEmpty() ? QString() : arguments.last();
}

}  // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    // Qt's options are single-dash words ("-session").
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    const QCommandLineOption dataDir(QStringLiteral("data-dir"), QString(),
                                     QStringLiteral("folder"));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(dataDir);
    for (const char* name : kQtOptionsWithValue) {
        parser.addOption(
            QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value")));
    }
    for (const char* name : kQtFlags) {
        parser.addOption(QCommandLineOption(QString::fromLatin1(name)));
    }

    CommandLine line;
    const bool parsed = parser.parse(arguments);
    // Help and version win over anything else on the line, as usual.
    if (parser.isSet(help)) {
        line.action = CommandLine::Action::Help;
        return line;
    }
    if (parser.isSet(version)) {
        line.action = CommandLine::Action::Version;
        return line;
    }
    if (!parsed) {
        line.action = CommandLine::Action::Wrong;
        const QStringList unknown = parser.unknownOptionNames();
        line.wrong = unknown.isEmpty() ? RefusedKnownOption(arguments)
                                       : (unknown.first().size() == 1 ? QStringLiteral("-")
                                                                      : QStringLiteral("--")) +
                                             unknown.first();
        return line;
    }
    if (!parser.positionalArguments().isEmpty()) {
        line.action = CommandLine::Action::Wrong;
        line.wrong = parser.positionalArguments().first();
        return line;
    }
    if (parser.isSet(dataDir)) {
        line.dataDir = parser.value(dataDir);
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
