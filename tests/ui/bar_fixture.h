#pragma once

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <initializer_list>
#include <memory>

#include "core/local_time.h"
#include "find_control.h"
#include "test_doubles.h"
#include "test_support.h"
#include "ui/alarm_window.h"
#include "ui/stamp_bar.h"
#include "ui/stamp_editor.h"
#include "ui/stamp_list.h"

namespace mokulo::ui::test {

using mokulo::test::Control;
using mokulo::test::FakeClock;
using mokulo::test::ReadBytes;
using mokulo::test::WriteBytes;

// A moment on Sunday 2026/12/13.
inline LocalDateTime At(int hour, int minute, int second = 0) {
    return mokulo::test::At(2026, 12, 13, hour, minute, second, 1);
}

// A mouse click on a row of a list of stamps, as the user makes it.
inline void ClickRow(StampList* list, int row) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(row)).center());
}

// A press on a row, the pointer moved with the button held through `path`
// (viewport points, maybe outside it) and the button let go at its end.
inline void DragFromRow(StampList* list, int row, std::initializer_list<QPoint> path) {
    QWidget* viewport = list->viewport();
    QPoint at = list->visualItemRect(list->item(row)).center();
    QTest::mousePress(viewport, Qt::LeftButton, {}, at);
    for (const QPoint& next : path) {
        QTest::mouseMove(viewport, (at + next) / 2);
        QTest::mouseMove(viewport, next);
        at = next;
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
}

// Each window's controls, found once by their object names.
struct BarControls {
    StampList* stampList = nullptr;
    QPushButton* editorButton = nullptr;
    QPushButton* quitButton = nullptr;
    QTimer* clockTimer = nullptr;
    QTimer* calcTimer = nullptr;
};

struct EditorControls {
    StampList* stampList = nullptr;
    QPushButton* moveUpButton = nullptr;
    QPushButton* moveDownButton = nullptr;
    QPushButton* addButton = nullptr;
    QPushButton* changeButton = nullptr;
    QPushButton* deleteButton = nullptr;
    QPushButton* saveAndCloseButton = nullptr;
    QPushButton* browseButton = nullptr;
    QLineEdit* titleEdit = nullptr;
    QPlainTextEdit* bodyEdit = nullptr;
    QLabel* goExampleLabel = nullptr;
};

struct AlarmControls {
    QLabel* titleLabel = nullptr;
    QPushButton* okButton = nullptr;
};

inline BarControls ControlsOf(const StampBar& bar) {
    return {Control<StampList>(bar, "stampList"), Control<QPushButton>(bar, "editorButton"),
            Control<QPushButton>(bar, "quitButton"), Control<QTimer>(bar, "clockTimer"),
            Control<QTimer>(bar, "calcTimer")};
}

inline EditorControls ControlsOf(const StampEditor& editor) {
    return {Control<StampList>(editor, "stampList"),
            Control<QPushButton>(editor, "moveUpButton"),
            Control<QPushButton>(editor, "moveDownButton"),
            Control<QPushButton>(editor, "addButton"),
            Control<QPushButton>(editor, "changeButton"),
            Control<QPushButton>(editor, "deleteButton"),
            Control<QPushButton>(editor, "saveAndCloseButton"),
            Control<QPushButton>(editor, "browseButton"),
            Control<QLineEdit>(editor, "titleEdit"),
            Control<QPlainTextEdit>(editor, "bodyEdit"),
            Control<QLabel>(editor, "goExampleLabel")};
}

inline AlarmControls ControlsOf(const AlarmWindow& alarm) {
    return {Control<QLabel>(alarm, "titleLabel"), Control<QPushButton>(alarm, "okButton")};
}

// A bar in a folder of its own, with every service replaced by a stand-in
// that records what the bar asked of it.
struct BarFixture {
    QTemporaryDir dir;
    FakeClock clock;
    mokulo::test::RecordingMessageBoxes messages;
    mokulo::test::FakeClipboard clipboard;
    mokulo::test::RecordingShellOpener shell;
    mokulo::test::CountingBeeper beeper;
    mokulo::test::FakeAutostart autostart;
    bool otherInstance = false;
    int foldersMade = 0;
    std::u16string folderError;  // what making the folder answers
    std::unique_ptr<StampBar> bar;
    BarControls controls;  // the bar's

    std::filesystem::path folder() const { return dir.path().toStdString(); }

    // The bar, made but not started.
    StampBar& Create() {
        BarServices services;
        services.dataFolder = folder();
        services.usageText = folder() / "stamp.txt";
        services.clock = &clock;
        services.messages = &messages;
        services.clipboard = &clipboard;
        services.shell = &shell;
        services.beeper = &beeper;
        services.autostart = &autostart;
        services.freeResourcePercent = [] { return 57; };
        services.freshNumbers = {};  // the numbers above the highest, in turn
        services.anotherInstanceRunning = [this] { return otherInstance; };
        services.makeDataFolder = [this] {
            ++foldersMade;
            return folderError;
        };
        bar = std::make_unique<StampBar>(services);
        controls = ControlsOf(*bar);
        return *bar;
    }

    // Start-up as the program runs it: load, then show.
    StampBar& StartShown() {
        Create();
        if (!bar->Start()) {
            return *bar;
        }
        bar->show();
        // Let the bar settle into its frame as it does in the event loop.
        QCoreApplication::processEvents();
        return *bar;
    }
};

}  // namespace mokulo::ui::test
