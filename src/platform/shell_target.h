#pragma once

#include <QString>
#include <QUrl>

// What the shell's "open" does with a target, decided without starting
// anything. The Linux realisation of ShellOpen acts on it.
namespace mokulo::platform {

struct ShellTarget {
    enum class Kind {
        NotFound,  // nothing to open: the shell answers "file not found"
        Url,       // a web address or other URL, for the desktop's handler
        Program,   // an executable file, started directly
        Document,  // any other file or folder, for its associated application
    };
    Kind kind = Kind::NotFound;
    QUrl url;               // Url only
    QString path;           // Program and Document: absolute
    QString workingFolder;  // Program: where it starts; empty keeps ours
};

// The target is taken literally: blanks and quotes are part of the name and
// nothing is split off as arguments. A name of 2 or more letters before ":"
// is a URL scheme ("C:" is a drive); a file: URL is the file it names; "www."
// at the start is a web address. A relative path counts from the current
// folder; a bare name that is no file there is looked up on the PATH, as the
// Windows shell looks up programs.
ShellTarget ClassifyShellTarget(const QString& target);

}  // namespace mokulo::platform
