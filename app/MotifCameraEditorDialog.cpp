// MotifCameraEditorDialog: the camera editor's dialog and its two lists.
#include "app/MotifCameraEditorDialog.h"

#include "widgets/BwArgList.h"
#include "widgets/BwListHandler.h"
#include "widgets/BwShowStatus.h"

namespace {

constexpr int kListChars = 30;
constexpr int kVisibleCameras = 10;
// The configured list takes the left half of the child area.
constexpr int kHalfPosition = 50;

BtDArray<int> fromZero(const BtDArray<int>& positions) {
    BtDArray<int> lines;
    lines.resize(positions.size);
    for (int i = 0; i < positions.size; ++i)
        lines[i] = positions[i] - 1;
    return lines;
}

// Applied to both lists before their create, so that the sizes and the policy are in place when
// the widgets are made. Extended selection lets the user mark several lines at once, which is why
// selections travel as arrays.
void configure(BwList& list, const char* title) {
    list.setTitle(title);
    list.sizingChars = kListChars;
    list.visibleItemCount = kVisibleCameras;
    list.setSelectionPolicy(BuListExtendedSelect);
}

}  // namespace

// Refills the list from empty in the order of entries, so that line i + 1 stands for entries[i].
// updateConfiguredEntries and fromZero both count on that correspondence.
void MotifCameraEditorDialog::MotifWidgets::setConfiguredEntries(const BtDArray<ConfiguredCameraListEntry>& entries) {
    configuredList.deleteAllItems();
    configuredList.updateButtons();
    for (int i = 0; i < entries.size; ++i)
        configuredList.addItem(entries[i].text, nullptr);
}

void MotifCameraEditorDialog::MotifWidgets::updateConfiguredEntries(
    const BtDArray<ConfiguredCameraListEntry>& entries) {
    const int count = configuredList.itemCount();
    BtDArray<BwListPosItem_t> records;
    // The smaller of the two counts bounds the update: with five entries and three lines, only
    // positions 1 to 3 are replaced, and no line is added or removed. A change in the number of
    // cameras therefore has to go through setConfiguredEntries.
    records.resize(entries.size < count ? entries.size : count);
    for (int i = 0; i < records.size; ++i) {
        records[i].position = i + 1;
        records[i].text = entries[i].text;
    }
    configuredList.handler.replaceItems(records);
}

void MotifCameraEditorDialog::MotifWidgets::setAvailableNames(const BtDArray<BtStr>& names) {
    availableList.deleteAllItems();
    availableList.updateButtons();
    for (int i = 0; i < names.size; ++i)
        availableList.addItem(names[i], nullptr);
}

BtDArray<int> MotifCameraEditorDialog::MotifWidgets::availableSelection() {
    return fromZero(availableList.selectedPositions());
}

BtDArray<int> MotifCameraEditorDialog::MotifWidgets::configuredSelection() {
    return fromZero(configuredList.selectedPositions());
}

bool MotifCameraEditorDialog::MotifWidgets::showStatus(BtExceptionHandler& status) {
    return BwShowStatus(status, dialog->formWidget());
}

void MotifCameraEditorDialog::MotifWidgets::close() { dialog->hide(); }

// MotifWidgets only stores the pointer at this point; it is first used when showStatus or close is
// called.
MotifCameraEditorDialog::MotifCameraEditorDialog() : motifWidgets(std::make_unique<MotifWidgets>(this)) {
    setTitle("Camera Configuration");
    setButtons(BwButtonsOkCancel);
    setResizable(true);
}

// The base class outlives this class's members, so leaving the client to its destructor would come
// after motifWidgets and its lists are gone.
MotifCameraEditorDialog::~MotifCameraEditorDialog() { setClient(nullptr); }

void MotifCameraEditorDialog::show() {
    reset();
    BwDialogBase::show();
}

// Without a client there is no listener and nothing is applied. The result is 1 either way, and
// hiding the dialog is left to the editor through MotifWidgets::close.
int MotifCameraEditorDialog::onOk() {
    if (listener() != nullptr)
        listener()->apply();
    return 1;
}

// The editor hears of the cancellation first when there is one; without it the dialog hides
// itself, so Cancel works before a client is set too.
int MotifCameraEditorDialog::onCancel() {
    if (listener() != nullptr)
        listener()->close();
    else
        hide();
    return 1;
}

// The configured list has to be created first, because the available list attaches its left side
// to the configured list's form. Position 50 on a Motif form's default scale of 100 is the middle,
// so the two lists share the width equally as the dialog is resized.
void MotifCameraEditorDialog::createContents(Widget childArea) {
    BwList& configured = motifWidgets->configuredList;
    configure(configured, "Configured Cameras");
    configured.addButton("Remove", onRemove, this, BuListButtonFixed, false);
    BwArgList configuredArgs;
    configuredArgs.attachForm("TBL");
    configuredArgs.attachPosition("R", kHalfPosition);
    configured.create(childArea, "configuredCamerasList", configuredArgs);
    configured.updateButtons();
    configured.setManaged(true);

    BwList& available = motifWidgets->availableList;
    configure(available, "Available Cameras");
    available.addButton("Rescan", onRescan, this, BuListButtonFixed, false);
    available.addButton("Add", onAdd, this, BuListButtonFixed, false);
    BwArgList availableArgs;
    availableArgs.attachForm("TBR");
    availableArgs.attachWidget("L", configured.form);
    available.create(childArea, "availableCamerasList", availableArgs);
    available.updateButtons();
    available.setManaged(true);
}

// The data pointer of the three button callbacks is the this given to addButton. It must be cast
// back to exactly this class: with two base classes, a cast to one of them could yield a wrong
// address.
void MotifCameraEditorDialog::onRemove(BwList*, void* data) {
    MotifCameraEditorDialog* dialog = static_cast<MotifCameraEditorDialog*>(data);
    if (dialog->listener() != nullptr)
        dialog->listener()->removeSelected();
}

void MotifCameraEditorDialog::onRescan(BwList*, void* data) {
    MotifCameraEditorDialog* dialog = static_cast<MotifCameraEditorDialog*>(data);
    if (dialog->listener() != nullptr)
        dialog->listener()->rescan();
}

void MotifCameraEditorDialog::onAdd(BwList*, void* data) {
    MotifCameraEditorDialog* dialog = static_cast<MotifCameraEditorDialog*>(data);
    if (dialog->listener() != nullptr)
        dialog->listener()->addSelected();
}
