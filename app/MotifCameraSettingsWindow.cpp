// MotifCameraSettingsWindow: the camera settings window in Motif.
#include "app/MotifCameraSettingsWindow.h"

#include "widgets/BwArgList.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

namespace {

constexpr int kNameColumn = 0;
constexpr int kValueColumn = 1;
constexpr int kValueColumnChars = 10;
constexpr int kVisibleRows = 10;
constexpr int kTableWidth = 300;

// The number in each entry is the choice it stands for, in the terms of CameraSettingsWindow, and
// the entry of nulls ends the table.
const BwOptionMenu::OptionsEntry kApplyToEntries[] = {
    {"Current Camera", "currentCameraButton", CameraSettingsWindow::kApplyToCurrentCamera},
    {"All Cameras", "allCamerasButton", CameraSettingsWindow::kApplyToAllCameras},
    {nullptr, nullptr, 0},
};

}  // namespace

MotifCameraSettingsWindow::MotifCameraSettingsWindow() {
    // Named with its class because this class has a setTitle of its own, which would otherwise be
    // found first.
    BwDialogBase::setTitle("Camera Settings");
    setDialogStyle(0);
    setButtons(BwButtonsClose);
    setResizable(true);
}

MotifCameraSettingsWindow::~MotifCameraSettingsWindow() = default;

// Builds the child area from the bottom up, since each part attaches to the one made before it:
// the scale to the form's bottom edge, the menu to the top of the scale, the table to the top of
// the menu. The table is also attached to the form's top, so it takes the extra height when the
// window grows. Each callback gets this as its data.
void MotifCameraSettingsWindow::createContents(Widget parent) {
    scale.integerMode = false;
    scale.columns = CameraSettingsWindow::kMinValueColumns;
    scale.horizontal = 1;
    scale.valueCallback = onScaleValue;
    scale.valueData = this;
    BwArgList scaleArgs;
    scaleArgs.attachForm("LRB");
    scale.create(parent, "scaleText", scaleArgs);
    scale.manage();

    applyToMenu.callback = onApplyTo;
    applyToMenu.userData = this;
    BwArgList menuArgs;
    menuArgs.attachWidget("B", scale.form);
    applyToMenu.createManaged(parent, "applyToOptionMenu", "Apply To", kApplyToEntries, menuArgs);

    table.setColumnCount(2);
    table.columnWidths.resize(2);
    table.columnWidths[kNameColumn] = 0;
    table.columnWidths[kValueColumn] = kValueColumnChars;
    table.visibleRows = kVisibleRows;
    table.selectionCallback = onRowSelected;
    table.selectionData = this;
    BwArgList tableArgs;
    tableArgs.add(XmNwidth, kTableWidth);
    tableArgs.attachForm("LRT");
    tableArgs.attachWidget("B", applyToMenu.form);
    table.create(parent, "list", tableArgs);
    table.manage();
}

// Both base classes deal with showing, and this override joins them by passing the call to the
// dialog. The qualification is needed here and in isShown and setTitle: a plain call would come
// back to the override and recurse without end.
void MotifCameraSettingsWindow::show() { BwDialogBase::show(); }

bool MotifCameraSettingsWindow::isShown() { return BwDialogBase::isShown(); }

// Before the table widget exists its rows are held in table.rows alone, so they are counted there;
// afterwards the table itself is asked. removeAllRows makes the same distinction.
int MotifCameraSettingsWindow::rowCount() {
    return table.notCreated() ? static_cast<int>(table.rows.size()) : table.rowCount();
}

// A null result means that no row is selected. Both checks come before the index, as element 0 of
// an empty selection does not exist.
BtNullable<int> MotifCameraSettingsWindow::selectedRow() {
    if (table.notCreated() || !table.hasSelection())
        return BtNullable<int>();
    return table.selectedRows()[0];
}

void MotifCameraSettingsWindow::removeAllRows() {
    if (table.notCreated()) {
        table.rows.clear();
        return;
    }
    table.deleteAllRows();
}

// The texts are matched to columns by position, so the name must be appended before the value, in
// the order of kNameColumn and kValueColumn.
void MotifCameraSettingsWindow::addRow(const RowTexts& row) {
    BtDArray<BtStr> texts;
    texts.append(row.name);
    texts.append(row.value);
    table.addRow(texts, nullptr);
}

// Rewrites the two cells where they stand; index must be that of a row already added.
void MotifCameraSettingsWindow::setRow(int index, const RowTexts& row) {
    table.setCellText(index, kNameColumn, row.name);
    table.setCellText(index, kValueColumn, row.value);
}

void MotifCameraSettingsWindow::setScaleSensitive(bool on) { scale.setSensitive(on); }

void MotifCameraSettingsWindow::setScaleDecimals(int decimals) { scale.setDecimals(decimals); }

void MotifCameraSettingsWindow::setScaleRange(float minimum, float maximum, float value) {
    scale.setFloatRange(minimum, maximum, value);
}

// The member serves a scale still to be created, which takes its width from it. Once the scale
// exists, the text widget has to be told directly as well, in the short that Motif's XmNcolumns
// holds.
void MotifCameraSettingsWindow::setScaleColumns(int columns) {
    scale.columns = columns;
    if (scale.created())
        XtVaSetValues(scale.textWidget, XmNcolumns, static_cast<short>(columns), nullptr);
}

float MotifCameraSettingsWindow::scaleValue() { return scale.created() ? scale.floatValue() : 0.0f; }

void MotifCameraSettingsWindow::setTitle(const BtStr& title) { BwDialogBase::setTitle(title); }

int MotifCameraSettingsWindow::applyTo() { return applyToMenu.value(); }

// The widgets call plain functions, so these three static ones turn the data pointer back into the
// window and pass the event to the inherited handlers. The pointer must be the this set in
// createContents; note that the option menu hands over its data first, the others last.
void MotifCameraSettingsWindow::onRowSelected(BwTable*, void* data) {
    static_cast<MotifCameraSettingsWindow*>(data)->rowSelected();
}

void MotifCameraSettingsWindow::onScaleValue(BuScaleText*, void* data) {
    static_cast<MotifCameraSettingsWindow*>(data)->scaleChanged();
}

void MotifCameraSettingsWindow::onApplyTo(void* data, BwOptionMenu*) {
    static_cast<MotifCameraSettingsWindow*>(data)->applyToChanged();
}
