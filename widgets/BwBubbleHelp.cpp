// BwBubbleHelp: the tool-tip: a one-line label that pops up next to a widget the pointer rests on.
#include "widgets/BwBubbleHelp.h"

#include "toolkit/BtTimedEventAllocator.h"
#include "widgets/BwColors.h"
#include "widgets/BwTimedEvent.h"
#include "widgets/BwXmStr.h"

namespace {

// Shows a tip beside a widget, driven by pointer crossings and two kinds of timer. Entering a
// widget starts that tip's own delay, whose expiry asks the filter, places the shell and pops it
// up; leaving pops it down and cancels the delay. Help mode and the grace timer are shared by all
// tips: the mode makes the next tip skip its delay, and the timer ends it. When the widget is
// destroyed the tip drops its widget pointers, after which showing and destruction leave Xt alone.
constexpr int kLabelBorderWidth = 1;
constexpr int kLabelMarginWidth = 5;
constexpr int kLabelMarginHeight = 0;

// A tip has been shown recently, so further tips appear at once.
bool helpMode = false;
// Ends help mode once the pointer has been outside every tipped widget for the delay.
BtTimedEvent* graceTimer = nullptr;

// The timer is spent once it fires, so its pointer is dropped and cancelGrace cannot cancel it
// again.
void onGraceOver(BtTimedEvent*, void*) {
    graceTimer = nullptr;
    helpMode = false;
}

void cancelGrace() {
    if (graceTimer != nullptr) {
        BtCancelTimedEvent(graceTimer);
        graceTimer = nullptr;
    }
}

struct Outer {
    Position x = 0;
    Position y = 0;
    Dimension width = 0;
    Dimension height = 0;
    Dimension borderWidth = 0;
};

// The widget's position on the screen and its size with its border.
Outer outerOf(Widget widget) {
    Outer outer;
    XtVaGetValues(widget, XmNwidth, &outer.width, XmNheight, &outer.height, XmNborderWidth, &outer.borderWidth,
                  nullptr);
    // XtTranslateCoords gives the corner inside the widget's border, while the size computed next
    // includes the border on both sides.
    XtTranslateCoords(widget, 0, 0, &outer.x, &outer.y);
    outer.width = static_cast<Dimension>(outer.width + 2 * outer.borderWidth);
    outer.height = static_cast<Dimension>(outer.height + 2 * outer.borderWidth);
    return outer;
}

void deleteHeapTip(Widget, XtPointer clientData, XtPointer) { delete static_cast<BwBubbleHelp*>(clientData); }

}  // namespace

BwBubbleHelp::~BwBubbleHelp() {
    // Null before create and after onDestroyed; in both cases there are no handlers or timer to
    // take back.
    if (widget == nullptr) {
        return;
    }
    if (shown) {
        hide();
    }
    XtRemoveCallback(widget, XmNdestroyCallback, onDestroyed, this);
    cancelPending();
    XtRemoveEventHandler(widget, EnterWindowMask, False, onEnter, this);
    XtRemoveEventHandler(widget, LeaveWindowMask, False, onLeave, this);
}

void BwBubbleHelp::create(Widget forWidget, const char* shellName) {
    widget = forWidget;
    // XmNallowShellResize lets the shell follow the label when setText changes its size;
    // override-redirect keeps the window manager from decorating or placing the tip.
    shell = XtVaCreatePopupShell(shellName, vendorShellWidgetClass, widget, XmNborderWidth, 0, XmNallowShellResize,
                                 True, XmNoverrideRedirect, True, nullptr);
    Widget form = XmCreateForm(shell, const_cast<char*>("form"), nullptr, 0);
    // A text given before create is shown from the start.
    BwXmStr initial(text.length() > 0 ? text.cStr() : " ");
    label = XtVaCreateManagedWidget("label", xmLabelWidgetClass, form, XmNlabelString, initial.xmString(),
                                    XmNborderWidth, kLabelBorderWidth, XmNmarginWidth, kLabelMarginWidth,
                                    XmNmarginHeight, kLabelMarginHeight, nullptr);
    if (hasColour) {
        XtVaSetValues(label, XmNbackground, BwRGBToPixel(label, red, green, blue), nullptr);
    }
    XtManageChild(form);
    XtAddEventHandler(widget, EnterWindowMask, False, onEnter, this);
    XtAddEventHandler(widget, LeaveWindowMask, False, onLeave, this);
    XtAddCallback(widget, XmNdestroyCallback, onDestroyed, this);
}

void BwBubbleHelp::setText(const BtStr& newText, int beginning) {
    if (newText != text) {
        // A null text is stored as an empty one.
        text = newText.isNull() ? BtStr("") : newText;
        if (label != nullptr) {
            BwXmStr string(text);
            XtVaSetValues(label, XmNlabelString, string.xmString(), nullptr);
        }
        // The centred position depends on the text's width, so a visible tip has to be moved when
        // its text changes.
        if (shown) {
            place();
        }
    }
    // Done even when the text is unchanged, so a call can alter the alignment alone.
    if (label != nullptr) {
        XtVaSetValues(label, XmNalignment, beginning != 0 ? XmALIGNMENT_BEGINNING : XmALIGNMENT_CENTER, nullptr);
    }
}

void BwBubbleHelp::show() {
    if (shell == nullptr) {
        return;
    }
    // Placed before the pop-up, so that the tip does not appear at its old position first.
    place();
    XtPopup(shell, XtGrabNone);
    shown = true;
}

void BwBubbleHelp::hide() {
    if (shell != nullptr) {
        XtPopdown(shell);
    }
    shown = false;
}

void BwBubbleHelp::place() {
    // With positionWidget set, the tip is placed by that widget, while the pointer is still
    // watched on widget.
    const Widget at = positionWidget != nullptr ? positionWidget : widget;
    if (at == nullptr || shell == nullptr) {
        return;
    }
    const Outer outer = outerOf(at);
    int x = 0;
    int y = 0;
    if (centred) {
        XmFontList fontList = nullptr;
        Dimension marginWidth = 0;
        Dimension marginHeight = 0;
        Dimension borderWidth = 0;
        XtVaGetValues(label, XmNfontList, &fontList, XmNmarginWidth, &marginWidth, XmNmarginHeight, &marginHeight,
                      XmNborderWidth, &borderWidth, nullptr);
        BwXmStr string(text);
        // The tip's size is worked out from the text, font, margins and border rather than read
        // from the label. For a borderless widget of 80 x 20 at (100, 200) and a tip of 60 x 15, x
        // is 100 + 40 - 30 = 110, and y is 220 below or 185 above.
        const int tipWidth = XmStringWidth(fontList, string.xmString()) + 2 * marginWidth + 2 * borderWidth;
        const int tipHeight = XmStringHeight(fontList, string.xmString()) + 2 * marginHeight + 2 * borderWidth;
        x = outer.x + outer.width / 2 - tipWidth / 2;
        y = below ? outer.y + outer.height : outer.y - outer.borderWidth - tipHeight;
        // Keeps a tip wider than its widget from starting off the screen: a widget 20 wide at x 5
        // with a tip of 60 gives 5 + 10 - 30 = -15, which becomes 0.
        x = x < 0 ? 0 : x;
        y = y < 0 ? 0 : y;
    } else {
        Position ownX = 0;
        Position ownY = 0;
        XtVaGetValues(at, XmNx, &ownX, XmNy, &ownY, nullptr);
        // Taking away the widget's own position leaves the origin of its parent, to which the
        // offset is added. A borderless widget at (10, 5) in its parent and (310, 405) on the
        // screen, with offset (20, 30), puts the tip at (320, 430).
        x = outer.x - ownX + offsetX;
        y = outer.y - ownY + offsetY;
    }
    XtVaSetValues(shell, XmNx, static_cast<Position>(x), XmNy, static_cast<Position>(y), nullptr);
}

bool BwBubbleHelp::popUpUnlessFiltered() {
    if (showFilter != nullptr && !showFilter(this, filterData)) {
        return false;
    }
    show();
    return true;
}

void BwBubbleHelp::cancelPending() {
    if (pendingEvent != nullptr) {
        BtCancelTimedEvent(pendingEvent);
        pendingEvent = nullptr;
    }
}

void BwBubbleHelp::onEnter(Widget, XtPointer clientData, XEvent*, Boolean*) {
    BwBubbleHelp* help = static_cast<BwBubbleHelp*>(clientData);
    help->cancelPending();
    // Reaching another tipped widget within the grace time keeps help mode on. After a tip on one
    // widget, entering a second 300 ms later shows its tip at once; staying away for 900 ms brings
    // the full delay back.
    cancelGrace();
    if (help->shown) {
        return;
    }
    if (helpMode) {
        help->popUpUnlessFiltered();
        return;
    }
    help->pendingEvent = BwAddTimedEvent(XtWidgetToApplicationContext(help->widget), kBwBubbleHelpDelayMs, onDelay,
                                         help);
}

void BwBubbleHelp::onDelay(BtTimedEvent*, void* userData) {
    BwBubbleHelp* help = static_cast<BwBubbleHelp*>(userData);
    help->pendingEvent = nullptr;
    // A refusal by the filter leaves help mode as it was, and the tip is not tried again until the
    // pointer next enters.
    if (help->popUpUnlessFiltered()) {
        helpMode = true;
    }
}

void BwBubbleHelp::onLeave(Widget, XtPointer clientData, XEvent*, Boolean*) {
    BwBubbleHelp* help = static_cast<BwBubbleHelp*>(clientData);
    if (help->shell != nullptr) {
        help->hide();
    }
    help->cancelPending();
    if (helpMode && graceTimer == nullptr) {
        // The timer carries no tip as its user data, so it may outlast the tip that started it.
        graceTimer = BwAddTimedEvent(XtWidgetToApplicationContext(help->widget), kBwBubbleHelpDelayMs, onGraceOver,
                                     nullptr);
    }
}

void BwBubbleHelp::onDestroyed(Widget, XtPointer clientData, XtPointer) {
    BwBubbleHelp* help = static_cast<BwBubbleHelp*>(clientData);
    help->cancelPending();
    help->widget = nullptr;
    // The shell is a popup child of the widget and is destroyed with it; with the pointer null, a
    // later show does nothing.
    help->shell = nullptr;
    help->label = nullptr;
    help->shown = false;
    help->text = "";
}

bool BwBubbleHelpModeOn() { return helpMode; }

// The returned tip belongs to the widget: a caller that deleted it would leave deleteHeapTip to
// delete it a second time.
BwBubbleHelp* BwAddBubbleHelp(Widget widget, const char* shellName, const BtStr& text, int beginning) {
    BwBubbleHelp* help = new BwBubbleHelp;
    help->create(widget, shellName);
    help->setText(text, beginning);
    // Added after create's own destroy callback, so the tip has let go of the widget first.
    XtAddCallback(widget, XmNdestroyCallback, deleteHeapTip, help);
    return help;
}
