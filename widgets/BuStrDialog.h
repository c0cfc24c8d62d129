// BuStrDialog: the toolkit-neutral face of the dialog that asks for one line of text.
#pragma once

#include "toolkit/BtStr.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

/// What the application and the file-selection dialog use of a text-entry dialog.
class BuStrDialog {
public:
    /// True while the dialog's window does not exist.
    virtual bool isNotCreated() const = 0;
    virtual void setTitle(const BtStr& text) = 0;
    /// The entered text without surrounding white space.
    virtual BtStr value() const = 0;
    virtual bool isShown() const = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    /// The dialog's top widget.
    virtual Widget widget() const = 0;
    /// The text of the label left of the field (once the dialog is created).
    virtual void setLabel(const BtStr& text) = 0;
    /// Puts the text into the field when it differs, the cursor after it.
    virtual void setValue(const BtStr& text) = 0;

protected:
    // Not deleted through this interface: the dialog's owner deletes the dialog itself.
    ~BuStrDialog() = default;
};
