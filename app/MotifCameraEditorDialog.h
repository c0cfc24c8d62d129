// MotifCameraEditorDialog: the Motif dialog "Camera Configuration" of the camera editor: the configured and the available cameras side by side.
#pragma once

#include <memory>

#include "app/CameraEditorWindow.h"
#include "widgets/BwDialog.h"
#include "widgets/BwList.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

/// The editor's dialog: OK applies, Cancel and the window manager's close close it; every
/// showing starts the edit again from the client's cameras. Its widgets are the lists
/// "configuredCamerasList" ("Remove") and "availableCamerasList" ("Rescan", "Add") in the
/// child area.
class MotifCameraEditorDialog : public BwDialog<MotifCameraEditorDialog>, public CameraEditorWindow {
public:
    /// The editor's widgets over the dialog's two lists.
    class MotifWidgets final : public CameraEditorWindow::Widgets {
    public:
        explicit MotifWidgets(MotifCameraEditorDialog* dialog) : dialog(dialog) {}

        void setConfiguredEntries(const BtDArray<ConfiguredCameraListEntry>& entries) override;
        /// Replaces as many lines as both the entries and the list have.
        void updateConfiguredEntries(const BtDArray<ConfiguredCameraListEntry>& entries) override;
        void setAvailableNames(const BtDArray<BtStr>& names) override;
        BtDArray<int> availableSelection() override;
        BtDArray<int> configuredSelection() override;
        /// The status dialog over the dialog.
        bool showStatus(BtExceptionHandler& status) override;
        /// Hides the dialog.
        void close() override;

        BwList configuredList;
        BwList availableList;

    private:
        MotifCameraEditorDialog* dialog;
    };

    /// Title "Camera Configuration", OK and Cancel, resizable, application modal; no widgets.
    MotifCameraEditorDialog();
    /// Drops the controller while the widgets it listens to still exist.
    ~MotifCameraEditorDialog() override;

    /// Starts the edit again, then shows the dialog.
    void show() override;
    /// The editor's apply; the editor decides whether the dialog closes.
    int onOk() override;
    /// The editor's close.
    int onCancel() override;
    void createContents(Widget childArea) override;
    Widgets* widgets() override { return motifWidgets.get(); }

private:
    static void onRemove(BwList*, void* data);
    static void onRescan(BwList*, void* data);
    static void onAdd(BwList*, void* data);
    /// The view listener of the editor; null without a client.
    Widgets::Listener* listener() const { return motifWidgets->listener; }

    std::unique_ptr<MotifWidgets> motifWidgets;
};
