// MotifMainWindowFileDialogs: the main window's thresholds and masks file dialogs, through which the File menu's file actions run.
#pragma once

#include <functional>

#include "app/CameraSystemInterface.h"
#include "app/MainWindowFileMenus.h"
#include "app/MainWindowPresets.h"
#include "app/RectangularMasksInterface.h"
#include "widgets/BwFSDialog.h"

class MotifMainWindowView;

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

/// Owns the File menu's rules and its two file-selection dialogs, each made under the view's main
/// form when first opened: "thresholdsFileSelectionDialog" ("*.thr", starting in the thresholds
/// directory) and "masksFileSelectionDialog" ("*.msk", starting in the masks directory). Each
/// keeps its directory, selection and directory history between uses. An action refused by the
/// rules says why in an error box over the main form and opens nothing; otherwise its dialog
/// opens with the rules' proposal selected. OK runs the rule over the dialog, which closes when
/// the rule is done.
class MotifMainWindowFileDialogs {
public:
    /// The rules work over cameraSystem, masks and presets (see MainWindowFileMenus); the view
    /// gives the main form, which it must have by the first action.
    MotifMainWindowFileDialogs(MotifMainWindowView& view, CameraSystemInterface& cameraSystem,
                               RectangularMasksInterface& masks, MainWindowPresets& presets,
                               std::function<void()> thresholdsApplied);
    ~MotifMainWindowFileDialogs();
    MotifMainWindowFileDialogs(const MotifMainWindowFileDialogs&) = delete;
    MotifMainWindowFileDialogs& operator=(const MotifMainWindowFileDialogs&) = delete;

    void openThresholds();
    void saveThresholdsAs();
    void importRectangularMasks();
    void exportRectangularMasks();
    void clearAllRectangularMasks();

private:
    using Action = MainWindowFileMenus::Action;
    /// A rule run by a dialog's OK.
    using Rule = bool (MainWindowFileMenus::*)(MainWindowFileMenus::FileDialog&);
    /// What the rules show and ask over one widget.
    class Over;

    /// The action's dialog, made when it has no widgets yet.
    BwFSDialog& dialogOf(Action action);
    /// Opens the action's dialog, whose OK then runs rule.
    template <Rule rule>
    void open(Action action);
    template <Rule rule>
    static int onOk(BwFSDialog* dialog, void* userData);

    MotifMainWindowView& view;
    MainWindowFileMenus rules;
    BwFSDialog thresholdsDialog;
    BwFSDialog masksDialog;
};
