// Start-up and shut-down of the bar.
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include "core/placement_file.h"
#include "core/stamp_store.h"
#include "platform/message_box.h"
#include "platform/topmost.h"
#include "platform/twips.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/qt_text.h"
#include "ui/stamp_list.h"

namespace mokulo::ui {

namespace {

constexpr char16_t kAlreadyRunning[] = u"すでに起動されています。";

}  // namespace

bool form1::Form_Load() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSizeF screenTwips = platform::PixelsToTwips(screen->geometry().size());
    const Placement designOuter = OuterTwips();
    const Placement start = StartPlacement(designOuter.Width, designOuter.Height,
                                           static_cast<float>(screenTwips.width()),
                                           static_cast<float>(screenTwips.height()));
    SetOuterTwips(start);

    if (services_.anotherInstanceRunning && services_.anotherInstanceRunning()) {
        services_.messages->Show(Q(kAlreadyRunning), MessageIcon::None, QString());
        return false;
    }

    // Only now that this copy may run is anything written, its folder first.
    if (services_.makeAppFolder) {
        if (const std::u16string error = services_.makeAppFolder(); !error.empty()) {
            ShowError(Q(error));
            return false;
        }
    }

    const std::filesystem::path& folder = services_.appFolder;
    std::error_code ec;
    if (!std::filesystem::exists(StampIndexPath(folder), ec)) {
        if (auto error = CreateDefaultStamps(folder, services_.usageText)) {
            ShowError(Q(FileErrorMessage(*error)));
        }
    }
    // Without the stamps the program must not run: closing the editor would
    // write an empty index over the one it failed to read.
    if (auto error = LoadStampIndex(folder, session_.Stamps())) {
        ShowError(Q(FileErrorMessage(*error)));
        return false;
    }
    RefillStampList();

    if (!std::filesystem::exists(PlacementFilePath(folder), ec)) {
        SavePlacement();
    }
    const Placement saved = ReadPlacementFile(folder).value_or(start);
    const Placement placed = PullBackOnScreen(saved, static_cast<float>(screenTwips.width()),
                                              static_cast<float>(screenTwips.height()));
    SetOuterTwips(placed);

    platform::MakeTopmost(this);
    Apply(session_.Started(placed.Height));
    StartTimer1();
    return true;
}

void form1::Form_QueryUnload() {
    SavePlacement();
}

void form1::SavePlacement() {
    if (auto error = WritePlacementFile(services_.appFolder, OuterTwips())) {
        ShowError(Q(FileErrorMessage(*error)));
    }
}

void form1::Command1_Click() {
    EditorServices editor;
    editor.stamps = &session_.Stamps();
    editor.appFolder = services_.appFolder;
    editor.messages = services_.messages;
    editor.openFileDialog = services_.openFileDialog;
    editor.afterSave = [this] { Apply(session_.EditorClosed()); };
    // Modal: the bar takes no input meanwhile, but its clock and alarms go on.
    Form2 dialog(std::move(editor), this);
    dialog.exec();
    stampList_->setFocus();
}

void form1::Command3_Click() {
    close();
    // Any alarm window goes with the bar.
    QApplication::exit(0);
}

void form1::ShowError(const QString& text) {
    services_.messages->Show(text, MessageIcon::Stop, QString());
}

}  // namespace mokulo::ui
