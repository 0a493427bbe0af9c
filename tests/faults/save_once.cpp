// Makes every kind of save the program makes once, in a folder: the first
// run's files (new files), then a body, stamp.dat and stamp.ini replaced.
// sync_order_test.sh watches its system calls.
//
// Usage: save_once FOLDER
#include <cstdio>
#include <filesystem>

#include "core/placement_file.h"
#include "core/stamp_store.h"
#include "core/utf.h"

int main(int argc, char* argv[]) {
    using namespace mokulo;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    StampTable table;
    std::optional<FileError> error = CreateDefaultStamps(folder, folder / "stamp.txt").error;
    if (!error) {
        error = WritePlacementFile(folder, {5000, 6000, 1000, 3405});
    }
    if (!error) {
        error = LoadStampIndex(folder, table);
    }
    if (!error) {
        error = WriteBodyText(folder, 2, u"GO http://changed.example/");
    }
    if (!error) {
        table.Slots.push_back({u"new", 5});
        error = SaveStampIndex(folder, table);
    }
    if (!error) {
        error = WritePlacementFile(folder, {100, 200, 1000, 3405});
    }
    if (error) {
        std::fprintf(stderr, "save_once: %s\n", ToUtf8(FileErrorMessage(*error)).c_str());
        return 1;
    }
    return 0;
}
