#include "platform/autostart.h"

#include <QRegularExpression>

namespace mokulo::platform {

namespace {

// Characters that make an argument of an Exec line need quotes.
bool NeedsQuotes(const QString& argument) {
    static const QString kReserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    if (argument.isEmpty()) {
        return true;
    }
    for (const QChar c : argument) {
        if (kReserved.contains(c)) {
            return true;
        }
    }
    return false;
}

}  // namespace

QString DesktopExecLine(const QStringList& command) {
    QStringList parts;
    for (const QString& argument : command) {
        QString part;
        if (NeedsQuotes(argument)) {
            part += QLatin1Char('"');
            for (const QChar c : argument) {
                if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
                    c == QLatin1Char('\\')) {
                    part += QLatin1Char('\\');
                }
                part += c;
            }
            part += QLatin1Char('"');
        } else {
            part = argument;
        }
        // A lone % would be a field code.
        part.replace(QLatin1Char('%'), QStringLiteral("%%"));
        parts << part;
    }
    // The value as a whole is a string, in which a backslash is escaped again.
    return parts.join(QLatin1Char(' ')).replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
}

QString WindowsCommandLine(const QStringList& arguments) {
    QStringList parts;
    for (const QString& argument : arguments) {
        if (!argument.isEmpty() &&
            !argument.contains(QRegularExpression(QStringLiteral("[ \t\"]")))) {
            parts << argument;
            continue;
        }
        QString part = QStringLiteral("\"");
        int backslashes = 0;
        for (const QChar c : argument) {
            if (c == QLatin1Char('\\')) {
                ++backslashes;
                continue;
            }
            // Backslashes before a quote, and the quote, are escaped.
            part += QString(c == QLatin1Char('"') ? 2 * backslashes + 1 : backslashes,
                            QLatin1Char('\\'));
            backslashes = 0;
            part += c;
        }
        // Those before the closing quote too.
        part += QString(2 * backslashes, QLatin1Char('\\'));
        part += QLatin1Char('"');
        parts << part;
    }
    return parts.join(QLatin1Char(' '));
}

SystemAutostart::SystemAutostart(QString program, QStringList arguments)
    : program_(std::move(program)), arguments_(std::move(arguments)) {}

}  // namespace mokulo::platform
