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
    RefillStampList();
    Text1->clear();
    Text2->clear();
}

void Form2::RefillStampList() {
    const QSignalBlocker quiet(List1);
    List1->clear();
    for (const StampEntry& entry : services_.stamps->Slots) {
        List1->addItem(Q(entry.Title));
    }
    List1->clearSelection();
}

void Form2::Refuse(const EditRefusal& refusal) {
    services_.messages->Show(Q(refusal.text), refusal.flags, Q(refusal.title));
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
        services_.messages->Show(Q(kBodyTooLargeMessage), platform::kMessageStopIcon, QString());
        return;
    }
    SetBodyText(Q(std::get<std::u16string>(body)));
}

void Form2::Command1_Click() {
    const MoveResult moved = MoveStampUp(*services_.stamps, List1->SelectedRow());
    if (moved.refusal) {
        Refuse(*moved.refusal);
        return;
    }
    RefillStampList();
    List1->SelectRow(moved.selectRow);
}

void Form2::Command2_Click() {
    const MoveResult moved = MoveStampDown(*services_.stamps, List1->SelectedRow());
    if (moved.refusal) {
        Refuse(*moved.refusal);
        return;
    }
    RefillStampList();
    List1->SelectRow(moved.selectRow);
}

void Form2::Command3_Click() {
    if (auto refusal =
            AddStamp(*services_.stamps, services_.appFolder, U(Text2->text()), U(BodyText()))) {
        Refuse(*refusal);
        return;
    }
    RefillStampList();
}

void Form2::Command4_Click() {
    if (auto refusal = ChangeStamp(*services_.stamps, services_.appFolder, List1->SelectedRow(),
                                   U(Text2->text()), U(BodyText()))) {
        Refuse(*refusal);
        return;
    }
    RefillStampList();
}

void Form2::Command5_Click() {
    if (auto refusal = DeleteStamp(*services_.stamps, services_.appFolder, List1->SelectedRow())) {
        Refuse(*refusal);
        return;
    }
    RefillStampList();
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
