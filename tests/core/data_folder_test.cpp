/*
 * Checks the pure choices that place the program's files: the data folder, the XDG per-user and
 * settings folders, the file that records the bar's place, installed paths under a prefix, the
 * usage text to show, and the message shown when the data folder cannot be made. Every input, down
 * to environment values and whether a file exists, is passed in, so each case is a plain table
 * row.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/data_folder.h"
#include "core/error_text.h"
#include "core/file_io.h"

namespace mokulo {
namespace {

namespace fs = std::filesystem;

// In these rows an empty per-user path yields the program folder. Otherwise an installed program
// gets the per-user folder, and an uninstalled one keeps the program folder when it already holds
// stamp.dat or is writable, falling to the per-user folder only when neither holds.
TEST(DataFolder, PortableUnlessInstalledOrTheProgramFolderIsNeitherUsedNorWritable) {
    const fs::path program = "/opt/mokulo/bin";
    const fs::path user = "/home/u/.local/share/mokulo";
    struct Case {
        bool installed;
        bool holdsStampIndex;
        bool writable;
        fs::path perUser;
        fs::path expected;
    };
    const Case cases[] = {
        {false, false, false, user, user},           // out of reach of this user
        {false, true, false, user, program},         // stamps on a read-only stick stay there
        {false, false, true, user, program},         // a fresh copy in a folder of its own
        {false, true, true, user, program},          // a copy in use
        {false, false, false, fs::path(), program},  // nowhere else to go
        {true, false, false, user, user},            // installed for everyone
        {true, true, true, user, user},              // installed, run by root or in ~/.local
        {true, false, true, fs::path(), program},    // installed, but no home to go to
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "installed " << c.installed << ", stamp.dat " << c.holdsStampIndex
                     << ", writable " << c.writable << ", per-user " << c.perUser);
        EXPECT_EQ(
            ChooseDataFolder({program, c.installed, c.holdsStampIndex, c.writable, c.perUser}),
            c.expected);
    }
}

// An absolute XDG_DATA_HOME is used with "mokulo" appended even when HOME is unset. An unset,
// empty or relative one falls back to HOME plus .local/share/mokulo. With no usable HOME either,
// the result is an empty path, which ChooseDataFolder treats as having no per-user folder.
TEST(DataFolder, XdgPerUserFolderFallsBackToHomeForAnUnsetEmptyOrRelativeSetting) {
#ifdef _WIN32
    // Windows names its per-user folder itself; "/data/me" is not even absolute there.
    GTEST_SKIP() << "XDG folders belong to Linux desktops";
#endif
    struct Case {
        const char* xdgDataHome;
        const char* home;
        fs::path expected;
    };
    const Case cases[] = {
        {"/data/me", "/home/me", "/data/me/mokulo"},
        {nullptr, "/home/me", "/home/me/.local/share/mokulo"},
        {"", "/home/me", "/home/me/.local/share/mokulo"},
        {"rel/share", "/home/me", "/home/me/.local/share/mokulo"},
        {nullptr, nullptr, fs::path()},
        {nullptr, "", fs::path()},
        {"/data/me", nullptr, "/data/me/mokulo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "XDG_DATA_HOME " << (c.xdgDataHome ? c.xdgDataHome : "unset") << ", HOME "
                     << (c.home ? c.home : "unset"));
        EXPECT_EQ(XdgPerUserFolder(c.xdgDataHome, c.home), c.expected);
    }
}

// The same fallback applies to settings: XDG_CONFIG_HOME or HOME/.config, each with mokulo/places
// appended, and an empty path when neither is usable.
TEST(DataFolder, XdgPlacesFolderFallsBackToHomeForAnUnsetEmptyOrRelativeSetting) {
#ifdef _WIN32
    GTEST_SKIP() << "XDG folders belong to Linux desktops";
#endif
    struct Case {
        const char* xdgConfigHome;
        const char* home;
        fs::path expected;
    };
    const Case cases[] = {
        {"/conf/me", "/home/me", "/conf/me/mokulo/places"},
        {nullptr, "/home/me", "/home/me/.config/mokulo/places"},
        {"", "/home/me", "/home/me/.config/mokulo/places"},
        {"rel/conf", "/home/me", "/home/me/.config/mokulo/places"},
        {nullptr, nullptr, fs::path()},
        {nullptr, "", fs::path()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "XDG_CONFIG_HOME " << (c.xdgConfigHome ? c.xdgConfigHome : "unset")
                     << ", HOME " << (c.home ? c.home : "unset"));
        EXPECT_EQ(XdgPlacesFolder(c.xdgConfigHome, c.home), c.expected);
    }
}

// The bool tells whether the data folder is the program's own. When it is not and a places folder
// exists, the file is named from the given key plus ".ini" in that folder, as places/0123abcd.ini;
// otherwise it is stamp.ini in the data folder.
TEST(DataFolder, ThePlaceIsThisMachinesOwnUnlessTheDataFolderIsTheProgramsOwn) {
    const fs::path data = fs::path("shared") / "stamps";
    const fs::path places = fs::path("conf") / "places";
    EXPECT_EQ(ChoosePlaceFile(data, false, places, "0123abcd"), places / "0123abcd.ini");
    EXPECT_EQ(ChoosePlaceFile(data, true, places, "0123abcd"), data / "stamp.ini");
    // Nowhere of this machine's own: the data folder is the only place left.
    EXPECT_EQ(ChoosePlaceFile(data, false, fs::path(), "0123abcd"), data / "stamp.ini");
}

// The prefix is the parent of the bin folder, so "/usr/bin" gives "/usr", and a trailing separator
// as in "/opt/mk/bin/" still gives "/opt/mk".
TEST(DataFolder, InstalledFilesLieUnderThePrefixOfTheProgramsBin) {
    EXPECT_EQ(InstalledDesktopEntryPath("/usr/bin"),
              fs::path("/usr/share/applications/mokulo.desktop"));
    EXPECT_EQ(InstalledUsageTextPath("/usr/bin"), fs::path("/usr/share/doc/mokulo/stamp.txt"));
    EXPECT_EQ(InstalledUsageTextPath("/opt/mk/bin/"),
              fs::path("/opt/mk/share/doc/mokulo/stamp.txt"));
}

// The first two candidates are taken only when the injected check reports them. The copy beside
// the data is the final answer even when nothing exists.
TEST(DataFolder, UsageTextBesideTheProgramThenInstalledThenBesideTheData) {
    const fs::path program = "/usr/bin";
    const fs::path data = "/home/u/.local/share/mokulo";
    const fs::path beside = "/usr/bin/stamp.txt";
    const fs::path installed = "/usr/share/doc/mokulo/stamp.txt";
    struct Case {
        std::set<fs::path> existing;
        fs::path expected;
    };
    const Case cases[] = {
        {{beside, installed}, beside},
        {{installed}, installed},
        {{}, data / "stamp.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "expected " << c.expected);
        EXPECT_EQ(ChooseUsageText(program, data,
                                  [&](const fs::path& p) { return c.existing.count(p) != 0; }),
                  c.expected);
    }
}

// The only text a user sees when the program cannot start.
TEST(DataFolder, TheMessageNamesTheFolderAndTheReason) {
    const fs::path folder = fs::path("home") / "u" / ".local" / "share" / "mokulo";
    const std::u16string lead =
        u"データを置くフォルダ「" + PathText(folder) + u"」を作れませんでした。";
    const std::error_code denied = std::make_error_code(std::errc::permission_denied);
    // With an error, the lead sentence and the system's text are joined by a lone CR. A default
    // error_code, which tests false, leaves the lead alone.
    EXPECT_EQ(DataFolderErrorMessage(folder, denied), lead + u"\r" + ErrorText(denied));
    EXPECT_EQ(DataFolderErrorMessage(folder, {}), lead);
}

}  // namespace
}  // namespace mokulo
