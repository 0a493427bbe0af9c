#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/local_time.h"
#include "core/stamp_table.h"
#include "core/utf.h"

namespace mokulo::test {

// A folder of its own under the system's temp folder, removed afterwards.
class TempFolder {
  public:
    TempFolder() {
        // MinGW's random_device may give every process the same numbers, so
        // the clock and a count go into the name too, and a folder that is
        // already there (another test's, run beside this one) is not taken.
        static std::atomic<unsigned> made{0};
        std::random_device rd;
        do {
            path_ = std::filesystem::temp_directory_path() /
                    ("mokulo-test-" + std::to_string(rd()) + "-" +
                     std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) +
                     "-" + std::to_string(made++));
        } while (!std::filesystem::create_directories(path_));
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A table's stamps as (title, body-file number) rows, and a table made of
// such rows, its HighestFileNumber their largest number.
using Rows = std::vector<std::pair<std::u16string, int>>;

inline Rows RowsOf(const StampTable& table) {
    Rows rows;
    for (const StampEntry& e : table.Slots) {
        rows.emplace_back(e.Title, e.FileNumber);
    }
    return rows;
}

inline StampTable TableOf(const Rows& rows) {
    StampTable table;
    for (const auto& [title, number] : rows) {
        table.Slots.push_back({title, number});
        table.HighestFileNumber = std::max(table.HighestFileNumber, number);
    }
    return table;
}

// A clock that shows whatever the test sets.
class FakeClock final : public Clock {
  public:
    LocalDateTime now;
    LocalDateTime Now() const override { return now; }
};

inline LocalDateTime At(int year, int month, int day, int hour, int minute, int second = 0,
                        int weekday = 1) {
    LocalDateTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    t.weekday = weekday;
    return t;
}

}  // namespace mokulo::test
