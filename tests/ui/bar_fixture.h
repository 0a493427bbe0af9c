#pragma once

#include <QCoreApplication>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "core/local_time.h"
#include "platform/test_doubles.h"
#include "ui/form1.h"

namespace mokulo::ui::test {

class SetClock final : public Clock {
  public:
    LocalDateTime now;
    LocalDateTime Now() const override { return now; }
};

inline LocalDateTime At(int hour, int minute, int second = 0) {
    LocalDateTime t;
    t.year = 2026;
    t.month = 12;
    t.day = 13;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    t.weekday = 1;
    return t;
}

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A bar in a folder of its own, with every service replaced by a stand-in
// that records what the bar asked of it.
struct BarFixture {
    QTemporaryDir dir;
    SetClock clock;
    platform::RecordingMessageBoxes messages;
    platform::FakeClipboard clipboard;
    platform::RecordingShellOpener shell;
    platform::CountingBeeper beeper;
    bool otherInstance = false;
    std::unique_ptr<form1> bar;

    std::filesystem::path folder() const { return dir.path().toStdString(); }

    form1& Start() {
        BarServices services;
        services.appFolder = folder();
        services.clock = &clock;
        services.messages = &messages;
        services.clipboard = &clipboard;
        services.shell = &shell;
        services.beeper = &beeper;
        services.freeResourcePercent = [] { return 57; };
        services.anotherInstanceRunning = [this] { return otherInstance; };
        bar = std::make_unique<form1>(services);
        return *bar;
    }

    // Start-up as the program runs it: load, then show.
    form1& StartShown() {
        Start();
        if (!bar->Form_Load()) {
            return *bar;
        }
        bar->show();
        // Let the bar settle into its frame as it does in the event loop.
        QCoreApplication::processEvents();
        return *bar;
    }
};

}  // namespace mokulo::ui::test
