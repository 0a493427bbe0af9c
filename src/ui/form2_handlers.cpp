// What the editor's buttons and list do.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/first_line_command.h"
#include "core/stamp_store.h"
#include "ui/form2.h"
#include "ui/qt_text.h"
#include "ui/stamp_list.h"

namespace mokulo::ui {

void Form2::Form_Load() {
    move(0, 0);
    setWindowTitle(QStringLiteral("スタンプデータの登録・変更・削除 "));
    stampList_->RefillStampList(*services_.stamps);
    bodyEdit_->clear();
    titleEdit_->clear();
}

void Form2::ShowMessage(const EditRefusal& refusal) {
    services_.messages->Show(Q(refusal.text), refusal.icon, Q(refusal.title));
}

void Form2::List1_Click() {
    const int row = stampList_->SelectedRow();
    const std::optional<StampBody> body =
        ReadStampBody(*services_.stamps, services_.appFolder, row);
    if (!body) {
        return;
    }
    titleEdit_->setText(Q(services_.stamps->Slot(row + 1).Title));
    // A body too large to show leaves the body box as it was.
    if (const auto* refused = std::get_if<EditRefusal>(&*body)) {
        ShowMessage(*refused);
        return;
    }
    SetBodyText(Q(std::get<std::u16string>(*body)));
}

void Form2::Command1_Click() {
    ShowMove(MoveStampUp(*services_.stamps, stampList_->SelectedRow()));
}

void Form2::Command2_Click() {
    ShowMove(MoveStampDown(*services_.stamps, stampList_->SelectedRow()));
}

void Form2::ShowMove(const MoveResult& moved) {
    if (moved.refusal) {
        ShowMessage(*moved.refusal);
        return;
    }
    stampList_->RefillStampList(*services_.stamps);
    // Selecting from here runs the row click: the moved stamp's title and
    // body come back into the boxes.
    stampList_->SelectRow(moved.selectRow);
}

void Form2::Command3_Click() {
    ShowEdit(AddStamp(*services_.stamps, services_.appFolder, U(titleEdit_->text()), U(BodyText()),
                      services_.freshNumbers));
}

void Form2::Command4_Click() {
    ShowEdit(ChangeStamp(*services_.stamps, services_.appFolder, stampList_->SelectedRow(),
                         U(titleEdit_->text()), U(BodyText()), services_.freshNumbers));
}

void Form2::Command5_Click() {
    ShowEdit(DeleteStamp(*services_.stamps, services_.appFolder, stampList_->SelectedRow(),
                         services_.discardFile));
}

void Form2::ShowEdit(const std::optional<EditRefusal>& refusal) {
    if (refusal) {
        ShowMessage(*refusal);
        return;
    }
    // No row stays selected; the boxes keep their text.
    stampList_->RefillStampList(*services_.stamps);
}

SaveOutcome Form2::SaveIndex() {
    return SaveEditedStamps(services_.appFolder, *services_.stamps, services_.clock->Now(),
                            ReplaceDurably, services_.discardFile);
}

void Form2::Command6_Click() {
    // If the index cannot be written the editor stays open: the work in it
    // is not lost, and the user can make room and try again.
    const SaveOutcome saved = SaveIndex();
    if (saved.refusal) {
        ShowMessage(*saved.refusal);
        return;
    }
    if (services_.afterSave) {
        services_.afterSave();
    }
    // Said once the bar has taken the stamps in, so that no box stands
    // between the steps of closing.
    if (saved.notice) {
        ShowMessage(*saved.notice);
    }
    accept();
}

void Form2::Command7_Click() {
    const std::optional<QString> chosen = services_.openFileDialog->Choose(this, fileName_);
    if (!chosen) {
        return;
    }
    fileName_ = *chosen;
    SetBodyText(Q(RunLineFor(U(fileName_))));
    bodyEdit_->setFocus();
}

}  // namespace mokulo::ui
