// MotifCameraToggles: the main window's row of camera buttons, one toggle per camera, of which
// at most one is set.
#include "app/MotifCameraToggles.h"

#include <cstdio>

#include "hostclient/BhCameraSettings.h"
#include "widgets/BwCreateWidget.h"
#include "widgets/BwStyle.h"
#include "widgets/BwToggles.h"
#include "widgets/BwWidgetUtils.h"

namespace {

/// Cameras per row of the toggle container.
constexpr int kTogglesPerRow = 20;

}  // namespace

MotifCameraToggles::~MotifCameraToggles() { toggles.setSize(0); }

void MotifCameraToggles::createInForm(Widget parent, const BwArgList& args) { createForm(parent, args, kRadioBoxMode); }

void MotifCameraToggles::createWorkAreaInForm(Widget parent, const BwArgList& args) {
    createForm(parent, args, kWorkAreaMode);
}

void MotifCameraToggles::createForm(Widget parent, const BwArgList& args, int containerMode) {
    form = BwCreateWidget(XmCreateForm, parent, "cameraTogglesForm", args);
    mode = containerMode;
    container = createContainer();
    XtManageChild(form);
}

Widget MotifCameraToggles::createContainer() {
    BwArgList args("orientation", static_cast<XtArgVal>(XmHORIZONTAL), "packing", static_cast<XtArgVal>(XmPACK_COLUMN),
                   "numColumns", static_cast<XtArgVal>(10), "spacing", static_cast<XtArgVal>(0), "resizeHeight",
                   static_cast<XtArgVal>(True), "resizeWidth", static_cast<XtArgVal>(True), nullptr);
    args.attachForm("LRTB");
    if (mode == kRadioBoxMode) {
        return BwCreateManagedWidget(XmCreateRadioBox, form, "cameraRadioBox", args);
    }
    return BwCreateManagedWidget(XmCreateWorkArea, form, "cameraWorkArea", args);
}

void MotifCameraToggles::setCameras(const BtArray<BtStr>& names, XtCallbackProc callback, XtPointer clientData) {
    // The pop-ups stop watching their buttons while the buttons still exist.
    toggles.setSize(0);
    Widget old = container;
    container = createContainer();
    if (old != nullptr) {
        XtUnmanageChild(old);
        BwDestroyWidget(old);
    }
    fill(names, callback, clientData, 0);
}

void MotifCameraToggles::fill(const BtArray<BtStr>& names, XtCallbackProc callback, XtPointer clientData,
                              int borderWidth) {
    const int n = names.size;
    int selected = 0;
    for (int i = 0; i < toggles.size; ++i) {
        if (BwToggleIsSet(toggles[i].widget)) {
            selected = i;
            break;
        }
    }
    for (int i = n; i < toggles.size; ++i) {
        if (toggles[i].widget != nullptr) {
            BwDestroyWidget(toggles[i].widget);
        }
    }
    setRows(rowsFor(n));
    const int old = toggles.size < n ? toggles.size : n;
    toggles.resize(n);
    for (int i = old; i < n; ++i) {
        const int number = i + 1;
        char name[32];
        std::snprintf(name, sizeof name, "cam%dBtn", number);
        char label[16];
        std::snprintf(label, sizeof label, "%d", number);
        BwArgList args;
        args.add("labelString", reinterpret_cast<XtArgVal>(args.ownXmString(label)));
        args.add("indicatorOn", static_cast<XtArgVal>(False));
        args.add("shadowThickness", static_cast<XtArgVal>(BwGetShadowThickness()));
        args.add("highlightThickness", static_cast<XtArgVal>(BwGetHighlightThickness()));
        args.add("set", static_cast<XtArgVal>(False));
        args.add("marginWidth", static_cast<XtArgVal>(5));
        args.add("recomputeSize", static_cast<XtArgVal>(False));
        args.add("userData", static_cast<XtArgVal>(number));
        args.add("borderWidth", static_cast<XtArgVal>(borderWidth));
        // Never a keyboard focus: its frame would look like the selection, and the F-keys and
        // keypad keys choose cameras.
        args.add("traversalOn", static_cast<XtArgVal>(False));
        Widget button = BwCreateManagedWidget(XmCreateToggleButton, container, name, args);
        toggles[i].widget = button;
        if (callback != nullptr) {
            XtAddCallback(button, XmNvalueChangedCallback, callback, clientData);
        }
        if (!names[i].isNull()) {
            toggles[i].help->create(button, "helpBubble");
            toggles[i].help->setText(BhDovraProtocol::printableName(names[i]), 0);
        }
    }
    if (n >= 1 && selected >= n) {
        XmToggleButtonSetState(toggles[0].widget, True, True);
    }
}

int MotifCameraToggles::rowsFor(int count) {
    const int rows = (count + kTogglesPerRow - 1) / kTogglesPerRow;
    return rows < 1 ? 1 : rows;
}

void MotifCameraToggles::setRows(int rows) {
    // A horizontal row-column's "numColumns" counts its rows.
    BwSetValue(container, "numColumns", static_cast<XtArgVal>(rows < 1 ? 1 : rows));
}

void MotifCameraToggles::select(int index) {
    if (!isSet(index)) {
        press(index);
    }
}

void MotifCameraToggles::press(int index) { BwPressButton(toggles[index].widget); }

void MotifCameraToggles::setOnly(int index) {
    for (int i = 0; i < toggles.size; ++i) {
        BwSetToggleQuietly(toggles[i].widget, i == index ? 1 : 0);
    }
}

bool MotifCameraToggles::isSet(int index) const { return BwToggleIsSet(toggles[index].widget) != 0; }
