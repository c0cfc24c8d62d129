// MainWindowView: the main window's view between the controller's interface and a toolkit's view.
#pragma once

#include "app/MainWindowViewInterface.h"

/// Adds nothing to the interface; a toolkit's view derives from it.
class MainWindowView : public MainWindowViewInterface {
protected:
    ~MainWindowView() = default;
};
