// MotifMainWindowMenuBar: the menu bar of the main window: File, View, Applications, Tools, Hot
// Keys and Help, with their mnemonics and accelerators.
#pragma once

#include "app/MotifMainWindowHotKeys.h"
#include "app/MotifMainWindowUserActions.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

/// Builds the menu bar once; each entry starts one user action. The hot keys bind the entries
/// whose keys text fields take over, and the hidden camera menu.
class MotifMainWindowMenuBar {
public:
    MotifMainWindowMenuBar(MotifMainWindowUserActions& actions, MotifMainWindowHotKeys& hotKeys);
    MotifMainWindowMenuBar(const MotifMainWindowMenuBar&) = delete;
    MotifMainWindowMenuBar& operator=(const MotifMainWindowMenuBar&) = delete;

    /// The menu bar "menuBar" along the top of mainForm, with its pulldowns, Help at the right.
    Widget create(Widget mainForm);
    /// The View menu's "Overview" toggle; the state setter calls no callback.
    bool overviewState() const;
    void setOverviewState(bool on);
    void setOverviewSensitive(bool sensitive);

private:
    MotifMainWindowUserActions& actions;
    MotifMainWindowHotKeys& hotKeys;
    Widget overviewToggle = nullptr;
};
