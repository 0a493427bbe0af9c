#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

// Where the bar keeps its files. A copy of the program in a folder of its own
// keeps them beside itself, so a folder on a stick is a Mokulo of its own; an
// installed program, whose folder the user may not write to, keeps them in
// the user's own data folder instead.
namespace mokulo {

struct ProgramFolderFacts {
    std::filesystem::path programFolder;
    bool installed = false;               // the program lies in an installed prefix
    bool holdsStampIndex = false;         // stamp.dat lies beside the program
    bool writable = false;                // this user may create files there
    std::filesystem::path perUserFolder;  // empty when the system names none
};

// The program's folder when it already holds stamps or the user may write to
// it; otherwise the per-user folder. An installed program always takes the
// per-user folder, however writable its folder: run by root, or from a prefix
// the user owns such as ~/.local, it must not fill bin with stamps (which
// every later user would then take as theirs). With no per-user folder at all
// the program's folder is the only place left, and writing there reports why
// it failed.
std::filesystem::path ChooseDataFolder(const ProgramFolderFacts& facts);

// The per-user folder on an XDG desktop: $XDG_DATA_HOME/mokulo, or
// ~/.local/share/mokulo when that is unset, empty or relative (a relative one
// must be ignored). Empty when there is no home either. Null means unset.
std::filesystem::path XdgPerUserFolder(const char* xdgDataHome, const char* home);

// Where this machine keeps the bar's place for a data folder that is not the
// program's own: $XDG_CONFIG_HOME/mokulo/places, or ~/.config/mokulo/places
// when that is unset, empty or relative. Empty when there is no home either.
std::filesystem::path XdgPlacesFolder(const char* xdgConfigHome, const char* home);

// The file the bar keeps its place in. The program's own folder goes where
// the program goes (a portable copy), so its stamp.ini stays the place. Any
// other data folder may be one a sync tool shares between machines whose
// screens differ: the place is then this machine's own, `<key>.ini` in
// `placesFolder`, `key` naming the data folder. With no such folder the data
// folder's stamp.ini is the only place left.
std::filesystem::path ChoosePlaceFile(const std::filesystem::path& dataFolder,
                                      bool programsOwnFolder,
                                      const std::filesystem::path& placesFolder,
                                      std::string_view key);

// What marks a program as installed: its menu entry,
// <prefix>/share/applications/mokulo.desktop for a program in <prefix>/bin.
// (The usage text would do too, but minimal systems often leave docs out.)
std::filesystem::path InstalledDesktopEntryPath(const std::filesystem::path& programFolder);

// Where an installed copy's usage text lies: <prefix>/share/doc/mokulo/stamp.txt
// for a program in <prefix>/bin.
std::filesystem::path InstalledUsageTextPath(const std::filesystem::path& programFolder);

// The usage text the first default stamp runs: the one beside the program,
// else the installed one, else a stamp.txt beside the data folder's files that
// the user may put there.
std::filesystem::path ChooseUsageText(
    const std::filesystem::path& programFolder, const std::filesystem::path& dataFolder,
    const std::function<bool(const std::filesystem::path&)>& exists);

// The message shown when the data folder cannot be made; the program cannot
// run without it.
std::u16string DataFolderErrorMessage(const std::filesystem::path& folder,
                                      const std::error_code& reason);

}  // namespace mokulo
