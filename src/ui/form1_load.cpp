// Start-up and shut-down of the bar.
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include "core/placement.h"
#include "core/stamp_store.h"
#include "platform/fallback_log.h"
#include "platform/message_box.h"
#include "platform/screens.h"
#include "platform/topmost.h"
#include "platform/twips.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/qt_text.h"
#include "ui/stamp_list.h"

namespace mokulo::ui {

// Returns false when the session refuses to run, leaving its exit status in startExitStatus_;
// otherwise it places the bar, starts watching the stamp index and the data folder, and starts the
// clock.
bool form1::Form_Load() {
    // The constructor's size gives the width and height of the first placement; front() needs
    // ScreenAreas to return at least one screen.
    const Placement designOuter = OuterTwips();
    StartQuestions questions;
    questions.screens = platform::ScreenAreas();
    questions.start =
        StartPlacementOn(designOuter.Width, designOuter.Height, questions.screens.front());
    SetOuterTwips(questions.start);
    questions.usageText = services_.usageText;
    questions.anotherInstanceRunning = services_.anotherInstanceRunning;
    questions.makeAppFolder = services_.makeAppFolder;
    questions.discardFile = services_.discardFile;
    questions.freshNumbers = services_.freshNumbers;

    const StartAnswer answer = session_.Load(questions);
    // Every start-up message is shown in turn, whether or not the bar goes on to run.
    for (const BarMessage& message : answer.messages) {
        services_.messages->Show(Q(message.text), message.icon, Q(message.title));
    }
    if (!answer.run) {
        startExitStatus_ = answer.exitStatus;
        return false;
    }
    RefillStampList();
    SetOuterTwips(answer.placed);
    platform::MakeTopmost(this);
    Apply(session_.Started(answer.placed.Height));
    // A change reported by the watcher and the one-shot recheck both end in the same session call;
    // Apply starts the recheck when an effect asks for it.
    indexWatch_ = new platform::FileWatch(Q(PathText(StampIndexPath(services_.appFolder))), this);
    indexWatch_->AlsoWatchFolder(Q(PathText(services_.appFolder / "data")));
    connect(indexWatch_, &platform::FileWatch::Changed, this,
            [this] { Apply(session_.IndexChangedOnDisk()); });
    indexRecheck_.setSingleShot(true);
    indexRecheck_.setInterval(kIndexRecheckMs);
    connect(&indexRecheck_, &QTimer::timeout, this,
            [this] { Apply(session_.IndexChangedOnDisk()); });
    // The first tick is scheduled only now, so no tick reaches a session that has not loaded.
    StartTimer1();
    return true;
}

void form1::Form_QueryUnload() {
    Apply(session_.Closing(OuterTwips()));
}

// Saves without any box: each failure or notice goes to the unattended log, and the result is
// false if the editor's index could not be saved or closing reported a message.
bool form1::SaveUnattended() {
    bool saved = true;
    if (editor_) {
        const SaveOutcome outcome = editor_->SaveIndex();
        if (outcome.refusal) {
            platform::LogUnattended(Q(outcome.refusal->text));
            saved = false;
        }
        // Where an outside version of stamp.dat was kept is worth knowing
        // even when no box can say it.
        if (outcome.notice) {
            platform::LogUnattended(Q(outcome.notice->text));
        }
    }
    // Closing is asked of the session directly, not through Apply, so its message is logged
    // instead of shown.
    if (const BarEffects closing = session_.Closing(OuterTwips()); closing.message) {
        platform::LogUnattended(Q(closing.message->text));
        saved = false;
    }
    return saved;
}

// placeSaved_ is set before close() so that closeEvent does not save the place a second time; the
// exit code is 1 when anything failed to save.
void form1::Terminate() {
    const bool saved = SaveUnattended();
    if (editor_) {
        // accept() ends the editor's exec() loop, so that the editor's caller can return.
        editor_->accept();
    }
    placeSaved_ = true;
    close();
    // Every event loop ends, a box's or the editor's too.
    QApplication::exit(saved ? 0 : 1);
}

// The editor is given the session's own stamp store, so its edits act on the stamps the bar uses;
// after a successful save the session hears EditorClosed.
void form1::Command1_Click() {
    EditorServices editor;
    editor.stamps = &session_.Stamps();
    editor.clock = services_.clock;
    editor.appFolder = services_.appFolder;
    editor.messages = services_.messages;
    editor.openFileDialog = services_.openFileDialog;
    editor.discardFile = services_.discardFile;
    editor.freshNumbers = services_.freshNumbers;
    editor.afterSave = [this] { Apply(session_.EditorClosed()); };
    // Modal: the bar takes no input meanwhile, but its clock and alarms go on.
    session_.EditorOpened();
    Form2 dialog(std::move(editor), this);
    editor_ = &dialog;
    dialog.exec();
    // Focus goes back to the list, where the constructor first put it.
    stampList_->setFocus();
}

// Unlike Terminate, this leaves saving the place to closeEvent, since placeSaved_ is still false
// here.
void form1::Command3_Click() {
    close();
    // Any alarm window goes with the bar.
    QApplication::exit(0);
}

}  // namespace mokulo::ui
