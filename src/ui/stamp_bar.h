#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include "core/bar_session.h"
#include "core/placement.h"
#include "platform/file_watch.h"
#include "ui/alarm_window.h"
#include "ui/bar_frame.h"
#include "ui/bar_menu.h"
#include "ui/bar_services.h"
#include "ui/calculator_keys.h"

class QPushButton;

// The bar: a clock in the caption, two buttons and the list of stamps, in a
// frame of its own. It turns window events into calls of the bar's session,
// which holds the program's state and rules, and carries out the effects
// each call returns.
namespace mokulo::ui {

class StampEditor;
class StampList;

class StampBar : public BarFrame {
    Q_OBJECT
  public:
    explicit StampBar(BarServices services);
    ~StampBar() override;

    // Start-up, before the bar is first shown. False when the program must
    // end at once (another copy runs, or the stamps cannot be read).
    bool Start();
    // After a start that ended early: the program's exit status.
    int StartExitStatus() const { return startExitStatus_; }

    // Saves the bar's place and size; runs on every close of the bar.
    void SavePlace();

    // The system asks the program to end (a termination signal, logging
    // out). Nobody need be there to answer a box, so nothing waits for one:
    // SaveUnattended, then the editor and the bar close and the program ends,
    // with status 0, or 1 when something could not be saved.
    void Terminate();
    // Saves without a box what closing would: the editor's work, if it is
    // open, as its "終了" saves it, then the bar's place. What could not be
    // saved is said on standard error. The windows stay; the desktop session
    // ending asks this alone, as it may yet be cancelled. False when
    // something could not be saved.
    bool SaveUnattended();

    // What the window's handlers work on; tests read them.
    BarSession& Session() { return session_; }
    const Calculator& Calc() const { return session_.Calc(); }
    const RollDown& Roll() const { return session_.Roll(); }
    AlarmWindow* ShownAlarm() const { return alarmWindow_; }
    BarMenu& Menu() { return menu_; }

    // The clock in the caption, then the alarms; every second.
    void ClockTick();
    // A calculation left alone a minute gives the caption back to the clock.
    void CalcTimedOut();
    // A double-click on the green surface or the list rolls the bar down to
    // the screen's bottom, or back up.
    void ToggleRollDown();
    // Refills the bar's list from the stamps; no row stays selected.
    void RefillStampList();

    // The bar's outer measures (its own frame and caption included), in twips.
    TwipsRect OuterTwips() const;
    void SetOuterTwips(const TwipsRect& placement);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // The 登 button: the stamp editor, modal; its 終了 hands the stamps back.
    void OpenEditor();
    void Quit();
    // The row clicked in the list goes to the clipboard, or runs its command.
    void UseSelectedStamp();
    void ShowAlarmWindow(const std::u16string& title);
    // Carries out what the session answered, and what it answers to that.
    void Apply(const BarEffects& effects);
    // The next clock tick, just after the wall clock's second turns.
    void ScheduleNextTick();
    // Where the menu opens when a key asks for it, in screen coordinates.
    QPoint KeyboardMenuPlace() const;

    QPushButton* editorButton_ = nullptr;  // "登": the stamp editor
    QPushButton* quitButton_ = nullptr;    // "終": quit
    StampList* stampList_ = nullptr;
    QTimer clockTimer_{this};  // the clock and the alarms, every second
    QTimer calcTimer_{this};   // ends a calculation left alone a minute

    BarServices services_;
    BarSession session_;
    BarMenu menu_;
    CalculatorKeys keys_;
    QPointer<AlarmWindow> alarmWindow_;
    QPointer<StampEditor> editor_;  // while the editor is open
    bool placeSaved_ = false;       // by Terminate: its closing saves nothing more
    // stamp.dat changed by another program shows in the list and the alarms.
    platform::FileWatch* indexWatch_ = nullptr;
    // A second look at stamp.dat's new bytes before they are taken.
    QTimer indexRecheck_{this};
    // The twips last asked for and the pixels they became: while the bar
    // still stands there, its measures are those twips, not their rounding
    // (1000 twips are 66.7 pixels, and must save as 1000).
    TwipsRect setTwips_;
    QRect setPixels_;
    // Since the last size that came while a mouse button was held.
    QElapsedTimer lastDrag_;
    int startExitStatus_ = 0;
};

}  // namespace mokulo::ui
