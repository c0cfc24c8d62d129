// BwRowButton: the small push buttons that title bars line up from their right edge.
#include "widgets/BwRowButton.h"

#include "widgets/BwArgList.h"
#include "widgets/BwBubbleHelp.h"
#include "widgets/BwCreateWidget.h"
#include "widgets/BwLabelName.h"
#include "widgets/BwStyle.h"

namespace {

constexpr int kRowButtonMarginWidth = 5;
constexpr int kRowButtonMarginHeight = 0;

void callClient(Widget, XtPointer clientData, XtPointer callData) {
    static_cast<BwRowButtonClient*>(clientData)->call(BwShiftStateOf(static_cast<XmAnyCallbackStruct*>(callData)));
}

// The cast gives delete the real type; deleting through the untyped pointer would not run the
// client's destructor.
void deleteClient(Widget, XtPointer clientData, XtPointer) { delete static_cast<BwRowButtonClient*>(clientData); }

}  // namespace

// previous is both input and output. Starting from null, the first button is attached to the
// form's right edge and the second to the left side of the first. Use one variable for a whole row
// and set it to null before starting another.
Widget BwCreateRowButton(Widget parent, Widget& previous, const BtStr& label) {
    BwArgList args;
    args.add(XmNlabelString, reinterpret_cast<XtArgVal>(args.ownXmString(label.cStr())));
    args.add(XmNmarginWidth, kRowButtonMarginWidth);
    args.add(XmNmarginHeight, kRowButtonMarginHeight);
    args.add(XmNshadowThickness, BwGetShadowThickness());
    args.add(XmNhighlightThickness, BwGetHighlightThickness());
    if (previous != nullptr) {
        args.attachWidget("R", previous);
    } else {
        args.attachForm("R");
    }
    args.attachForm("TB");
    const BtStr name = BwLabelToName(label) + "Btn";
    previous = BwCreateManagedWidget(XmCreatePushButton, parent, name.cStr(), args);
    return previous;
}

int BwShiftStateOf(const XmAnyCallbackStruct* activation) {
    // XEvent is a union, so the type must be known to be ButtonRelease before xbutton is read. A
    // key press therefore gives 0 even with Shift held.
    if (activation == nullptr || activation->event == nullptr || activation->event->type != ButtonRelease) {
        return 0;
    }
    return (activation->event->xbutton.state & ShiftMask) != 0 ? 1 : 0;
}

Widget BwAddHelpRowButton(Widget controlForm, Widget& previous, const BtStr& label, BwRowButtonClient*& client,
                          const BtStr& bubbleText) {
    // Leaves before touching client, which in this case still belongs to the caller.
    if (label.isNull()) {
        return nullptr;
    }
    Widget button = BwCreateRowButton(controlForm, previous, label);
    if (client != nullptr) {
        XtAddCallback(button, XmNactivateCallback, callClient, client);
        // Ties the client's lifetime to the button: Xt runs this callback when the button is
        // destroyed, so the client lasts as long as it can be called.
        XtAddCallback(button, XmNdestroyCallback, deleteClient, client);
        // Ownership has passed to the button; clearing the caller's pointer keeps the client from
        // being deleted twice.
        client = nullptr;
    }
    if (!bubbleText.isNull()) {
        const BtStr name = BwLabelToName(label) + "Help";
        BwAddBubbleHelp(button, name.cStr(), bubbleText, 0);
    }
    return button;
}
