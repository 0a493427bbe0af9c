#pragma once

#include <QPointer>
#include <QTimer>

#include "core/bar_session.h"
#include "core/placement.h"
#include "platform/file_watch.h"
#include "ui/alarm_window.h"
#include "ui/bar_frame.h"
#include "ui/bar_services.h"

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
    bool Form_Load();
    // After a start that ended early: the program's exit status.
    int StartExitStatus() const { return startExitStatus_; }

    // Saves the bar's place and size; runs on every close of the bar.
    void Form_QueryUnload();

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

    void ClockTick();
    void Timer2_Timer();
    void Form_Resize();
    void Form_DblClick();
    // The bar's key preview: false when the character is swallowed.
    bool Form_KeyPress(int keyascii);
    void Form_KeyDown(int keycode);
    // Refills the bar's list from the stamps; no row stays selected.
    void RefillStampList();

    // The menu of a right-click on the caption strip or the green surface,
    // and its items.
    void ShowBarMenu(const QPoint& globalPos);
    void Menu_Autostart(bool on);
    void Menu_Usage();
    void Menu_About();

    // The bar's outer measures (its own frame and caption included), in twips.
    Placement OuterTwips() const;
    void SetOuterTwips(const Placement& placement);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Command1_Click();
    void Command3_Click();
    void List1_Click();
    void List1_DblClick();
    void ShowAlarmWindow(const std::u16string& title);
    // Carries out what the session answered, and what it answers to that.
    void Apply(const BarEffects& effects);
    void StartTimer1();

    // The controls, each with the design's name as its object name.
    QPushButton* registerButton_ = nullptr;  // Command1 "登": the stamp editor
    QPushButton* quitButton_ = nullptr;      // Command3 "終": quit
    StampList* stampList_ = nullptr;         // List1
    QTimer clockTimer_{this};                // Timer1: the clock and the alarms, every second
    QTimer calcTimer_{this};                 // Timer2: ends a calculation left alone a minute

    BarServices services_;
    BarSession session_;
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
    Placement setTwips_;
    QRect setPixels_;
    int startExitStatus_ = 0;
};

}  // namespace mokulo::ui
