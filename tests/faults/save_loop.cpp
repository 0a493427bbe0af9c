// Saves stamp.dat and stamp.ini in a folder over and over, switching between
// two versions of each, until it is killed. Before and after every save it
// writes one event byte to its standard output (see save_contents.h).
//
// Usage: save_loop FOLDER FIRST_VERSION
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/file_io.h"
#include "core/placement_file.h"
#include "core/stamp_store.h"
#include "core/utf.h"
#include "save_contents.h"

namespace {

void Report(char event) {
    // Unbuffered, so that a kill loses no event that was already past.
    if (write(STDOUT_FILENO, &event, 1) != 1) {
        std::_Exit(3);  // the driver has gone
    }
}

void Fail(const mokulo::FileError& error) {
    std::fprintf(stderr, "save_loop: %s\n",
                 mokulo::ToUtf8(mokulo::FileErrorMessage(error)).c_str());
    std::exit(1);
}

}  // namespace

int main(int argc, char* argv[]) {
    using namespace mokulo;
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FOLDER FIRST_VERSION\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    int version = std::atoi(argv[2]) % 2;
    const StampTable tables[2] = {faults::SavedTable(0), faults::SavedTable(1)};
    const TwipsRect placements[2] = {faults::SavedPlacement(0), faults::SavedPlacement(1)};
    for (;;) {
        Report(faults::kIndexSaveBegins);
        if (auto error = SaveStampIndex(folder, tables[version])) {
            Fail(*error);
        }
        Report(faults::kIndexSaveDone);
        Report(faults::kPlacementSaveBegins);
        if (auto error = WritePlacementFile(folder, placements[version])) {
            Fail(*error);
        }
        Report(faults::kPlacementSaveDone);
        version = 1 - version;
    }
}
