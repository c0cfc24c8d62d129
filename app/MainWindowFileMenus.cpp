// MainWindowFileMenus: the File menu's thresholds and masks files apart from their dialogs: what each action proposes, refuses, writes and reads.
#include "app/MainWindowFileMenus.h"

#include "camerasystem/ThresholdsFile.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtFileInfo.h"
#include "toolkit/BtPath.h"

namespace {

// Moves thresholds and rectangular masks between files and the connected cameras, with the reasons
// for failure collected on the process-wide status. Most steps note the newest message beforehand
// and ask afterwards whether an error was added since, so older messages do not count as failures.
// The two writes share writeFile, while importing and clearing share applyImportedMasks. The last
// path of each kind is kept only after success, and it decides what the next dialog proposes.
constexpr const char* kNoConnection = "No connection";
constexpr const char* kDefaultThresholdsFile = "default.thr";
constexpr const char* kDefaultMasksFile = "default.msk";

// The names of the connection's cameras, by camera index (from 0).
BtDArray<BtStr> namesOf(CameraSystemInterface& cameraSystem) {
    BtDArray<BtStr> names;
    // cameraName counts from 1, but the list is filled from index 0, so camera 1 lands at
    // names[0].
    for (int camera = 1; camera <= cameraSystem.cameraCount(); ++camera)
        names.append(cameraSystem.cameraName(camera));
    return names;
}

}  // namespace

const char* MainWindowFileMenus::refusal() { return cameraSystem.isConnected() ? nullptr : kNoConnection; }

BtStr MainWindowFileMenus::proposedPath(Action action, const BtStr& directory) const {
    switch (action) {
    case Action::OpenThresholds:
        return lastThresholdsFile;
    case Action::ImportMasks:
        return lastMasksFile;
    case Action::SaveThresholds:
        return lastThresholdsFile.isNull() ? BtJoinPath(directory, kDefaultThresholdsFile) : BtStr();
    case Action::ExportMasks:
        return lastMasksFile.isNull() ? BtJoinPath(directory, kDefaultMasksFile) : BtStr();
    }
    return BtStr();
}

bool MainWindowFileMenus::readThresholds(FileDialog& dialog) {
    const BtStr path = dialog.selectedPath();
    BtDArray<int> thresholds;
    const BtExceptionHandler::Message* before = BtGlobalExceptionHandler.top();
    readThresholdsFile(thresholds, path);
    // Must be asked before showStatus, which clears the messages being compared.
    const bool unreadable = BtGlobalExceptionHandler.errorAddedSince(before);
    // showStatus stands first so that it runs in either case and warnings are shown too. It only
    // reports whether the newest message was an error; unreadable also catches an error with a
    // warning above it.
    if (dialog.showStatus() || unreadable)
        return false;
    // Marked anew, because showStatus may have cleared the message noted earlier.
    before = BtGlobalExceptionHandler.top();
    presets.apply(thresholds);
    const bool refused = BtGlobalExceptionHandler.errorAddedSince(before);
    if (dialog.showStatus() || refused)
        return false;
    // Reached only after the presets accepted the thresholds, so a refused file is never proposed
    // again.
    lastThresholdsFile = path;
    thresholdsApplied();
    return true;
}

bool MainWindowFileMenus::writeThresholds(FileDialog& dialog) {
    return writeFile(dialog, lastThresholdsFile, [this](const BtStr& path) {
        writeThresholdsFile(presets.currentThresholds(), path);
    });
}

bool MainWindowFileMenus::importMasks(FileDialog& dialog) {
    const BtStr path = dialog.selectedPath();
    const BtNullable<MaskFileCameras> fileCameras = readRectangularMasksFile(path, BtGlobalExceptionHandler);
    if (dialog.showStatus() || fileCameras.isNull)
        return false;
    // Checked after reading, so an unreadable file is reported even without a connection.
    if (const char* refused = refusal()) {
        dialog.showRefusal(refused);
        return false;
    }
    applyImportedMasks(fileCameras.value);
    lastMasksFile = path;
    // The result is ignored: warnings from applying the masks are shown but do not keep the dialog
    // open.
    dialog.showStatus();
    return true;
}

bool MainWindowFileMenus::exportMasks(FileDialog& dialog) {
    return writeFile(dialog, lastMasksFile, [this](const BtStr& path) {
        const int count = cameraSystem.cameraCount();
        const BhDovraProtocol::RectangularMaskLists known = masks.rectangularMasks();
        BhDovraProtocol::RectangularMaskLists lists;
        // known may be shorter than the camera count. With four cameras and two known lists,
        // indexes 2 and 3 get null, which keeps the lists in step with the names.
        for (int i = 0; i < count; ++i)
            lists.append(i < known.size ? known[i] : BtNullable<BtDArray<BhRectangularMask> >());
        writeRectangularMasksFile(path, lists, namesOf(cameraSystem), BtGlobalExceptionHandler);
    });
}

void MainWindowFileMenus::clearAllMasks(Operator& over) {
    if (const char* refused = refusal()) {
        over.showRefusal(refused);
        return;
    }
    MaskFileCameras empty;
    // Clearing runs as an import of one default entry per camera, so it shares the matching and
    // the warning.
    empty.resize(cameraSystem.cameraCount());
    applyImportedMasks(empty);
    over.showStatus();
}

void MainWindowFileMenus::applyImportedMasks(const MaskFileCameras& fileCameras) {
    const BtDArray<BtStr> names = namesOf(cameraSystem);
    // Indexed by connection camera, each entry holding a file camera's index or null. If match[0]
    // is 2, the first camera gets the masks of the file's third.
    const CameraAssignment match = matchCamerasByName(cameraMaskNames(fileCameras), names);
    for (int i = 0; i < match.size; ++i) {
        if (!match[i].isNull)
            masks.replaceRectangularMasks(i, orderedWithin(fileCameras[match[i].value].rectangularMasks,
                                                           cameraSystem.cameraSettings(i).imageRegion));
    }
    reportUnknownRectangularMasks(masks.rectangularMasks(), names, match, BtGlobalExceptionHandler);
}

bool MainWindowFileMenus::writeFile(FileDialog& dialog, BtStr& lastFile, const std::function<void(const BtStr&)>& write) {
    // Comes before the overwrite question, so the operator is not asked about a write that cannot
    // happen.
    if (const char* refused = refusal()) {
        dialog.showRefusal(refused);
        return false;
    }
    const BtStr path = dialog.selectedPath();
    if (BtFileExists(path.cStr()) && !dialog.allowsOverwrite(path))
        return false;
    const BtExceptionHandler::Message* before = BtGlobalExceptionHandler.top();
    write(path);
    // Taken before showStatus clears the status.
    const bool failed = BtGlobalExceptionHandler.errorAddedSince(before);
    // A successful write may leave warnings to show, too.
    dialog.showStatus();
    if (failed)
        return false;
    // lastFile refers to the caller's member, so a failed or declined write leaves the remembered
    // path as it was.
    lastFile = path;
    return true;
}
