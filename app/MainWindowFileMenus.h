// MainWindowFileMenus: the File menu's thresholds and masks files apart from their dialogs: what each action proposes, refuses, writes and reads.
#pragma once

#include <functional>
#include <utility>

#include "app/CameraSystemInterface.h"
#include "app/MainWindowPresets.h"
#include "app/RectangularMasksFile.h"
#include "app/RectangularMasksInterface.h"
#include "toolkit/BtStr.h"

/// The rules of File > Open Thresholds..., Save Thresholds As..., Import, Export and Clear All
/// Rectangular Masks over the camera system, the presets and the masks, none of which it owns.
/// Every action needs a connection. The reasons for failing go onto the process-wide status,
/// which the operator is shown where the action says; a refusal is shown apart, as showRefusal.
/// It remembers the last thresholds file and the last masks file read or written successfully.
class MainWindowFileMenus {
public:
    /// The actions that open a file dialog.
    enum class Action { OpenThresholds, SaveThresholds, ImportMasks, ExportMasks };

    /// Where an action shows its outcome: over its file dialog, or over the main window.
    class Operator {
    public:
        /// Shows the messages of the process-wide status and clears it; true when the newest
        /// was an error. Nothing is shown, and false returned, while it is empty.
        virtual bool showStatus() = 0;
        /// Shows why the action cannot run.
        virtual void showRefusal(const char* text) = 0;

    protected:
        ~Operator() = default;
    };

    /// The file dialog whose OK was pressed.
    class FileDialog : public Operator {
    public:
        /// The path chosen in the dialog.
        virtual BtStr selectedPath() = 0;
        /// Whether the operator lets the file at path, which exists, be written over.
        virtual bool allowsOverwrite(const BtStr& path) = 0;

    protected:
        ~FileDialog() = default;
    };

    /// thresholdsApplied runs once the thresholds of a file have reached the cameras.
    MainWindowFileMenus(CameraSystemInterface& cameraSystem, RectangularMasksInterface& masks,
                        MainWindowPresets& presets, std::function<void()> thresholdsApplied)
        : cameraSystem(cameraSystem), masks(masks), presets(presets), thresholdsApplied(std::move(thresholdsApplied)) {}
    MainWindowFileMenus(const MainWindowFileMenus&) = delete;
    MainWindowFileMenus& operator=(const MainWindowFileMenus&) = delete;

    /// "No connection" while the camera system is not connected; null while the actions may run.
    const char* refusal();
    /// What the dialog of action is to select when it opens; null when it keeps its own selection.
    /// Opening and importing propose the last file of their kind, until there is one nothing;
    /// saving and exporting propose "default.thr" or "default.msk" in directory until there is
    /// one, and afterwards nothing.
    BtStr proposedPath(Action action, const BtStr& directory) const;

    // The OK of each dialog: true when the action is done and the dialog may close; false when it
    // stays open for another choice, the reasons shown over it.

    /// The thresholds of the file reach the cameras, all or none, with the checks of a preset.
    /// Unreadable files and refused thresholds are shown over the dialog; so are warnings.
    bool readThresholds(FileDialog& dialog);
    /// Refused without a connection, since an empty list must not be saved over a file; writes
    /// every camera's threshold unless the file exists and the operator keeps it.
    bool writeThresholds(FileDialog& dialog);
    /// Reads the masks file first (failures shown over the dialog), then, refused without a
    /// connection, gives its cameras' masks to the cameras they match (matchCamerasByName), each
    /// put in order and held to the camera's image region (orderedWithin); cameras that match
    /// none keep theirs. A warning names the matched cameras whose masks are not
    /// known, which are left unchanged.
    bool importMasks(FileDialog& dialog);
    /// Refused without a connection; unless the file exists and the operator keeps it, writes
    /// every camera's masks under its name (writeRectangularMasksFile), the warnings shown.
    bool exportMasks(FileDialog& dialog);
    /// Refused without a connection; replaces every camera's masks by none. A warning names the
    /// cameras whose masks are not known, which cannot be cleared.
    void clearAllMasks(Operator& over);

private:
    /// Each camera gets the masks of the file camera it matches.
    void applyImportedMasks(const MaskFileCameras& fileCameras);
    /// What the writes share: refused without a connection; the dialog's path, unless it exists
    /// and the operator keeps it, given to write, whose reasons go onto the process-wide status;
    /// the status shown, and lastFile kept on success.
    bool writeFile(FileDialog& dialog, BtStr& lastFile, const std::function<void(const BtStr&)>& write);

    CameraSystemInterface& cameraSystem;
    RectangularMasksInterface& masks;
    MainWindowPresets& presets;
    std::function<void()> thresholdsApplied;
    /// The last file read or written successfully; null at first.
    BtStr lastThresholdsFile;
    BtStr lastMasksFile;
};
