// MotifCameraSettingsWindow: the camera settings window in Motif: the settings table, the
// "Apply To" menu and the value scale in a modeless dialog.
#pragma once

#include "app/CameraSettingsWindow.h"
#include "widgets/BwDialog.h"
#include "widgets/BwOptionMenu.h"
#include "widgets/BwScaleText.h"
#include "widgets/BwTable.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

/// Titled "Camera Settings", modeless and resizable, with a Close button that hides it. Its
/// child area holds, from the top, the table "list", the option menu "applyToOptionMenu" and the
/// scale "scaleText". Create it once with the dialog's create; rows may be set before.
class MotifCameraSettingsWindow : public CameraSettingsWindow, public BwDialog<MotifCameraSettingsWindow> {
public:
    MotifCameraSettingsWindow();
    MotifCameraSettingsWindow(const MotifCameraSettingsWindow&) = delete;
    MotifCameraSettingsWindow& operator=(const MotifCameraSettingsWindow&) = delete;

    void show() override;
    bool isShown() override;
    int rowCount() override;
    BtNullable<int> selectedRow() override;
    void removeAllRows() override;
    void addRow(const RowTexts& row) override;
    void setRow(int index, const RowTexts& row) override;
    void setScaleSensitive(bool on) override;
    void setScaleDecimals(int decimals) override;
    void setScaleRange(float minimum, float maximum, float value) override;
    void setScaleColumns(int columns) override;
    /// The scale's value; 0 before the widgets exist.
    float scaleValue() override;
    void setTitle(const BtStr& title) override;
    int applyTo() override;
    void createContents(Widget parent) override;
    ~MotifCameraSettingsWindow() override;

    BwTable table;
    BwScaleText scale;
    BwOptionMenu applyToMenu;

private:
    static void onRowSelected(BwTable*, void* data);
    static void onScaleValue(BuScaleText*, void* data);
    static void onApplyTo(void* data, BwOptionMenu*);
};
