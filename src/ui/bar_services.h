#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "core/file_io.h"
#include "core/local_time.h"
#include "core/stamp_editing.h"
#include "platform/autostart.h"
#include "platform/beep.h"
#include "platform/clipboard.h"
#include "platform/message_box.h"
#include "platform/open_file_dialog.h"
#include "platform/shell_open.h"

// Everything the windows need from outside themselves. main hands in the
// real system; tests hand in stand-ins and a clock they set.
namespace mokulo::ui {

struct BarServices {
    std::filesystem::path dataFolder;  // the folder every file of the bar lives in
    std::filesystem::path usageText;   // the usage text the first default stamp runs
    // The bar's place between runs; empty: stamp.ini in `dataFolder`.
    std::filesystem::path placeFile;
    const Clock* clock = nullptr;
    platform::MessageBoxes* messages = nullptr;
    platform::Clipboard* clipboard = nullptr;
    platform::ShellOpener* shell = nullptr;
    platform::Beeper* beeper = nullptr;
    platform::OpenFileDialog* openFileDialog = nullptr;
    platform::Autostart* autostart = nullptr;  // none: the menu's item is greyed
    // Where a stamp deleted in the editor leaves its body file.
    RemoveFunction discardFile = RemoveFile;
    // Where the editor's new body-file numbers come from.
    NumberSource freshNumbers = RandomFileNumbers();
    std::function<int()> freeResourcePercent;
    // True when another copy of the program already runs for this folder.
    std::function<bool()> anotherInstanceRunning;
    // Makes `dataFolder` where it is missing, once the copy may run; empty
    // when it is there, else the message that says why not.
    std::function<std::u16string()> makeDataFolder;
};

}  // namespace mokulo::ui
