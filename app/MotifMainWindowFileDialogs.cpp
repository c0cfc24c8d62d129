// MotifMainWindowFileDialogs: the main window's thresholds and masks file dialogs, through which the File menu's file actions run.
#include "app/MotifMainWindowFileDialogs.h"

#include "app/MotifMainWindowView.h"
#include "toolkit/BtDirs.h"
#include "widgets/BwMessageBox.h"
#include "widgets/BwShowStatus.h"

namespace {

constexpr const char* kOverwriteQuestion = "File exists.  Overwrite?";

// How a dialog is made: its name, the directory it starts in and its filter. Its directory
// history is its own, kept under its name: the thresholds directories are no choice for masks.
struct DialogKind {
    // Serves both as the widget's name and as the key of the directory history.
    const char* name;
    // A function and not a path, so the directory is looked up only when the dialog is first
    // created.
    BtStr (*directory)();
    const char* filter;
};

constexpr DialogKind kThresholdsDialog = {"thresholdsFileSelectionDialog", BtThresholdsDir, "*.thr"};
constexpr DialogKind kMasksDialog = {"masksFileSelectionDialog", BtMasksDir, "*.msk"};

// Every other action counts as a masks action and gets the masks dialog.
bool isThresholdsAction(MainWindowFileMenus::Action action) {
    return action == MainWindowFileMenus::Action::OpenThresholds || action == MainWindowFileMenus::Action::SaveThresholds;
}

}  // namespace

// The rules' outcome shown over widget; dialog, when given, is the file dialog whose OK ran them.
class MotifMainWindowFileDialogs::Over final : public MainWindowFileMenus::FileDialog {
public:
    // dialog may be null for a rule that needs no file; selectedPath then returns a default BtStr.
    Over(Widget widget, BwFSDialog* dialog) : widget(widget), dialog(dialog) {}

    bool showStatus() override { return BwShowPendingErrors(widget); }
    void showRefusal(const char* text) override { BwErrorBox(widget, text); }
    BtStr selectedPath() override { return dialog != nullptr ? dialog->selectedPath() : BtStr(); }
    // Only the answer 1 allows the overwrite; any other result keeps the file.
    bool allowsOverwrite(const BtStr&) override { return BwAskYesNo(widget, kOverwriteQuestion) == 1; }

private:
    Widget widget;
    BwFSDialog* dialog;
};

MotifMainWindowFileDialogs::MotifMainWindowFileDialogs(MotifMainWindowView& view, CameraSystemInterface& cameraSystem,
                                                       RectangularMasksInterface& masks, MainWindowPresets& presets,
                                                       std::function<void()> thresholdsApplied)
    : view(view), rules(cameraSystem, masks, presets, std::move(thresholdsApplied)) {}

MotifMainWindowFileDialogs::~MotifMainWindowFileDialogs() = default;

// Opening and saving share one dialog per kind, created at its first use. The starting directory
// and filter are set only then: SaveThresholds after OpenThresholds finds the dialog as the user
// left it.
BwFSDialog& MotifMainWindowFileDialogs::dialogOf(Action action) {
    const bool thresholds = isThresholdsAction(action);
    BwFSDialog& dialog = thresholds ? thresholdsDialog : masksDialog;
    if (dialog.isNotCreated()) {
        const DialogKind& kind = thresholds ? kThresholdsDialog : kMasksDialog;
        dialog.historyContext = kind.name;
        // onOk gets this pointer back as its userData.
        dialog.setUserData(this);
        dialog.create(view.mainForm(), kind.name);
        dialog.setDirectory(kind.directory(), true);
        dialog.setFilter(kind.filter);
    }
    return dialog;
}

template <MotifMainWindowFileDialogs::Rule rule>
void MotifMainWindowFileDialogs::open(Action action) {
    // Asked before the dialog is made or shown; a null refusal means the action may go on.
    if (const char* refused = rules.refusal()) {
        BwErrorBox(view.mainForm(), refused);
        return;
    }
    BwFSDialog& dialog = dialogOf(action);
    // A null proposal leaves the dialog's selection as it is.
    const BtStr proposal = rules.proposedPath(action, dialog.currentDirectory());
    if (!proposal.isNull())
        dialog.setSelectedPath(proposal);
    // Set at every opening, because the other action on the same dialog may have left its own rule
    // there: after a save, OK would otherwise write where the user meant to read.
    dialog.setOkHook(onOk<rule>);
    dialog.show();
}

// The rule is a template argument, so each rule has its own plain function for the hook and the
// dialog need not store which one applies. When the rule returns false the dialog stays up for
// another choice.
template <MotifMainWindowFileDialogs::Rule rule>
int MotifMainWindowFileDialogs::onOk(BwFSDialog* dialog, void* userData) {
    MotifMainWindowFileDialogs* self = static_cast<MotifMainWindowFileDialogs*>(userData);
    Over over(dialog->widget(), dialog);
    if ((self->rules.*rule)(over))
        dialog->hide();
    return 1;
}

void MotifMainWindowFileDialogs::openThresholds() {
    open<&MainWindowFileMenus::readThresholds>(Action::OpenThresholds);
}

void MotifMainWindowFileDialogs::saveThresholdsAs() {
    open<&MainWindowFileMenus::writeThresholds>(Action::SaveThresholds);
}

void MotifMainWindowFileDialogs::importRectangularMasks() {
    open<&MainWindowFileMenus::importMasks>(Action::ImportMasks);
}

void MotifMainWindowFileDialogs::exportRectangularMasks() {
    open<&MainWindowFileMenus::exportMasks>(Action::ExportMasks);
}

// Runs the rule directly, with messages over the main form and no dialog to take a path from.
void MotifMainWindowFileDialogs::clearAllRectangularMasks() {
    Over over(view.mainForm(), nullptr);
    rules.clearAllMasks(over);
}
