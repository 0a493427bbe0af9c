// Kills the save loop (save_loop.cpp) with SIGKILL at random moments and,
// after every kill, checks that stamp.dat and stamp.ini are each byte for byte
// one whole version: the one before the interrupted save or the one it wrote,
// never a file cut short, empty or missing. A save the loop had reported as
// done must show its new version.
//
// Usage: kill_during_save SAVE_LOOP [KILLS [SEED]]
// The seed is printed, so a failing run can be replayed exactly.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "core/file_io.h"
#include "core/placement_file.h"
#include "core/stamp_store.h"
#include "save_contents.h"

namespace {

namespace fs = std::filesystem;
using namespace mokulo;

constexpr unsigned kDefaultSeed = 20261213;
constexpr int kDefaultKills = 300;
// Kills land up to this long after the loop's first event; a save with its
// syncs takes a millisecond or two, so kills fall at every point of one.
constexpr int kLongestDelayMicroseconds = 4000;

// One file the loop keeps saving, as far as the events tell.
struct Tracked {
    const char* name;
    char begins;
    char done;
    std::string versions[2];
    int known = 0;     // the version on disk when no save is under way
    int pending = -1;  // the version a save under way is writing
    int nextVersion = 0;
    long attempted = 0;
    long finished = 0;

    void Event(char event) {
        if (event == begins) {
            pending = nextVersion;
            ++attempted;
        } else if (event == done) {
            known = pending;
            pending = -1;
            nextVersion = 1 - nextVersion;
            ++finished;
        }
    }

    // After a kill: the version found, or an explanation of what is wrong.
    bool Check(const fs::path& folder, std::string& problem) {
        const std::optional<std::string> bytes = ReadFileBytes(folder / name);
        int found = -1;
        if (bytes && *bytes == versions[0]) {
            found = 0;
        } else if (bytes && *bytes == versions[1]) {
            found = 1;
        }
        if (found < 0) {
            problem = !bytes
                          ? std::string(name) + " is missing"
                          : std::string(name) + " is torn (" + std::to_string(bytes->size()) +
                                " bytes; the versions have " + std::to_string(versions[0].size()) +
                                " and " + std::to_string(versions[1].size()) + ")";
            return false;
        }
        if (found != known && found != pending) {
            problem = std::string(name) + " shows version " + std::to_string(found) +
                      ", but the loop had finished saving version " + std::to_string(known);
            return false;
        }
        known = found;
        pending = -1;
        return true;
    }
};

std::string ReadAll(int fd) {
    std::string bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            bytes.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            return bytes;
        }
    }
}

// The two versions of a file as the store's own writers make them.
void WriteVersions(const fs::path& folder, Tracked& index, Tracked& placement) {
    for (int v = 0; v < 2; ++v) {
        const fs::path where = folder / ("v" + std::to_string(v));
        fs::create_directories(where);
        if (SaveStampIndex(where, faults::SavedTable(v)) ||
            WritePlacementFile(where, faults::SavedPlacement(v))) {
            std::fprintf(stderr, "cannot write the reference files in %s\n", where.c_str());
            std::exit(1);
        }
        index.versions[v] = *ReadFileBytes(where / index.name);
        placement.versions[v] = *ReadFileBytes(where / placement.name);
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: %s SAVE_LOOP [KILLS [SEED]]\n", argv[0]);
        return 2;
    }
    const std::string saver = argv[1];
    const int kills = argc > 2 ? std::atoi(argv[2]) : kDefaultKills;
    const unsigned seed =
        argc > 3 ? static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)) : kDefaultSeed;
    std::printf("seed %u, %d kills (replay: %s %s %d %u)\n", seed, kills, argv[0], argv[1], kills,
                seed);
    std::fflush(stdout);

    std::string pattern = (fs::temp_directory_path() / "mokulo-kill.XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path work = pattern;
    const fs::path folder = work / "app";
    fs::create_directories(folder);

    Tracked index{"stamp.dat", faults::kIndexSaveBegins, faults::kIndexSaveDone, {}};
    Tracked placement{"stamp.ini", faults::kPlacementSaveBegins, faults::kPlacementSaveDone, {}};
    WriteVersions(work, index, placement);
    // The folder starts as a user's would: both files whole, version 0.
    ReplaceFileAtomically(folder / index.name, index.versions[0]);
    ReplaceFileAtomically(folder / placement.name, placement.versions[0]);

    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delay(0, kLongestDelayMicroseconds);
    int problems = 0;
    int insideSave = 0;
    std::map<std::string, int> temporariesSeen;
    const std::set<std::string> ours = {"stamp.dat", "stamp.ini"};

    for (int k = 0; k < kills && problems == 0; ++k) {
        // Start with the version that is not on disk, so that the first save
        // already changes the file.
        const int first = 1 - index.known;
        index.nextVersion = first;
        placement.nextVersion = first;

        int events[2];
        if (pipe(events) != 0) {
            std::perror("pipe");
            return 1;
        }
        const pid_t child = fork();
        if (child < 0) {
            std::perror("fork");
            return 1;
        }
        if (child == 0) {
            dup2(events[1], STDOUT_FILENO);
            close(events[0]);
            close(events[1]);
            const std::string firstText = std::to_string(first);
            execl(saver.c_str(), saver.c_str(), folder.c_str(), firstText.c_str(),
                  static_cast<char*>(nullptr));
            std::perror("exec save_loop");
            _exit(127);
        }
        close(events[1]);

        // Wait for the loop's first event, so the kill falls among saves and
        // not in the program's start-up.
        char firstEvent = 0;
        std::string log;
        if (read(events[0], &firstEvent, 1) == 1) {
            log += firstEvent;
            std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        log += ReadAll(events[0]);
        close(events[0]);
        if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
            std::printf("kill %d: the save loop ended by itself (status %d) before the kill\n", k,
                        status);
            ++problems;
            break;
        }

        for (char e : log) {
            index.Event(e);
            placement.Event(e);
        }
        if (index.pending >= 0 || placement.pending >= 0) {
            ++insideSave;
        }
        for (Tracked* file : {&index, &placement}) {
            std::string problem;
            if (!file->Check(folder, problem)) {
                std::printf("kill %d: %s\n", k, problem.c_str());
                ++problems;
            }
        }
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (ours.count(name) == 0) {
                ++temporariesSeen[name];
            }
        }
    }

    std::printf("saves attempted: %ld (stamp.dat %ld, stamp.ini %ld), finished: %ld\n",
                index.attempted + placement.attempted, index.attempted, placement.attempted,
                index.finished + placement.finished);
    std::printf("kills made: %d, of which %d inside a save\n", kills, insideSave);
    std::printf("torn, missing or out-of-order files found: %d\n", problems);

    // What a kill leaves behind: a save's temporary beside its file, named
    // stamp.dat.<8 hex digits>.tmp (new for every save; a later save sweeps
    // up those older than a minute). Anything else is a stray file.
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (ours.count(name) == 0) {
            left.insert(name);
        }
    }
    std::printf("temporaries seen after the kills: %zu names\n", temporariesSeen.size());
    auto isTemporary = [](const std::string& name) {
        for (const char* file : {"stamp.dat.", "stamp.ini."}) {
            const std::string stem = file;
            if (name.size() == stem.size() + 12 && name.compare(0, stem.size(), stem) == 0 &&
                name.compare(name.size() - 4, 4, ".tmp") == 0 &&
                name.find_first_not_of("0123456789abcdef", stem.size()) == name.size() - 4) {
                return true;
            }
        }
        return false;
    };
    for (const std::string& name : left) {
        if (!isTemporary(name)) {
            std::printf("unexpected file left beside the stamps: %s\n", name.c_str());
            ++problems;
        }
    }
    std::printf("left in the folder at the end: %zu temporaries\n", left.size());

    if (problems != 0) {
        std::printf("FAILED; the folder is kept: %s\n", folder.c_str());
        return 1;
    }
    fs::remove_all(work);
    return 0;
}
