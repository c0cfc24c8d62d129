// BwSpacedForm: a form that lines its children up in a row or a column with equal gaps and
// centres them across it, again whenever it changes size.
#include "widgets/BwSpacedForm.h"

#include "widgets/BwCreateWidget.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

namespace {

// Spaces a form's children by setting Motif attachments once and recomputing offsets on structure
// events. manage chains the children through attachChildren; the event handler then calls respace,
// which measures form and children and writes the offsets. Both steps read the same orientation
// and the form's current child list, so orientation and children should be settled before manage.
// The destroy callback clears the form pointer, which turns later respacing and the destructor
// into no-ops.
struct Children {
    WidgetList list = nullptr;
    Cardinal count = 0;
};

Children childrenOf(Widget form) {
    Children children;
    // Xt hands out its own child array here, not a copy: don't free it, and don't keep it while
    // children are added or removed.
    XtVaGetValues(form, XmNchildren, &children.list, XmNnumChildren, &children.count, nullptr);
    return children;
}

// XtVaGetValues writes as many bytes as the resource has, so name must denote a resource of type
// Dimension.
Dimension dimension(Widget widget, const char* name) {
    Dimension value = 0;
    XtVaGetValues(widget, name, &value, nullptr);
    return value;
}

} // namespace

BwSpacedForm::BwSpacedForm() : form(nullptr), vertical(0), attached(false) {}

BwSpacedForm::~BwSpacedForm() {
    if (form == nullptr)
        return;
    // Both registrations carry this object's address, so they must come off before the object goes
    // away.
    XtRemoveCallback(form, XtNdestroyCallback, onDestroyed, this);
    XtRemoveEventHandler(form, StructureNotifyMask, True, onStructure, this);
}

void BwSpacedForm::create(Widget parent, const char* name, const BwArgList& args) {
    BwArgList all(args);
    all.add(XmNresizable, False);
    form = BwCreateWidget(XmCreateForm, parent, name, all);
    XtAddEventHandler(form, StructureNotifyMask, True, onStructure, this);
    XtAddCallback(form, XtNdestroyCallback, onDestroyed, this);
}

void BwSpacedForm::setVertical(int value) { vertical = value; }

void BwSpacedForm::manage() {
    if (XtIsManaged(form))
        return;
    // Forces the chain to be rebuilt, so children created since the last manage are included.
    attached = false;
    attachChildren();
    XtManageChild(form);
}

void BwSpacedForm::unmanage() {
    if (XtIsManaged(form))
        XtUnmanageChild(form);
}

void BwSpacedForm::onStructure(Widget, XtPointer clientData, XEvent*, Boolean*) {
    static_cast<BwSpacedForm*>(clientData)->respace();
}

void BwSpacedForm::onDestroyed(Widget, XtPointer clientData, XtPointer) {
    static_cast<BwSpacedForm*>(clientData)->form = nullptr;
}

void BwSpacedForm::attachChildren() {
    const Children children = childrenOf(form);
    // Across: the side every child is attached to the form by; along: the side chaining them.
    const char* across = vertical ? XmNleftAttachment : XmNtopAttachment;
    const char* along = vertical ? XmNtopAttachment : XmNleftAttachment;
    const char* previous = vertical ? XmNtopWidget : XmNleftWidget;
    for (Cardinal i = 0; i < children.count; ++i) {
        Widget child = children.list[i];
        XtVaSetValues(child, across, XmATTACH_FORM, nullptr);
        if (i == 0) {
            XtVaSetValues(child, along, XmATTACH_FORM, nullptr);
        } else {
            XtVaSetValues(child, along, XmATTACH_WIDGET, nullptr);
            XtVaSetValues(child, previous, children.list[i - 1], nullptr);
        }
    }
    attached = true;
}

void BwSpacedForm::respace() {
    if (form == nullptr)
        return;
    // Covers a form that gets structure events without having gone through manage.
    if (!attached)
        attachChildren();
    const Children children = childrenOf(form);
    if (children.count == 0)
        return;
    const int width = dimension(form, XmNwidth);
    const int height = dimension(form, XmNheight);
    const int shadow = dimension(form, XmNshadowThickness);
    const char* acrossOffset = vertical ? XmNleftOffset : XmNtopOffset;
    const char* alongOffset = vertical ? XmNtopOffset : XmNleftOffset;
    const char* acrossSize = vertical ? XmNwidth : XmNheight;
    const char* alongSize = vertical ? XmNheight : XmNwidth;
    const int acrossRoom = vertical ? width : height;
    const int alongRoom = vertical ? height : width;
    int sum = 0;
    for (Cardinal i = 0; i < children.count; ++i) {
        Widget child = children.list[i];
        // Rounded to the nearest pixel: room 100, child 31 and shadow 2 give 65 * 0.5 + 0.5 = 33.
        const int centred = static_cast<int>((acrossRoom - dimension(child, acrossSize) - 2 * shadow) * 0.5 + 0.5);
        XtVaSetValues(child, acrossOffset, centred, nullptr);
        sum += dimension(child, alongSize);
    }
    // The cast to double matters: count is unsigned, and an integer division would turn a negative
    // remainder into a huge value. With room 200, sizes summing to 90, shadow 2 and 3 children,
    // 106 / 4 + 0.5 gives a gap of 27.
    const int gap = static_cast<int>(static_cast<double>(alongRoom - sum - 2 * shadow) / (children.count + 1) + 0.5);
    for (Cardinal i = 0; i < children.count; ++i)
        XtVaSetValues(children.list[i], alongOffset, gap, nullptr);
}
