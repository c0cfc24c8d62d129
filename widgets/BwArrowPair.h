// BwArrowPair: an up and a down arrow button side by side with a label, in one shadowed frame;
// the move button of list button areas.
#pragma once

#include "toolkit/BtStr.h"
#include "widgets/BwArgList.h"
#include "widgets/BwAutoRepeat.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

/// The arrows repeat while held. The caller names the pair's form; inside it "outerForm" holds
/// "innerForm" with "incBtn" (up), "decBtn" (down) and, in "labelForm", the "label".
class BwArrowPair {
public:
    using Callback = void (*)(BwArrowPair* pair, void* data);

    BwArrowPair() = default;
    /// Destroys the form when it exists.
    ~BwArrowPair();
    BwArrowPair(const BwArrowPair&) = delete;
    BwArrowPair& operator=(const BwArrowPair&) = delete;

    /// Builds the widgets; a null label becomes the name. The form stays unmanaged.
    void create(Widget parent, const char* name, const BwArgList& args = BwArgList());
    /// Keeps the text and shows it once the label exists.
    void setLabel(const BtStr& text);
    void manage();
    void unmanage();
    /// Clears the arrows' windows and draws them again at once, so that a change of sensitivity
    /// shows without waiting for an expose; nothing before the form is realised.
    void redraw();
    /// Forgets the widgets, the label, the callbacks and the data (the form's destruction does it).
    void clear();

    BtStr label;
    Callback upCallback = nullptr;
    Callback downCallback = nullptr;
    void* data = nullptr;
    Widget form = nullptr;
    Widget upButton = nullptr;
    Widget downButton = nullptr;
    Widget labelWidget = nullptr;
    BwAutoRepeatState upRepeat;
    BwAutoRepeatState downRepeat;

private:
    static void onDestroyed(Widget, XtPointer clientData, XtPointer);
    static void onUp(Widget, XtPointer clientData, XtPointer);
    static void onDown(Widget, XtPointer clientData, XtPointer);
};
