// BuListDialog: the toolkit-neutral face of a dialog that holds one list control.
#pragma once

#include "widgets/BuList.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

/// What the application uses of a list dialog: its list, showing and hiding, its top widget.
class BuListDialog {
public:
    virtual ~BuListDialog() = default;
    /// The dialog's list.
    virtual BuList* list() = 0;
    virtual const BuList* list() const = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    /// The dialog's top widget; null before it is created.
    virtual Widget widget() const = 0;
};
