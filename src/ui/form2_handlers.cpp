// What the editor's buttons and list do.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/stamp_store.h"
#include "ui/form2.h"
#include "ui/qt_text.h"
#include "ui/stamp_list.h"

namespace mokulo::ui {

void Form2::Form_Load() {
    move(0, 0);
    setWindowTitle(QStringLiteral("スタンプデータの登録・変更・削除 "));
    List1->RefillStampList(*services_.stamps);
    Text1->clear();
    Text2->clear();
}

void Form2::Refuse(const EditRefusal& refusal) {
    services_.messages->Show(Q(refusal.text), refusal.icon, Q(refusal.title));
}

void Form2::List1_Click() {
    const int row = List1->SelectedRow();
    if (row < 0 || row + 1 > services_.stamps->StampCount()) {
        return;
    }
    Text2->setText(List1->item(row)->text());
    const mokulo::BodyText body =
        ReadBodyText(services_.appFolder, services_.stamps->Slot(row + 1).FileNumber);
    if (std::holds_alternative<BodyTooLarge>(body)) {
        services_.messages->Show(Q(kBodyTooLargeMessage), MessageIcon::Stop, QString());
        return;
    }
    SetBodyText(Q(std::get<std::u16string>(body)));
}

void Form2::Command1_Click() {
    ShowMove(MoveStampUp(*services_.stamps, List1->SelectedRow()));
}

void Form2::Command2_Click() {
    ShowMove(MoveStampDown(*services_.stamps, List1->SelectedRow()));
}

void Form2::ShowMove(const MoveResult& moved) {
    if (moved.refusal) {
        Refuse(*moved.refusal);
        return;
    }
    List1->RefillStampList(*services_.stamps);
    // Selecting from here runs the row click: the moved stamp's title and
    // body come back into the boxes.
    List1->SelectRow(moved.selectRow);
}

void Form2::Command3_Click() {
    ShowEdit(AddStamp(*services_.stamps, services_.appFolder, U(Text2->text()), U(BodyText())));
}

void Form2::Command4_Click() {
    ShowEdit(ChangeStamp(*services_.stamps, services_.appFolder, List1->SelectedRow(),
                         U(Text2->text()), U(BodyText())));
}

void Form2::Command5_Click() {
    ShowEdit(DeleteStamp(*services_.stamps, services_.appFolder, List1->SelectedRow()));
}

void Form2::ShowEdit(const std::optional<EditRefusal>& refusal) {
    if (refusal) {
        Refuse(*refusal);
        return;
    }
    // No row stays selected; the boxes keep their text.
    List1->RefillStampList(*services_.stamps);
}

void Form2::Command6_Click() {
    // If the index cannot be written the editor stays open: the work in it
    // is not lost, and the user can make room and try again.
    if (auto refusal = SaveEditedStamps(services_.appFolder, *services_.stamps)) {
        Refuse(*refusal);
        return;
    }
    if (services_.afterSave) {
        services_.afterSave();
    }
    accept();
}

void Form2::Command7_Click() {
    const std::optional<QString> chosen = services_.openFileDialog->Choose(this, fileName_);
    if (!chosen) {
        return;
    }
    fileName_ = *chosen;
    SetBodyText(QStringLiteral("RUN ") + fileName_);
    Text1->setFocus();
}

}  // namespace mokulo::ui
