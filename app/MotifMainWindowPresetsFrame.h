// MotifMainWindowPresetsFrame: the frame "Threshold Presets" of the main window: two rows of a
// name field with its Set and Restore buttons.
#pragma once

#include "app/MainWindowPresets.h"
#include "app/MotifMainWindowHotKeys.h"
#include "app/MotifMainWindowUserActions.h"
#include "toolkit/BtStr.h"
#include "widgets/BwSpacedForm.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

/// Row n (1 or 2) is the form "preset<n>Form" holding "preset<n>TextField", "preset<n>SetBtn" and
/// "preset<n>RestoreBtn"; the buttons call the user actions setPreset<n> and restorePreset<n>.
class MotifMainWindowPresetsFrame {
public:
    MotifMainWindowPresetsFrame(MotifMainWindowUserActions& actions, MotifMainWindowHotKeys& hotKeys);
    MotifMainWindowPresetsFrame(const MotifMainWindowPresetsFrame&) = delete;
    MotifMainWindowPresetsFrame& operator=(const MotifMainWindowPresetsFrame&) = delete;

    /// The spaced form "middleSB" filling parent, which spreads the frame "presetsFrame" over the
    /// width it is given; the frame is insensitive at first.
    void create(Widget parent);
    /// The frame, whose wanted width is what the presets need.
    Widget frame() const { return frameWidget; }
    void setSensitive(bool sensitive);
    /// The row's name field, without blanks at either end; while the field holds what setName
    /// showed, the name setName was given, so that an escaped name comes back as it was.
    BtStr name(MainWindowPresets::Row row) const;
    /// Shows the name in the row's field as BtStr::printable writes it, whole.
    void setName(MainWindowPresets::Row row, const BtStr& name);
    /// The row's form, over which the row's messages stand.
    Widget rowForm(MainWindowPresets::Row row) const;

private:
    static constexpr int kRows = 2;

    MotifMainWindowUserActions& actions;
    MotifMainWindowHotKeys& hotKeys;
    BwSpacedForm spacedForm;
    Widget frameWidget = nullptr;
    Widget rows[kRows] = {};
    Widget nameFields[kRows] = {};
    BtStr givenNames[kRows];

    /// Row number (1 or 2) in presetsForm, below above (null for the first).
    void createRow(Widget presetsForm, int number, Widget above);
    static int indexOf(MainWindowPresets::Row row);
};
