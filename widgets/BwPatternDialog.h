// BwPatternDialog: the small dialog in which the user types a wildcard pattern and presses
// "Apply" (or Return) to act on the entries of a list or a table.
#pragma once

#include "toolkit/BtStr.h"
#include "widgets/BwDialog.h"
#include "widgets/BwSpacedForm.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

/// It matches nothing itself: "Apply" and Return run the owner's pattern hook, which reads
/// pattern(). One "Close" button, which hides it. The public settings are made before create.
class BwPatternDialog : public BwDialog<BwPatternDialog> {
public:
    using PatternHook = int (*)(BwPatternDialog* dialog, void* userData);

    /// Titled "Select By Pattern", with the Close button.
    BwPatternDialog();

    /// Shows the dialog with the keyboard focus in the pattern field.
    void show() override;
    void createContents(Widget childArea) override;

    /// The field's text without trailing white space; "*" when that is empty; between two "*"
    /// while "Allow partial matches" is set.
    BtStr pattern() const;
    /// Runs the pattern hook with the user data and returns its result; 0 without a hook.
    int runPatternHook();

    /// The field "patternText" and the toggle "matchSubstringsToggle".
    Widget patternText = nullptr;
    Widget matchSubstringsToggle = nullptr;
    /// The form "childArea" below the toggle, made only with withExtraArea.
    Widget extraArea = nullptr;
    /// Holds "applyBtn" at the right end of the pattern row.
    BwSpacedForm applySpringBox;
    /// Leave out the "Pattern:" label.
    bool withoutLabel = false;
    bool withExtraArea = false;
    PatternHook patternHook = nullptr;

private:
    static void onApply(Widget, XtPointer clientData, XtPointer);
};
