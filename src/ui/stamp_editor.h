#pragma once

#include <QDialog>

#include <filesystem>
#include <functional>
#include <optional>

#include "core/stamp_editing.h"
#include "core/stamp_table.h"
#include "platform/message_box.h"
#include "platform/open_file_dialog.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The stamp editor: lists the stamps, shows the one clicked, moves, adds,
// changes and deletes stamps, and on "終了" writes the index. It works on
// the bar's table directly; body files change at once.
namespace mokulo::ui {

class StampList;

struct EditorServices {
    StampTable* stamps = nullptr;
    const Clock* clock = nullptr;  // names the file that keeps an outside change
    std::filesystem::path dataFolder;
    platform::MessageBoxes* messages = nullptr;
    platform::OpenFileDialog* openFileDialog = nullptr;
    // Where a deleted stamp's body file goes, and a changed one's old body.
    RemoveFunction discardFile = RemoveFile;
    // Where new body-file numbers come from.
    NumberSource freshNumbers = RandomFileNumbers();
    // The bar's part of closing, once the index is written: its list, the
    // alarms and the calculator.
    std::function<void()> afterSave;
};

class StampEditor : public QDialog {
    Q_OBJECT
  public:
    StampEditor(EditorServices services, QWidget* owner);

    // The body box's text with CR LF line breaks, as stamps keep them.
    QString BodyText() const;
    void SetBodyText(const QString& text);

    // The save of "終了" alone: writes stamp.dat from the table and shows
    // nothing, so that an end nobody is there to answer (the system ending
    // the program) keeps the work in the editor; the caller says what came
    // back. The editor stays open.
    SaveOutcome SaveIndex();

  protected:
    // There is no way out but "終了", which saves.
    void reject() override {}

  private:
    // At the top left, every stamp listed, none selected, the boxes empty.
    void FillFromTable();
    void BuildControls();
    void ShowSelectedStamp();
    void MoveUp();
    void MoveDown();
    void AddNewStamp();
    void ChangeSelectedStamp();
    void DeleteSelectedStamp();
    void SaveAndClose();
    // An Open dialog: the file chosen becomes a RUN line, the whole body.
    void BrowseForProgram();
    void ShowMove(const MoveResult& moved);
    void ShowEdit(const std::optional<EditRefusal>& refusal);
    void ShowMessage(const EditRefusal& refusal);

    // Each control's object name is its member's name without the underscore.
    StampList* stampList_ = nullptr;
    QPushButton* moveUpButton_ = nullptr;        // "↑上に移動"
    QPushButton* moveDownButton_ = nullptr;      // "↓下に移動"
    QPushButton* addButton_ = nullptr;           // "新規登録"
    QPushButton* changeButton_ = nullptr;        // "変更登録"
    QPushButton* deleteButton_ = nullptr;        // "削除"
    QPushButton* saveAndCloseButton_ = nullptr;  // "終了": saves the index
    QPushButton* browseButton_ = nullptr;        // "参照．．": a file to run
    QLineEdit* titleEdit_ = nullptr;
    QPlainTextEdit* bodyEdit_ = nullptr;
    QLabel* goExampleLabel_ = nullptr;   // the GO line, its example in purple
    QLabel* runExampleLabel_ = nullptr;  // the RUN line, its example in purple

    EditorServices services_;
    QString fileName_;  // the Open dialog's last choice, offered again
};

}  // namespace mokulo::ui
