// MotifMainWindowFileMenus: the File menu's thresholds and masks files: thresholds read and
// written, rectangular masks imported, exported and cleared for all cameras.
#include "app/MotifMainWindow.h"

#include "app/RectangularMasksFile.h"
#include "camerasystem/ThresholdsFile.h"
#include "toolkit/BtDirs.h"
#include "toolkit/BtFileInfo.h"
#include "toolkit/BtPath.h"
#include "widgets/BwFSDialog.h"
#include "widgets/BwMessageBox.h"
#include "widgets/BwShowStatus.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

namespace {

constexpr const char* kNoConnection = "No connection";
constexpr const char* kOverwriteQuestion = "File exists.  Overwrite?";
constexpr const char* kThresholdsDialogName = "thresholdsFileSelectionDialog";
constexpr const char* kThresholdsFilter = "*.thr";
constexpr const char* kDefaultThresholdsFile = "default.thr";
constexpr const char* kMasksDialogName = "masksFileSelectionDialog";
constexpr const char* kMasksFilter = "*.msk";
constexpr const char* kDefaultMasksFile = "default.msk";

MotifMainWindow* windowOf(void* userData) { return static_cast<MotifMainWindow*>(userData); }

int onReadThresholdsOk(BwFSDialog*, void* userData) {
    windowOf(userData)->readThresholdsOk();
    return 1;
}

int onWriteThresholdsOk(BwFSDialog*, void* userData) {
    windowOf(userData)->writeThresholdsOk();
    return 1;
}

int onImportMasksOk(BwFSDialog*, void* userData) {
    windowOf(userData)->importMasksOk();
    return 1;
}

int onExportMasksOk(BwFSDialog*, void* userData) {
    windowOf(userData)->exportMasksOk();
    return 1;
}

// The dialog's widgets under the parent once, starting in the directory with the filter;
// afterwards it keeps its directory and selection between uses. Its directory history is its own,
// kept under its name: the thresholds directories are no choice for masks.
void ensureFileDialog(BwFSDialog& dialog, MotifMainWindow* window, Widget parent, const char* name,
                      const BtStr& directory, const char* filter) {
    if (!dialog.isNotCreated())
        return;
    dialog.historyContext = name;
    dialog.setUserData(window);
    dialog.create(parent, name);
    dialog.setDirectory(directory, true);
    dialog.setFilter(filter);
}

// The file dialog that is up, for questions and reports over it; the fallback when neither is.
Widget shownFileDialog(const MotifMainWindowPart<BwFSDialog>& first, const MotifMainWindowPart<BwFSDialog>& second,
                       Widget fallback) {
    for (const MotifMainWindowPart<BwFSDialog>* dialog : {&first, &second}) {
        if (!(*dialog)->isNotCreated() && (*dialog)->isShown())
            return (*dialog)->widget();
    }
    return fallback;
}

// How every action of the menu starts: refused without a connection; otherwise the dialog is made
// and shown with the OK action. Reading proposes the last file read or written; writing
// (defaultName given) proposes defaultName in the dialog's directory until a file was read or
// written, and afterwards keeps the dialog's selection.
void openFileDialog(MotifMainWindow& window, MotifMainWindowPart<BwFSDialog>& dialog, void (MotifMainWindow::*ensure)(),
                    const BtStr& lastFile, const char* defaultName, BwFSDialog::Hook okHook) {
    if (!window.isConnected()) {
        BwErrorBox(window.mainForm(), kNoConnection);
        return;
    }
    (window.*ensure)();
    if (defaultName == nullptr && !lastFile.isNull())
        dialog->setSelectedPath(lastFile);
    else if (defaultName != nullptr && lastFile.isNull())
        dialog->setSelectedPath(BtJoinPath(dialog->currentDirectory(), defaultName));
    dialog->setOkHook(okHook);
    dialog->show();
}

}  // namespace

void MotifMainWindow::ensureThresholdsDialog() {
    ensureFileDialog(*thresholdsFileDialog, this, mainForm(), kThresholdsDialogName, BtThresholdsDir(), kThresholdsFilter);
}

void MotifMainWindow::ensureMasksDialog() {
    ensureFileDialog(*masksFileDialog, this, mainForm(), kMasksDialogName, BtMasksDir(), kMasksFilter);
}

void MotifMainWindow::openThresholds() {
    openFileDialog(*this, thresholdsFileDialog, &MotifMainWindow::ensureThresholdsDialog, thresholdsFileUsed, nullptr,
                   onReadThresholdsOk);
}

void MotifMainWindow::saveThresholdsAs() {
    openFileDialog(*this, thresholdsFileDialog, &MotifMainWindow::ensureThresholdsDialog, thresholdsFileUsed,
                   kDefaultThresholdsFile, onWriteThresholdsOk);
}

void MotifMainWindow::importRectangularMasks() {
    openFileDialog(*this, masksFileDialog, &MotifMainWindow::ensureMasksDialog, masksFileUsed, nullptr, onImportMasksOk);
}

void MotifMainWindow::exportRectangularMasks() {
    openFileDialog(*this, masksFileDialog, &MotifMainWindow::ensureMasksDialog, masksFileUsed, kDefaultMasksFile,
                   onExportMasksOk);
}

bool MotifMainWindow::confirmOverwrite(const BtStr& path) {
    if (!BtFileExists(path.cStr()))
        return true;
    return BwAskYesNo(shownFileDialog(thresholdsFileDialog, masksFileDialog, mainForm()), kOverwriteQuestion) == 1;
}

void MotifMainWindow::readThresholdsOk() {
    ensureThresholdsDialog();
    Widget over = thresholdsFileDialog->widget();
    const BtStr path = thresholdsFileDialog->selectedPath();
    BtDArray<int> thresholds;
    const BtExceptionHandler::Message* before = BtGlobalExceptionHandler.top();
    readThresholdsFile(thresholds, path);
    const bool unreadable = BtGlobalExceptionHandler.errorAddedSince(before);
    if (BwShowPendingErrors(over) || unreadable)
        return;
    before = BtGlobalExceptionHandler.top();
    applyPreset(thresholds);
    const bool refused = BtGlobalExceptionHandler.errorAddedSince(before);
    if (BwShowPendingErrors(over) || refused)
        return;
    thresholdsFileUsed = path;
    mainController._updateThresholdValue();
    thresholdsFileDialog->hide();
}

void MotifMainWindow::writeThresholdsOk() {
    ensureThresholdsDialog();
    Widget over = thresholdsFileDialog->widget();
    // The dialog is modal, but the hosts can still go away while it is up: an empty list must
    // not be saved over a file.
    if (!isConnected()) {
        BwErrorBox(over, kNoConnection);
        return;
    }
    const BtStr path = thresholdsFileDialog->selectedPath();
    if (!confirmOverwrite(path))
        return;
    const BtExceptionHandler::Message* before = BtGlobalExceptionHandler.top();
    writeThresholdsFile(presetRules.currentThresholds(), path);
    const bool failed = BtGlobalExceptionHandler.errorAddedSince(before);
    BwShowPendingErrors(over);
    if (failed)
        return;
    thresholdsFileUsed = path;
    thresholdsFileDialog->hide();
}

void MotifMainWindow::importMasksOk() {
    ensureMasksDialog();
    Widget over = masksFileDialog->widget();
    const BtStr path = masksFileDialog->selectedPath();
    const BtNullable<MaskFileCameras> fileCameras = readRectangularMasksFile(path, BtGlobalExceptionHandler);
    if (BwShowPendingErrors(over) || fileCameras.isNull)
        return;
    if (!isConnected()) {
        BwErrorBox(over, kNoConnection);
        return;
    }
    applyImportedMasks(fileCameras.value);
    masksFileUsed = path;
    // Cameras the import had to leave alone are named in a warning.
    BwShowPendingErrors(over);
    masksFileDialog->hide();
}

void MotifMainWindow::exportMasksOk() {
    ensureMasksDialog();
    Widget over = masksFileDialog->widget();
    if (!isConnected()) {
        BwErrorBox(over, kNoConnection);
        return;
    }
    const BtStr path = masksFileDialog->selectedPath();
    if (!confirmOverwrite(path))
        return;
    const int count = system.cameraCount();
    BhDovraProtocol::RectangularMaskLists masks;
    BtDArray<BtStr> names;
    for (int i = 0; i < count; ++i) {
        masks.append(i < system.reportedRectangularMasks().size ? system.reportedRectangularMasks()[i]
                                                            : BtNullable<BtDArray<BhRectangularMask> >());
        names.append(system.cameraName(i));
    }
    const BtExceptionHandler::Message* before = BtGlobalExceptionHandler.top();
    writeRectangularMasksFile(path, masks, names, BtGlobalExceptionHandler);
    const bool failed = BtGlobalExceptionHandler.errorAddedSince(before);
    // A successful write names the cameras whose masks were unknown and left out in a warning.
    BwShowPendingErrors(over);
    if (failed)
        return;
    masksFileUsed = path;
    masksFileDialog->hide();
}

void MotifMainWindow::applyImportedMasks(const MaskFileCameras& fileCameras) {
    const int count = system.cameraCount();
    BtDArray<BtStr> names;
    for (int i = 0; i < count; ++i)
        names.append(system.cameraName(i));
    const CameraAssignment match = matchCamerasByName(cameraMaskNames(fileCameras), names);
    for (int i = 0; i < match.size; ++i) {
        if (!match[i].isNull)
            system.replaceRectangularMasks(i, fileCameras[match[i].value].rectangularMasks);
    }
    reportUnknownRectangularMasks(system.reportedRectangularMasks(), names, match, BtGlobalExceptionHandler);
}

void MotifMainWindow::clearAllRectangularMasks() {
    if (!isConnected()) {
        BwErrorBox(mainForm(), kNoConnection);
        return;
    }
    MaskFileCameras empty;
    empty.resize(system.cameraCount());
    applyImportedMasks(empty);
    // Cameras whose masks are not known yet could not be cleared: the warning names them.
    BwShowPendingErrors(mainForm());
}
