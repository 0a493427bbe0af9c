#include "ui/stamp_editor.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include "core/first_line_command.h"
#include "core/stamp_store.h"
#include "platform/fonts.h"
#include "platform/twips.h"
#include "ui/controls.h"
#include "ui/qt_text.h"
#include "ui/stamp_list.h"

namespace mokulo::ui {

// The editor window's controls, at their places.
namespace {

const QColor kLightCyan(192, 255, 255);
const QColor kNavy(0, 0, 128);
const QColor kPurple(128, 0, 128);
const QColor kBlue(0, 0, 255);
constexpr double kBigFont = 11.25;
constexpr double kSmallFont = 9.75;

QRect At(double left, double top, double width, double height) {
    return platform::TwipsToPixels(QRectF(left, top, width, height));
}

QPushButton* MakeButton(const QString& caption, const QRectF& twips, QWidget* parent) {
    QPushButton* button = PlaceButton(caption, twips, kBigFont, parent);
    // Enter in the title box must not press a button.
    button->setAutoDefault(false);
    return button;
}

// Labels size themselves to their text, on the window's own background so
// that an example label covers the end of the line beneath it. Without a
// colour of its own a label's text is the window's text colour, the one
// that goes with the light cyan.
QLabel* MakeLabel(const QString& text, double left, double top, double points, const QColor& colour,
                  QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(platform::JapaneseUiFont(points));
    FillBackground(label, kLightCyan);
    if (colour.isValid()) {
        QPalette look = label->palette();
        look.setColor(QPalette::WindowText, colour);
        label->setPalette(look);
    }
    label->move(platform::TwipsToPixels(QPointF(left, top)));
    label->adjustSize();
    return label;
}

}  // namespace

StampEditor::StampEditor(EditorServices services, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::MSWindowsFixedSizeDialogHint),
      services_(std::move(services)) {
    setModal(true);
    FillBackground(this, kLightCyan);
    // These are the measures of the window's inside, where the controls are
    // laid out: taken as outer measures they would cut the body box's lower
    // scroll bar off.
    setFixedSize(platform::TwipsToPixels(QSizeF(9450, 6645)));
    BuildControls();
    FillFromTable();
}

void StampEditor::BuildControls() {
    stampList_ = new StampList(this);
    stampList_->setObjectName(QStringLiteral("stampList"));
    stampList_->setGeometry(At(60, 60, 6135, 1605));
    stampList_->setFont(platform::JapaneseUiFont(kBigFont));

    moveUpButton_ = MakeButton(QStringLiteral("↑上に移動"), QRectF(6240, 0, 1395, 420), this);
    moveUpButton_->setObjectName(QStringLiteral("moveUpButton"));
    moveDownButton_ = MakeButton(QStringLiteral("↓下に移動"), QRectF(6240, 420, 1395, 420), this);
    moveDownButton_->setObjectName(QStringLiteral("moveDownButton"));
    addButton_ = MakeButton(QStringLiteral("新規登録"), QRectF(8100, 0, 1215, 420), this);
    addButton_->setObjectName(QStringLiteral("addButton"));
    changeButton_ = MakeButton(QStringLiteral("変更登録"), QRectF(8100, 420, 1215, 420), this);
    changeButton_->setObjectName(QStringLiteral("changeButton"));
    deleteButton_ = MakeButton(QStringLiteral("削除"), QRectF(8100, 840, 1215, 420), this);
    deleteButton_->setObjectName(QStringLiteral("deleteButton"));
    saveAndCloseButton_ = MakeButton(QStringLiteral("終了"), QRectF(8100, 1260, 1215, 420), this);
    saveAndCloseButton_->setObjectName(QStringLiteral("saveAndCloseButton"));

    auto* divider = new QFrame(this);
    divider->setObjectName(QStringLiteral("divider"));
    divider->setGeometry(At(60, 1740, 9240, 0).adjusted(0, -1, 0, 2));  // 3 pixels wide
    FillBackground(divider, kBlue);

    auto* titleCaption =
        MakeLabel(QStringLiteral("スタンプのタイトル"), 120, 1830, kBigFont, QColor(), this);
    titleCaption->setObjectName(QStringLiteral("titleCaption"));
    titleEdit_ = new QLineEdit(this);
    titleEdit_->setObjectName(QStringLiteral("titleEdit"));
    titleEdit_->setGeometry(At(2280, 1800, 7095, 300));
    titleEdit_->setFont(platform::JapaneseUiFont(kBigFont));

    const QString homePage = ToQString(kMakerHomePage);
    MakeLabel(QStringLiteral("●タイトルの先頭に時刻、または日付と時刻を記入しておくと、その時刻に"
                             "アラームを表示します。"),
              120, 2160, kSmallFont, kNavy, this);
    MakeLabel(QStringLiteral("（記入例：『09:00』･･時刻のみ、『00/08/30 12:30』･･日付と時刻）"
                             "★西暦は下二桁で入力"),
              240, 2400, kSmallFont, kNavy, this);
    MakeLabel(QStringLiteral("●本文の１行目には、『GO』コマンドと『RUN』コマンドが使えます。"), 120,
              2760, kSmallFont, kNavy, this);
    // Each example stands in its sentence in purple: one label, so that
    // screen readers read the sentence, example and all, once.
    const auto withExample = [](const QString& lead, const QString& example) {
        return lead.toHtmlEscaped() + QStringLiteral("<span style=\"color:%1\">%2</span>）")
                                          .arg(kPurple.name(), example.toHtmlEscaped());
    };
    goExampleLabel_ =
        MakeLabel(withExample(QStringLiteral("GO･･･指定したURLのｻｲﾄをWebﾌﾞﾗｳｻﾞで表示(例　"),
                              QStringLiteral("GO ") + homePage),
                  360, 3000, kSmallFont, kNavy, this);
    goExampleLabel_->setObjectName(QStringLiteral("goExampleLabel"));
    runExampleLabel_ = MakeLabel(
        withExample(QStringLiteral("RUN･･･指定したファイル(ﾌﾟﾛｸﾞﾗﾑまたはﾃﾞｰﾀ)を起動（例　"),
                    QStringLiteral("RUN C:\\WINDOWS\\NOTEPAD.EXE")),
        360, 3240, kSmallFont, kNavy, this);
    runExampleLabel_->setObjectName(QStringLiteral("runExampleLabel"));
    goExampleLabel_->setTextFormat(Qt::RichText);
    runExampleLabel_->setTextFormat(Qt::RichText);

    browseButton_ = new QPushButton(QStringLiteral("参照．．"), this);
    browseButton_->setObjectName(QStringLiteral("browseButton"));
    browseButton_->setGeometry(At(8580, 3240, 795, 255));
    browseButton_->setAutoDefault(false);

    bodyEdit_ = new QPlainTextEdit(this);
    bodyEdit_->setObjectName(QStringLiteral("bodyEdit"));
    bodyEdit_->setGeometry(At(60, 3480, 9315, 3045));
    bodyEdit_->setFont(platform::JapaneseUiFont(kBigFont));
    bodyEdit_->setLineWrapMode(QPlainTextEdit::NoWrap);
    bodyEdit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    bodyEdit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // Names for screen readers: the boxes by their labels, the buttons by
    // their captions, with what each does.
    stampList_->setAccessibleName(QStringLiteral("スタンプ"));
    titleEdit_->setAccessibleName(QStringLiteral("スタンプのタイトル"));
    titleEdit_->setAccessibleDescription(
        QStringLiteral("先頭に時刻、または日付と時刻を書くと、その時刻に知らせます"));
    titleCaption->setBuddy(titleEdit_);
    bodyEdit_->setAccessibleName(QStringLiteral("本文"));
    bodyEdit_->horizontalScrollBar()->setAccessibleName(QStringLiteral("本文の横スクロールバー"));
    bodyEdit_->verticalScrollBar()->setAccessibleName(QStringLiteral("本文の縦スクロールバー"));
    divider->setAccessibleName(QStringLiteral("区切り線"));
    bodyEdit_->setAccessibleDescription(
        QStringLiteral("1行目に GO でウェブのアドレス、RUN でファイルを起動します"));
    const std::pair<QPushButton*, const char*> buttons[] = {
        {moveUpButton_, "選んだスタンプを一つ上に移動します"},
        {moveDownButton_, "選んだスタンプを一つ下に移動します"},
        {addButton_, "タイトルと本文を新しいスタンプとして登録します"},
        {changeButton_, "選んだスタンプをタイトルと本文の内容に変えます"},
        {deleteButton_, "選んだスタンプを削除します（本文のファイルはごみ箱へ）"},
        {saveAndCloseButton_, "スタンプを保存して閉じます"},
        {browseButton_, "起動するファイルを選んで本文に RUN の行を書きます"},
    };
    for (const auto& [button, description] : buttons) {
        button->setAccessibleName(button->text());
        button->setAccessibleDescription(QString::fromUtf8(description));
    }

    connect(stampList_, &StampList::RowClicked, this, &StampEditor::ShowSelectedStamp);
    connect(moveUpButton_, &QPushButton::clicked, this, &StampEditor::MoveUp);
    connect(moveDownButton_, &QPushButton::clicked, this, &StampEditor::MoveDown);
    connect(addButton_, &QPushButton::clicked, this, &StampEditor::AddNewStamp);
    connect(changeButton_, &QPushButton::clicked, this, &StampEditor::ChangeSelectedStamp);
    connect(deleteButton_, &QPushButton::clicked, this, &StampEditor::DeleteSelectedStamp);
    connect(saveAndCloseButton_, &QPushButton::clicked, this, &StampEditor::SaveAndClose);
    connect(browseButton_, &QPushButton::clicked, this, &StampEditor::BrowseForProgram);
}

QString StampEditor::BodyText() const {
    QString text = bodyEdit_->toPlainText();
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return text;
}

void StampEditor::SetBodyText(const QString& text) {
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    bodyEdit_->setPlainText(shown);
}

// What the editor's buttons and list do.
void StampEditor::FillFromTable() {
    move(0, 0);
    setWindowTitle(QStringLiteral("スタンプデータの登録・変更・削除 "));
    stampList_->RefillStampList(*services_.stamps);
    bodyEdit_->clear();
    titleEdit_->clear();
}

void StampEditor::ShowMessage(const EditRefusal& refusal) {
    services_.messages->Show(ToQString(refusal.text), refusal.icon, ToQString(refusal.title));
}

void StampEditor::ShowSelectedStamp() {
    const int row = stampList_->SelectedRow();
    const std::optional<StampBody> body =
        ReadStampBody(*services_.stamps, services_.dataFolder, row);
    if (!body) {
        return;
    }
    titleEdit_->setText(ToQString(services_.stamps->Slot(row + 1).Title));
    // A body too large to show leaves the body box as it was.
    if (const auto* refused = std::get_if<EditRefusal>(&*body)) {
        ShowMessage(*refused);
        return;
    }
    SetBodyText(ToQString(std::get<std::u16string>(*body)));
}

void StampEditor::MoveUp() {
    ShowMove(MoveStampUp(*services_.stamps, stampList_->SelectedRow()));
}

void StampEditor::MoveDown() {
    ShowMove(MoveStampDown(*services_.stamps, stampList_->SelectedRow()));
}

void StampEditor::ShowMove(const MoveResult& moved) {
    if (moved.refusal) {
        ShowMessage(*moved.refusal);
        return;
    }
    stampList_->RefillStampList(*services_.stamps);
    // Selecting from here runs the row click: the moved stamp's title and
    // body come back into the boxes.
    stampList_->SelectRow(moved.selectRow);
}

void StampEditor::AddNewStamp() {
    ShowEdit(AddStamp(*services_.stamps, services_.dataFolder, ToU16String(titleEdit_->text()),
                      ToU16String(BodyText()), services_.freshNumbers));
}

void StampEditor::ChangeSelectedStamp() {
    ShowEdit(ChangeStamp(*services_.stamps, services_.dataFolder, stampList_->SelectedRow(),
                         ToU16String(titleEdit_->text()), ToU16String(BodyText()),
                         services_.freshNumbers));
}

void StampEditor::DeleteSelectedStamp() {
    ShowEdit(DeleteStamp(*services_.stamps, services_.dataFolder, stampList_->SelectedRow(),
                         services_.discardFile));
}

void StampEditor::ShowEdit(const std::optional<EditRefusal>& refusal) {
    if (refusal) {
        ShowMessage(*refusal);
        return;
    }
    // No row stays selected; the boxes keep their text.
    stampList_->RefillStampList(*services_.stamps);
}

SaveOutcome StampEditor::SaveIndex() {
    return SaveEditedStamps(services_.dataFolder, *services_.stamps, services_.clock->Now(),
                            ReplaceDurably, services_.discardFile);
}

void StampEditor::SaveAndClose() {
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

void StampEditor::BrowseForProgram() {
    const std::optional<QString> chosen = services_.openFileDialog->Choose(this, fileName_);
    if (!chosen) {
        return;
    }
    fileName_ = *chosen;
    SetBodyText(ToQString(RunLineFor(ToU16String(fileName_))));
    bodyEdit_->setFocus();
}

}  // namespace mokulo::ui
