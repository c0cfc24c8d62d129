// MotifMainWindowBottomPanel: the panel below the main window's camera view: the host, timecode,
// display and mask controls at the left, the threshold presets in the middle, and the camera
// toggles, the threshold control and the Settings... button at the right.
#include "app/MotifMainWindowBottomPanel.h"

#include <cstring>

#include "app/MotifMainWindowActionCallbacks.h"
#include "app/MotifMainWindowButtons.h"
#include "hostclient/BhDovraWire.h"
#include "widgets/BwColors.h"
#include "widgets/BwCreateWidget.h"
#include "widgets/BwStyle.h"
#include "widgets/BwToggles.h"
#include "widgets/BwWidgetUtils.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

#include <Xm/ArrowB.h>

namespace {

/// Milliseconds between the repeats of a held threshold arrow.
constexpr int kThresholdRepeatMs = 70;
/// A toggle colour that has not been looked up yet.
constexpr Pixel kUnresolvedPixel = ~static_cast<Pixel>(0);

// Managed as soon as it is made, unlike the three column forms, which are managed by their create
// methods once they are filled.
Widget form(Widget parent, const char* name, const BwArgList& args) {
    return BwCreateManagedWidget(XmCreateForm, parent, name, args);
}

// The list that makes the compound string also carries it, and lives until the label has been
// created.
Widget label(Widget parent, const char* name, const char* text, const BwArgList& args) {
    BwArgList all;
    all.add("labelString", reinterpret_cast<XtArgVal>(all.ownXmString(text)));
    all.append(args);
    return BwCreateManagedWidget(XmCreateLabel, parent, name, all);
}

Widget arrow(Widget parent, const char* name, unsigned char direction, const BwArgList& args) {
    BwArgList all("arrowDirection", static_cast<XtArgVal>(direction), "highlightThickness",
                  static_cast<XtArgVal>(BwGetHighlightThickness()), "shadowThickness",
                  static_cast<XtArgVal>(BwGetShadowThickness()), nullptr);
    all.append(args);
    return BwCreateManagedWidget(XmCreateArrowButton, parent, name, all);
}

/// A managed toggle of the style that calls callback with clientData when it changes.
Widget toggle(Widget parent, const char* name, const char* text, bool set, const BwArgList& args,
              XtCallbackProc callback, XtPointer clientData) {
    // The initial state goes in as a creation resource and the callback is added afterwards, so
    // creating a toggle that is already on runs no action.
    Widget button = MotifMainWindowToggle(parent, name, text, set, args);
    XtAddCallback(button, XmNvalueChangedCallback, callback, clientData);
    XtManageChild(button);
    return button;
}

// Each letter names a side: "LTB" attaches left, top and bottom and leaves the right side free.
BwArgList sides(const char* formSides) {
    BwArgList args;
    args.attachForm(formSides);
    return args;
}

// For example sidesAndWidget("TB", "L", hostButton, 5) ties top and bottom to the form and puts
// the left side 5 away from hostButton.
BwArgList sidesAndWidget(const char* formSides, const char* side, Widget widget, int offset) {
    BwArgList args;
    args.attachForm(formSides);
    args.attachWidgetOffset(side, widget, offset);
    return args;
}

}  // namespace

// Both references are kept, and &actions is also handed to the widgets as callback data, so the
// two objects must outlive the panel's widgets. The pixels stay unresolved until initToggleColors.
MotifMainWindowBottomPanel::MotifMainWindowBottomPanel(MotifMainWindowUserActions& actions,
                                                       MotifMainWindowHotKeys& hotKeys)
    : actions(actions),
      hotKeys(hotKeys),
      presetsFrame(actions, hotKeys),
      normalToggleBackground(kUnresolvedPixel),
      globsToggleColor(kUnresolvedPixel),
      offlineToggleColor(kUnresolvedPixel) {}

// Set it before create if the mask buttons are to get their first state there: createLeftColumn
// asks the controller for it only when there is one. The callbacks look the pointer up at each
// call, so it can be changed or cleared later.
void MotifMainWindowBottomPanel::setController(MainWindowControllerInterface* newController) {
    controller = newController;
}

// The outer columns come first because the middle one is attached to both. The controller's
// updateMaskButtons is called from within createLeftColumn, when the widgets of the right column
// and the presets do not exist yet, so it must not reach for them through this panel.
Widget MotifMainWindowBottomPanel::create(Widget mainForm, int margin) {
    BwArgList bottomArgs;
    bottomArgs.attachFormOffset("LRB", margin);
    bottomForm = BwCreateWidget(XmCreateForm, mainForm, "bottomForm", bottomArgs);
    Widget leftForm = createLeftColumn();
    Widget rightForm = createRightColumn();
    createMiddleColumn(leftForm, rightForm);
    XtManageChild(bottomForm);
    return bottomForm;
}

Widget MotifMainWindowBottomPanel::createLeftColumn() {
    using A = MotifMainWindowUserActions;
    // Left unmanaged until its children are in place, so that the form is laid out once and not
    // again for each child.
    Widget leftForm = BwCreateWidget(XmCreateForm, bottomForm, "leftForm", sides("LTB"));

    Widget leftUpperForm = form(leftForm, "leftUpperForm", sides("LT"));
    Widget hostForm = form(leftUpperForm, "hostForm", sides("LTB"));
    Widget hostButton = MotifMainWindowButton(hostForm, "hostBtn", "Host:", sides("LTB"));
    XtAddCallback(hostButton, XmNactivateCallback, MotifMainWindowActionCall<&A::hostButtonPressed>, &actions);
    XtManageChild(hostButton);
    // The host label wraps at its hosts; every line starts under the first.
    BwArgList hostArgs = sidesAndWidget("TB", "L", hostButton, 5);
    hostArgs.add(XmNalignment, static_cast<XtArgVal>(XmALIGNMENT_BEGINNING));
    hostValue = label(hostForm, "hostValue", " ", hostArgs);

    Widget timecodeForm = form(leftForm, "timecodeForm", sidesAndWidget("L", "T", leftUpperForm, 5));
    Widget timecodeLabel = label(timecodeForm, "timecodeLabel", "Timecode: ", sides("TB"));
    BwArgList valueArgs;
    valueArgs.attachWidget("L", timecodeLabel);
    valueArgs.attachForm("TB");
    timecodeValue = label(timecodeForm, "timecodeValue", "--:--:--:--", valueArgs);

    Widget displayGlobsForm = form(leftForm, "displayGlobsForm", sidesAndWidget("L", "T", timecodeForm, 5));
    displayGlobsToggle = toggle(displayGlobsForm, "displayGlobsToggle", "Display Globs", false, sides("LTB"),
                                MotifMainWindowActionCall<&A::displayGlobsToggled>, &actions);
    Widget numGlobsLabel =
        label(displayGlobsForm, "numGlobsLabel", "# Globs:", sidesAndWidget("TB", "L", displayGlobsToggle, 30));
    // With recomputeSize off the label keeps the width of its creation text. Otherwise the blank
    // set below would shrink it, and each new count would lay the row out again.
    BwArgList countArgs("recomputeSize", static_cast<XtArgVal>(False), nullptr);
    countArgs.attachWidgetOffset("L", numGlobsLabel, 5);
    countArgs.attachForm("TB");
    // Made with four wide letters so that its width stays that of any count it shows.
    globCountValue = label(displayGlobsForm, "numGlobsValueLabel", "WWWW", countArgs);
    BwSetLabelString(globCountValue, " ");

    Widget displayImagesForm = form(leftForm, "displayImagesForm", sidesAndWidget("L", "T", displayGlobsForm, 5));
    // Images start on and globs start off; the actions are not told of either initial state.
    displayImagesToggle = toggle(displayImagesForm, "displayImagesToggle", "Display Images", true, sides("LTB"),
                                 MotifMainWindowActionCall<&A::displayImagesToggled>, &actions);

    Widget scanModeForm = form(leftForm, "scanModeForm", sidesAndWidget("L", "T", displayImagesForm, 5));
    // Its client data is the panel and not the actions, because onScanModeToggled needs the
    // controller.
    scanModeToggle = toggle(scanModeForm, "scanModeToggle", "Scan Mode", false, BwArgList(), onScanModeToggled, this);
    struct MaskButtonWidget {
        const char* form;
        const char* name;
        const char* label;
        XtCallbackProc callback;
    };
    // The .def entries expand in their order, so an entry's position is the index under which its
    // button is kept in maskButtons. The id and forAllCameras columns are not used here.
    const MaskButtonWidget buttons[kMaskButtonCount] = {
#define MAIN_WINDOW_MASK_BUTTON(id, form, name, label, forAllCameras, callback) {form, name, label, callback},
#include "app/MainWindowMaskButtons.def"
#undef MAIN_WINDOW_MASK_BUTTON
    };
    // Each pair's form stands right of the one before it, the first right of the scan-mode toggle.
    Widget pairForm = nullptr;
    // A new form begins whenever the form name differs from that of the entry before, so the
    // buttons of a pair must be neighbours in the .def file. Names P, P, Q give two forms; P, Q, P
    // would give three, and the two P buttons would no longer share a place.
    for (int which = 0; which < kMaskButtonCount; ++which) {
        const MaskButtonWidget& description = buttons[which];
        // The buttons of a pair lie on top of each other in their form; the controller maps one.
        if (pairForm == nullptr || std::strcmp(XtName(pairForm), description.form) != 0) {
            BwArgList pairArgs;
            pairArgs.attachWidget("L", pairForm == nullptr ? scanModeToggle : pairForm);
            pairForm = form(scanModeForm, description.form, pairArgs);
        }
        // Without attachments XmForm places each button at its top left corner, which is what
        // stacks a pair.
        Widget button = MotifMainWindowButton(pairForm, description.name, description.label, BwArgList());
        XtAddCallback(button, XmNactivateCallback, description.callback, &actions);
        XtManageChild(button);
        maskButtons[which] = button;
    }
    // Must follow the loop, since the controller may reach any of the mask buttons. Without a
    // controller they all stay mapped.
    if (controller != nullptr) {
        controller->updateMaskButtons();
    }
    XtManageChild(leftForm);
    return leftForm;
}

Widget MotifMainWindowBottomPanel::createRightColumn() {
    using A = MotifMainWindowUserActions;
    Widget rightForm = BwCreateWidget(XmCreateForm, bottomForm, "rightForm", sides("RTB"));

    Widget camForm = form(rightForm, "camForm", sides("LTR"));
    Widget cameraLabelForm = form(camForm, "cameraLabelForm", sides("LTB"));
    Widget prevCamBtn = arrow(cameraLabelForm, "prevCamBtn", XmARROW_LEFT, sides("LT"));
    XtAddCallback(prevCamBtn, XmNactivateCallback, MotifMainWindowActionCall<&A::previousCamera>, &actions);
    Widget nextCamBtn = arrow(cameraLabelForm, "nextCamBtn", XmARROW_RIGHT, sidesAndWidget("T", "L", prevCamBtn, 0));
    XtAddCallback(nextCamBtn, XmNactivateCallback, MotifMainWindowActionCall<&A::nextCamera>, &actions);
    // Hangs below the previous-camera arrow and runs down to the bottom of the form, so the two
    // arrows sit above the word.
    label(cameraLabelForm, "cameraLabel", "Camera:", sidesAndWidget("LB", "T", prevCamBtn, 0));
    // The row gets its toggles later, from setCameraNames.
    toggleRow.createInForm(camForm, sidesAndWidget("TB", "L", cameraLabelForm, 10));

    BwArgList settingsArgs;
    settingsArgs.attachForm("R");
    settingsArgs.attachWidgetOffset("T", camForm, 15);
    // Made before the threshold control, whose form is attached to this button on its right.
    settingsButtonWidget = MotifMainWindowButton(rightForm, "settingsButton", "Settings...", settingsArgs);
    XtAddCallback(settingsButtonWidget, XmNactivateCallback, onSettingsButton, this);
    XtManageChild(settingsButtonWidget);

    createThresholdControl(rightForm, camForm);
    XtManageChild(rightForm);
    return rightForm;
}

void MotifMainWindowBottomPanel::createThresholdControl(Widget rightForm, Widget camForm) {
    using A = MotifMainWindowUserActions;
    // Starts insensitive until setThresholdSensitive(true). Xt passes insensitivity down to the
    // children, so this one form switches the scale, its field and both arrows together.
    BwArgList threshArgs("sensitive", static_cast<XtArgVal>(False), nullptr);
    threshArgs.attachForm("L");
    threshArgs.attachWidgetOffset("T", camForm, 15);
    // Attached at the left to rightForm and at the right to the button, the form takes whatever
    // width lies between them.
    threshArgs.attachWidgetOffset("R", settingsButtonWidget, 15);
    thresholdForm = form(rightForm, "threshForm", threshArgs);
    thresholdScale.label = "Threshold:";
    thresholdScale.columns = 4;
    thresholdScale.width = 200;
    thresholdScale.horizontal = 1;
    thresholdScale.minimum = BhDovraProtocol::kMinThreshold;
    thresholdScale.maximum = BhDovraProtocol::kMaxThreshold;
    thresholdScale.value = 0;
    thresholdScale.valueCallback = onThresholdEdited;
    // onThresholdEdited casts this pointer back to MotifMainWindowUserActions, so the two must
    // change together.
    thresholdScale.valueData = &actions;
    thresholdScale.create(thresholdForm, "threshScaleText", sides("LTB"));
    thresholdScale.manage();
    // Comes after create, so that there is a text widget to register.
    hotKeys.addTextFieldFocusHandler(thresholdScale.textWidget);
    hotKeys.leaveTextFieldOnReturn(thresholdScale.textWidget);
    Widget incArrowBtn =
        arrow(thresholdForm, "incArrowBtn", XmARROW_UP, sidesAndWidget("TB", "L", thresholdScale.form, 5));
    XtAddCallback(incArrowBtn, XmNactivateCallback, MotifMainWindowActionCall<&A::thresholdUp>, &actions);
    Widget decArrowBtn = arrow(thresholdForm, "decArrowBtn", XmARROW_DOWN, sidesAndWidget("TB", "L", incArrowBtn, 0));
    XtAddCallback(decArrowBtn, XmNactivateCallback, MotifMainWindowActionCall<&A::thresholdDown>, &actions);
    // Each arrow has a repeat state of its own, passed by address and kept in the panel, which
    // must therefore stay in place while the arrows exist. At 70 ms a held arrow steps about 14
    // times a second.
    BwAutoRepeat(&incRepeat, incArrowBtn, kThresholdRepeatMs);
    BwAutoRepeat(&decRepeat, decArrowBtn, kThresholdRepeatMs);
}

// Attached to a column on each side, the presets get the width that the left and right columns
// leave over.
void MotifMainWindowBottomPanel::createMiddleColumn(Widget leftForm, Widget rightForm) {
    BwArgList middleArgs;
    middleArgs.attachForm("TB");
    middleArgs.attachWidget("L", leftForm);
    middleArgs.attachWidget("R", rightForm);
    presetsFrame.create(form(bottomForm, "middleForm", middleArgs));
}

// Runs for a click and for toggleScanMode, but not for setScanModeState, so the controller can
// show its own state without being called back. Without a controller the toggle still changes and
// nothing else happens.
void MotifMainWindowBottomPanel::onScanModeToggled(Widget, XtPointer clientData, XtPointer callData) {
    MotifMainWindowBottomPanel* panel = static_cast<MotifMainWindowBottomPanel*>(clientData);
    const XmToggleButtonCallbackStruct* change = static_cast<XmToggleButtonCallbackStruct*>(callData);
    if (panel->controller != nullptr) {
        panel->controller->setScanMode(change->set != 0);
    }
}

void MotifMainWindowBottomPanel::onSettingsButton(Widget, XtPointer clientData, XtPointer) {
    MotifMainWindowBottomPanel* panel = static_cast<MotifMainWindowBottomPanel*>(clientData);
    if (panel->controller != nullptr) {
        panel->controller->showCameraSettings();
    }
}

// The new value is not passed along; thresholdValue() gives it.
void MotifMainWindowBottomPanel::onThresholdEdited(BuScaleText*, void* data) {
    static_cast<MotifMainWindowUserActions*>(data)->thresholdEdited();
}

// The client data is the panel, the same for all toggles, so the camera comes from the toggle's
// XmNuserData, where the number itself is stored in the pointer: 2 comes back as camera 2. A
// toggle without user data would count as camera 0.
void MotifMainWindowBottomPanel::onCameraToggled(Widget toggle, XtPointer clientData, XtPointer callData) {
    MotifMainWindowBottomPanel* panel = static_cast<MotifMainWindowBottomPanel*>(clientData);
    const XmToggleButtonCallbackStruct* change = static_cast<XmToggleButtonCallbackStruct*>(callData);
    XtPointer camera = nullptr;
    XtVaGetValues(toggle, XmNuserData, &camera, nullptr);
    if (panel->controller != nullptr) {
        panel->controller->cameraToggled(change->set != 0, static_cast<int>(reinterpret_cast<intptr_t>(camera)));
    }
}

// Like the other setters that touch a widget, this needs create to have run; the widget members
// are null before.
void MotifMainWindowBottomPanel::setHostLabel(const BtStr& text) { BwSetLabelLines(hostValue, text.cStr()); }

void MotifMainWindowBottomPanel::setTimecodeText(const BtStr& text) {
    BwSetLabelString(timecodeValue, text.cStr());
    BwRedrawWidget(timecodeValue);
}

void MotifMainWindowBottomPanel::setGlobCountText(const BtStr& text) {
    BwSetLabelString(globCountValue, text.cStr());
    BwRedrawWidget(globCountValue);
}

bool MotifMainWindowBottomPanel::displayGlobsState() const { return BwToggleIsSet(displayGlobsToggle) != 0; }

void MotifMainWindowBottomPanel::setDisplayGlobsState(bool on) { BwSetToggleQuietly(displayGlobsToggle, on ? 1 : 0); }

bool MotifMainWindowBottomPanel::displayImagesState() const { return BwToggleIsSet(displayImagesToggle) != 0; }

void MotifMainWindowBottomPanel::setDisplayImagesState(bool on) {
    BwSetToggleQuietly(displayImagesToggle, on ? 1 : 0);
}

void MotifMainWindowBottomPanel::setScanModeState(bool on) { BwSetToggleQuietly(scanModeToggle, on ? 1 : 0); }

void MotifMainWindowBottomPanel::toggleScanMode() {
    // The last argument asks for notification: the callback onScanModeToggled runs as after a
    // click and passes the new state to the controller.
    XmToggleButtonSetState(scanModeToggle, XmToggleButtonGetState(scanModeToggle) ? False : True, True);
}

void MotifMainWindowBottomPanel::setMaskButtonMapped(int which, bool mapped) {
    // An unmapped button stays managed and keeps its space in the pair's form, so swapping the two
    // buttons of a pair does not move the row. The index is not checked: it must be from 0 to
    // kMaskButtonCount - 1.
    XtSetMappedWhenManaged(maskButtons[which], mapped ? True : False);
}

void MotifMainWindowBottomPanel::setMaskButtonSensitive(int which, bool sensitive) {
    XtSetSensitive(maskButtons[which], sensitive ? True : False);
}

// Only the number is compared. With four toggles, four other names change nothing and return
// false, while five names rebuild the row and return true.
bool MotifMainWindowBottomPanel::setCameraNames(const BtDArray<BtStr>& names) {
    if (names.size == toggleRow.count()) {
        return false;
    }
    toggleRow.setCameras(names, onCameraToggled, this);
    // The rebuilt toggles are new widgets, so each has to be registered with the hot keys again.
    for (int i = 0; i < toggleRow.count(); ++i) {
        hotKeys.takeFocusFromTextFieldsOnClick(toggleRow.toggle(i));
    }
    return true;
}

// Must run before the first setToggleColor: that would otherwise paint with unresolved pixels, and
// a toggle 0 that is already coloured would have its colour taken for the normal background.
void MotifMainWindowBottomPanel::initToggleColors() {
    if (toggleRow.count() == 0) {
        return;
    }
    XtVaGetValues(toggleRow.toggle(0), XmNbackground, &normalToggleBackground, nullptr);
    globsToggleColor = BwStringToPixel(bottomForm, "light blue");
    offlineToggleColor = BwStringToPixel(bottomForm, "red");
}

// Every value other than CameraToggleGlobs and CameraToggleOffline gives the normal background.
void MotifMainWindowBottomPanel::setToggleColor(int index, CameraToggleColor color) {
    Pixel pixel = normalToggleBackground;
    if (color == CameraToggleGlobs) {
        pixel = globsToggleColor;
    } else if (color == CameraToggleOffline) {
        pixel = offlineToggleColor;
    }
    Widget toggle = toggleRow.toggle(index);
    // unselectColor fills the indicator of a toggle that is off; left alone, it would stand out in
    // the old colour.
    XtVaSetValues(toggle, XmNbackground, pixel, XmNunselectColor, pixel, nullptr);
    BwRedrawWidget(toggle);
}

// XtIsSensitive also looks at the ancestors, so this is false while an enclosing widget is
// insensitive, even after setThresholdSensitive(true).
bool MotifMainWindowBottomPanel::isThresholdSensitive() const { return XtIsSensitive(thresholdForm) != 0; }

void MotifMainWindowBottomPanel::setThresholdSensitive(bool sensitive) {
    XtSetSensitive(thresholdForm, sensitive ? True : False);
}

void MotifMainWindowBottomPanel::setThresholdValue(int value) { thresholdScale.setValue(value, false); }

void MotifMainWindowBottomPanel::setSettingsSensitive(bool sensitive) {
    XtSetSensitive(settingsButtonWidget, sensitive ? True : False);
}
