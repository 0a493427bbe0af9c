// Timings of the core's heavier steps. Prints figures; passes or fails nothing.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "core/alarm_schedule.h"
#include "core/cp932.h"
#include "core/stamp_store.h"
#include "core/utf.h"

namespace {

namespace fs = std::filesystem;

// A fresh temporary folder for each benchmark, named with a random number so that runs side by
// side do not share files, with an empty "data" folder inside; the destructor removes it and
// everything in it.
class BenchFolder {
  public:
    BenchFolder() {
        std::random_device rd;
        path_ = fs::temp_directory_path() / ("mokulo-bench-" + std::to_string(rd()));
        fs::create_directories(path_ / "data");
    }
    ~BenchFolder() {
        std::error_code ec;
        // The error_code form reports a failed removal instead of throwing, so the destructor
        // cannot throw.
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

void WriteFile(const fs::path& file, const std::string& bytes) {
    // Binary mode keeps each "\r\n" as written, and truncation drops what an earlier write left.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Sjis(const std::u16string& text) {
    // std::get throws if the encoder refused a character, so only texts the code page holds may be
    // passed.
    return std::get<std::string>(mokulo::EncodeCp932(text));
}

void BM_LoadStampIndex999(benchmark::State& state) {
    BenchFolder folder;
    std::string index;
    for (int i = 1; i <= 999; ++i) {
        const std::string n = std::to_string(i);
        // Each stamp is two CRLF lines: the Shift-JIS title ending in its number, then the number
        // between spaces, as in " 7 ".
        index += Sjis(u"会議の議事録テンプレート その") + n + "\r\n " + n + " \r\n";
    }
    WriteFile(folder.path() / "stamp.dat", index);
    for (auto _ : state) {
        // A new table each time, so every load starts from an empty one.
        mokulo::StampTable table;
        benchmark::DoNotOptimize(mokulo::LoadStampIndex(folder.path(), table));
        benchmark::DoNotOptimize(table);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * index.size()));
}
BENCHMARK(BM_LoadStampIndex999)->Unit(benchmark::kMicrosecond);

void BM_ReadBodyText32000(benchmark::State& state) {
    BenchFolder folder;
    std::string body;
    const std::string line = Sjis(u"いつもお世話になっております。ABC 123\r\n");
    // Whole lines are added only while they fit under two bytes short of the limit.
    while (body.size() + line.size() <= mokulo::BodySizeLimit - 2) {
        body += line;
    }
    // The gap left by the last line that did not fit is padded with 'x'; with "\r\n" added, the
    // file is exactly BodySizeLimit bytes, the largest body that still reads as text.
    body.resize(mokulo::BodySizeLimit - 2, 'x');
    body += "\r\n";
    WriteFile(folder.path() / mokulo::BodyFileName(1), body);
    for (auto _ : state) {
        benchmark::DoNotOptimize(mokulo::ReadBodyText(folder.path(), 1));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_ReadBodyText32000)->Unit(benchmark::kMicrosecond);

// The body of a click's usual stamp: a few bytes, so what the read costs is
// the opening and closing around them.
void BM_ReadBodyTextShort(benchmark::State& state) {
    BenchFolder folder;
    WriteFile(folder.path() / mokulo::BodyFileName(1), "short\r\n");
    for (auto _ : state) {
        benchmark::DoNotOptimize(mokulo::ReadBodyText(folder.path(), 1));
    }
}
BENCHMARK(BM_ReadBodyTextShort)->Unit(benchmark::kMicrosecond);

void BM_WriteBodyText32000(benchmark::State& state) {
    BenchFolder folder;
    std::u16string text;
    // Each line is 17 UTF-16 units (15 characters and CRLF), so the text stops at 883 lines, 15011
    // units.
    while (text.size() < 15000) {
        text += u"いつもお世話になっております。\r\n";
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(mokulo::WriteBodyText(folder.path(), 1, text));
    }
}
BENCHMARK(BM_WriteBodyText32000)->Unit(benchmark::kMicrosecond);

void BM_SaveStampIndex999(benchmark::State& state) {
    BenchFolder folder;
    mokulo::StampTable table;
    for (int i = 1; i <= 999; ++i) {
        table.Slots.push_back(
            {u"会議の議事録テンプレート その" + mokulo::FromUtf8(std::to_string(i)), i});
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(mokulo::SaveStampIndex(folder.path(), table));
    }
}
BENCHMARK(BM_SaveStampIndex999)->Unit(benchmark::kMicrosecond);

// A clock that stands still, so every title is judged against one moment.
class FixedClock final : public mokulo::Clock {
  public:
    // Fields not set here, such as the second, keep LocalDateTime's defaults.
    mokulo::LocalDateTime Now() const override {
        mokulo::LocalDateTime t;
        t.year = 2026;
        t.month = 12;
        t.day = 13;
        t.hour = 11;
        t.minute = 30;
        t.weekday = 1;
        return t;
    }
};

void BM_RebuildAlarmSchedule1000(benchmark::State& state) {
    // A mix as users keep it: plain stamps, time alarms and date alarms.
    mokulo::StampTable table;
    auto two = [](int v) {
        // Right for 0 to 99 only: 7 gives "07".
        return std::u16string{static_cast<char16_t>(u'0' + v / 10),
                              static_cast<char16_t>(u'0' + v % 10)};
    };
    for (int i = 0; i < 1000; ++i) {
        // Hours run 8 to 19 and minutes 0 to 59: i = 13 gives "09:13".
        const std::u16string minute = two(8 + i % 12) + u":" + two(i % 60);
        std::u16string title;
        // Every third title is plain, every third a time alarm, and every third a date alarm on a
        // day from 1 to 28: i = 14 gives "26/12/15 10:14 締切".
        switch (i % 3) {
            case 0:
                title = u"挨拶文";
                break;
            case 1:
                title = minute + u" 会議";
                break;
            default:
                title = u"26/12/" + two(1 + i % 28) + u" " + minute + u" 締切";
                break;
        }
        table.Slots.push_back({title, i + 1});
    }
    FixedClock clock;
    for (auto _ : state) {
        // A new schedule each time, so every rebuild starts from nothing armed.
        mokulo::AlarmSchedule schedule;
        mokulo::RebuildAlarmSchedule(schedule, table, clock);
        benchmark::DoNotOptimize(schedule);
    }
}
BENCHMARK(BM_RebuildAlarmSchedule1000)->Unit(benchmark::kMicrosecond);

}  // namespace

// Supplies main, which runs every benchmark registered above.
BENCHMARK_MAIN();
