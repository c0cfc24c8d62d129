// BwArrowPair: an up and a down arrow button with a label, the move button of list button areas.
#include "widgets/BwArrowPair.h"

#include "widgets/BwCreateWidget.h"
#include "widgets/BwStyle.h"
#include "widgets/BwWidgetUtils.h"

// X headers last (see widgets/BwX11.h).
#include <Xm/ArrowB.h>

#include "widgets/BwMotif.h"

namespace {

// Builds an up arrow, a down arrow and a label in a row inside nested forms, and passes arrow
// activations on to two callbacks together with the pair and its user data. The pair and its
// widgets may go in either order: when the form is destroyed first, its callback makes the pair
// forget every widget, and when the pair goes first, its destructor unregisters itself before
// destroying the form. A null form therefore means that there are no widgets, and the other
// methods test for it or for the label widget.
constexpr int kLabelMarginWidth = 5;

// Holds what both arrows share. Only top and bottom are attached here; create adds the left side,
// which differs.
BwArgList arrowArgs(unsigned char direction, int shadow) {
    BwArgList args;
    args.add(XmNmarginHeight, 0);
    args.add(XmNarrowDirection, direction);
    args.add(XmNshadowThickness, 0);
    args.add(XmNdetailShadowThickness, shadow);
    args.add(XmNhighlightThickness, BwGetHighlightThickness());
    args.attachForm("TB");
    return args;
}

}  // namespace

BwArrowPair::~BwArrowPair() {
    if (form != nullptr) {
        // Unregistering comes before the destruction because the callbacks carry this pair's
        // address. Xt may also put off part of a destruction, so a callback left in place could
        // run after the pair is gone.
        XtRemoveCallback(form, XmNdestroyCallback, onDestroyed, this);
        XtRemoveCallback(upButton, XmNactivateCallback, onUp, this);
        XtRemoveCallback(downButton, XmNactivateCallback, onDown, this);
        BwDestroyWidget(form);
    }
    clear();
}

void BwArrowPair::create(Widget parent, const char* name, const BwArgList& args) {
    // A label set before create is kept; otherwise the widget name becomes the text.
    if (label.isNull())
        label = name;
    const int shadow = BwGetShadowThickness();

    BwArgList formArgs(args);
    formArgs.add(XmNnavigationType, XmNONE);
    formArgs.add(XmNmarginHeight, 0);
    form = BwCreateWidget(XmCreateForm, parent, name, formArgs);
    // The pair's address is the client data from here on, so the pair must not be moved while the
    // form exists.
    XtAddCallback(form, XmNdestroyCallback, onDestroyed, this);

    BwArgList outerArgs;
    outerArgs.add(XmNmarginHeight, 0);
    outerArgs.add(XmNshadowThickness, shadow);
    outerArgs.add(XmNnavigationType, XmNONE);
    outerArgs.attachFormOffset("LRTB", shadow);
    Widget outerForm = BwCreateWidget(XmCreateForm, form, "outerForm", outerArgs);

    BwArgList innerArgs;
    innerArgs.add(XmNmarginHeight, 0);
    innerArgs.add(XmNnavigationType, XmNONE);
    innerArgs.attachFormOffset("LRTB", shadow);
    Widget innerForm = BwCreateWidget(XmCreateForm, outerForm, "innerForm", innerArgs);

    BwArgList upArgs = arrowArgs(XmARROW_UP, shadow);
    upArgs.attachForm("L");
    upButton = BwCreateManagedWidget(XmCreateArrowButton, innerForm, "incBtn", upArgs);
    BwAutoRepeat(&upRepeat, upButton, 0);
    XtAddCallback(upButton, XmNactivateCallback, onUp, this);

    BwArgList downArgs = arrowArgs(XmARROW_DOWN, shadow);
    // The row is chained from left to right: this arrow hangs on the up arrow and the label form
    // on this one, so the widgets must be created in this order.
    downArgs.attachWidget("L", upButton);
    downButton = BwCreateManagedWidget(XmCreateArrowButton, innerForm, "decBtn", downArgs);
    BwAutoRepeat(&downRepeat, downButton, 0);
    XtAddCallback(downButton, XmNactivateCallback, onDown, this);

    BwArgList labelFormArgs;
    labelFormArgs.add(XmNmarginHeight, 0);
    labelFormArgs.attachWidget("L", downButton);
    labelFormArgs.attachForm("RTB");
    Widget labelForm = BwCreateManagedWidget(XmCreateForm, innerForm, "labelForm", labelFormArgs);
    // Takes the label's form out of Tab traversal, as there is nothing in it to operate.
    XmRemoveTabGroup(labelForm);

    BwArgList labelArgs;
    // The compound string belongs to labelArgs and is freed when create returns. That is early
    // enough because the label widget makes its own copy.
    labelArgs.add(XmNlabelString, reinterpret_cast<XtArgVal>(labelArgs.ownXmString(label.cStr())));
    labelArgs.add(XmNalignment, XmALIGNMENT_BEGINNING);
    labelArgs.add(XmNhighlightThickness, 0);
    labelArgs.add(XmNshadowThickness, 0);
    labelArgs.add(XmNmarginHeight, 0);
    labelArgs.add(XmNmarginWidth, kLabelMarginWidth);
    labelArgs.add(XmNfillOnArm, False);
    labelArgs.attachForm("LRTB");
    labelWidget = BwCreateManagedWidget(XmCreateLabel, labelForm, "label", labelArgs);

    // The forms are managed from the inside out once their children exist, so the layout starts
    // from complete contents. The outermost form is not managed here; that is left to manage().
    XtManageChild(labelForm);
    XtManageChild(innerForm);
    XtManageChild(outerForm);
}

// The text is stored even when there is no widget yet, and create picks it up later.
void BwArrowPair::setLabel(const BtStr& text) {
    label = text;
    if (labelWidget != nullptr)
        BwSetLabelString(labelWidget, label.cStr());
}

void BwArrowPair::manage() {
    if (form != nullptr)
        XtManageChild(form);
}

void BwArrowPair::unmanage() {
    if (form != nullptr)
        XtUnmanageChild(form);
}

void BwArrowPair::redraw() {
    // Before realization the arrows have no windows to clear.
    if (form == nullptr || !XtIsRealized(form))
        return;
    for (Widget arrow : {upButton, downButton}) {
        // XClearWindow produces no expose event, so the arrow would stay blank without the redraw
        // that follows.
        XClearWindow(XtDisplay(arrow), XtWindow(arrow));
        BwRedrawWidget(arrow);
    }
}

// Forgets the widgets without destroying them. The label text, callbacks and user data go too, so
// they must be set again if create is called once more.
void BwArrowPair::clear() {
    form = nullptr;
    upButton = nullptr;
    downButton = nullptr;
    labelWidget = nullptr;
    label.makeNull();
    upCallback = nullptr;
    downCallback = nullptr;
    data = nullptr;
}

void BwArrowPair::onDestroyed(Widget, XtPointer clientData, XtPointer) { static_cast<BwArrowPair*>(clientData)->clear(); }

void BwArrowPair::onUp(Widget, XtPointer clientData, XtPointer) {
    BwArrowPair* pair = static_cast<BwArrowPair*>(clientData);
    // Tested at each activation and not at registration, so a callback may be set or changed after
    // create.
    if (pair->upCallback != nullptr)
        pair->upCallback(pair, pair->data);
}

void BwArrowPair::onDown(Widget, XtPointer clientData, XtPointer) {
    BwArrowPair* pair = static_cast<BwArrowPair*>(clientData);
    if (pair->downCallback != nullptr)
        pair->downCallback(pair, pair->data);
}
