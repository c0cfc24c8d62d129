// MotifMainWindowView: the widget tree of the main window below its menu bar: the host,
// timecode, display and mask controls, the camera toggles, the threshold control, the presets
// and the GL area.
#include "app/MotifMainWindowView.h"

#include <cstdio>
#include <cstring>

#include "app/MotifMainWindowViewCallbacks.h"
#include "hostclient/BhDovraWire.h"
#include "widgets/BwCreateWidget.h"
#include "widgets/BwStyle.h"
#include "widgets/BwWidgetUtils.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

#include <Xm/ArrowB.h>

namespace {

/// The main window's title.
constexpr const char* kWindowTitle = "Orvik Lumarin Rigvista";
/// Milliseconds between the repeats of a held threshold arrow.
constexpr int kThresholdRepeatMs = 70;

// Managed at once, before it has children. The larger forms are instead created unmanaged and
// managed after their contents, which spares a new layout for each child.
Widget form(Widget parent, const char* name, const BwArgList& args) {
    return BwCreateManagedWidget(XmCreateForm, parent, name, args);
}

// The text goes in first and the caller's arguments after it. The string is made through the local
// list, which has to last until the widget is created.
Widget label(Widget parent, const char* name, const char* text, const BwArgList& args) {
    BwArgList all;
    all.add("labelString", reinterpret_cast<XtArgVal>(all.ownXmString(text)));
    all.append(args);
    return BwCreateManagedWidget(XmCreateLabel, parent, name, all);
}

// Arrow buttons bring the style's thicknesses themselves, so callers pass just their attachments.
Widget arrow(Widget parent, const char* name, unsigned char direction, const BwArgList& args) {
    BwArgList all("arrowDirection", static_cast<XtArgVal>(direction), "highlightThickness",
                  static_cast<XtArgVal>(BwGetHighlightThickness()), "shadowThickness",
                  static_cast<XtArgVal>(BwGetShadowThickness()), nullptr);
    all.append(args);
    return BwCreateManagedWidget(XmCreateArrowButton, parent, name, all);
}

/// A managed toggle of the style that calls callback with the view when it changes.
Widget toggle(Widget parent, const char* name, const char* text, bool set, const BwArgList& args,
              XtCallbackProc callback, MotifMainWindowView* view) {
    Widget button = MotifMainWindowViewToggle(parent, name, text, set, args);
    XtAddCallback(button, XmNvalueChangedCallback, callback, view);
    XtManageChild(button);
    return button;
}

// The letters name the sides of the parent form: L, R, T and B for left, right, top and bottom.
BwArgList sides(const char* formSides) {
    BwArgList args;
    args.attachForm(formSides);
    return args;
}

// Fastens one side to a neighbour and the lettered ones to the form: ("TB", "L", w, 5) spans the
// form's height and starts 5 right of w.
BwArgList sidesAndWidget(const char* formSides, const char* side, Widget widget, int offset) {
    BwArgList args;
    args.attachForm(formSides);
    args.attachWidgetOffset(side, widget, offset);
    return args;
}

}  // namespace

// Builds the window from its edges inwards: the menu bar at the top, the bottom panel, and then
// the GL area between them, whose attachments need both neighbours to exist. The main form is left
// unmanaged here. The gamma, the globs and the controller's camera display come last, when the
// widgets they may touch are there.
void MotifMainWindowView::createMainWindowWidgets(Widget topLevel, const char* name) {
    recordTopLevel(topLevel);
    mainFormWidget = BwCreateWidget(XmCreateForm, topLevel, name);
    BwSetDialogTitle(mainFormWidget, kWindowTitle);

    BwArgList barArgs("shadowThickness", static_cast<XtArgVal>(BwGetShadowThickness()), nullptr);
    barArgs.attachForm("LRT");
    // fitToScreen finds the bar again by this name.
    Widget menuBar = BwCreateManagedWidget(XmCreateMenuBar, mainFormWidget, "menuBar", barArgs);
    createMenus(menuBar);

    BwArgList bottomArgs;
    bottomArgs.attachFormOffset("LRB", kWindowMargin);
    bottomFormWidget = BwCreateWidget(XmCreateForm, mainFormWidget, "bottomForm", bottomArgs);
    createLeftColumn();
    createRightColumn();
    // The middle column is attached to the two outer ones, so they are created first and looked up
    // here by the names they were given.
    createMiddleColumn(XtNameToWidget(bottomFormWidget, "leftForm"), XtNameToWidget(bottomFormWidget, "rightForm"));
    // Managed once its three columns are in it, so the panel is laid out with its full contents.
    XtManageChild(bottomFormWidget);

    BwArgList glFormArgs("shadowThickness", static_cast<XtArgVal>(4), "shadowType", static_cast<XtArgVal>(XmSHADOW_IN),
                         nullptr);
    glFormArgs.attachFormOffset("LR", kWindowMargin);
    // Tied to the bar above and the panel below, with no size of its own, the GL form takes up
    // whatever height is left when the window is resized.
    glFormArgs.attachWidgetOffset("T", menuBar, kWindowMargin);
    glFormArgs.attachWidgetOffset("B", bottomFormWidget, kGLGap);
    Widget glWidgetForm = BwCreateWidget(XmCreateForm, mainFormWidget, "glWidgetForm", glFormArgs);
    createGLWidget(glWidgetForm);
    XtManageChild(glWidgetForm);

    readGamma();
    initDisplayGlobs();
    // The window can be built without a controller; the camera display then keeps its initial
    // state.
    if (controller != nullptr) {
        controller->showAllCamerasScanning();
    }
}

// Stacks its rows by attaching the top of each form to the row before it, so the order of creation
// is the order on screen. A row put in between needs the attachment of its successor changed too.
void MotifMainWindowView::createLeftColumn() {
    Widget leftForm = BwCreateWidget(XmCreateForm, bottomFormWidget, "leftForm", sides("LTB"));

    Widget leftUpperForm = form(leftForm, "leftUpperForm", sides("LT"));
    Widget hostForm = form(leftUpperForm, "hostForm", sides("LTB"));
    hostBtnWidget = MotifMainWindowViewButton(hostForm, "hostBtn", "Host:", sides("LTB"));
    XtAddCallback(hostBtnWidget, XmNactivateCallback, MotifMainWindowViewCall<&MotifMainWindowView::hostButtonPressed>,
                  this);
    XtManageChild(hostBtnWidget);
    // Starts as a blank instead of an empty text, so the label has the height of a line from the
    // beginning.
    hostValueWidget = label(hostForm, "hostValue", " ", sidesAndWidget("TB", "L", hostBtnWidget, 5));

    Widget timecodeForm = form(leftForm, "timecodeForm", sidesAndWidget("L", "T", leftUpperForm, 5));
    Widget timecodeLabel = label(timecodeForm, "timecodeLabel", "Timecode: ", sides("TB"));
    BwArgList valueArgs;
    valueArgs.attachWidget("L", timecodeLabel);
    valueArgs.attachForm("TB");
    timecodeValueWidget = label(timecodeForm, "timecodeValue", "--:--:--:--", valueArgs);

    Widget displayGlobsForm = form(leftForm, "displayGlobsForm", sidesAndWidget("L", "T", timecodeForm, 5));
    displayGlobsToggleWidget = toggle(displayGlobsForm, "displayGlobsToggle", "Display Globs", false, sides("LTB"),
                                MotifMainWindowViewCall<&MotifMainWindowView::displayGlobsToggled>, this);
    Widget numGlobsLabel =
        label(displayGlobsForm, "numGlobsLabel", "# Globs:", sidesAndWidget("TB", "L", displayGlobsToggleWidget, 30));
    // Turning recomputeSize off stops the label from resizing with its text, which would shift the
    // row whenever the number of digits changed.
    BwArgList countArgs("recomputeSize", static_cast<XtArgVal>(False), nullptr);
    countArgs.attachWidgetOffset("L", numGlobsLabel, 5);
    countArgs.attachForm("TB");
    // Made with four wide letters so that its width stays that of any count it shows.
    numGlobsValueLabelWidget = label(displayGlobsForm, "numGlobsValueLabel", "WWWW", countArgs);
    // Has to follow the creation: the wide letters set the width first, and then the blank hides
    // them.
    BwSetLabelString(numGlobsValueLabelWidget, " ");

    Widget displayImagesForm = form(leftForm, "displayImagesForm", sidesAndWidget("L", "T", displayGlobsForm, 5));
    // Starts set, whereas the globs toggle above starts unset. The initial state is given at
    // creation, before the callback is added.
    displayImagesToggleWidget = toggle(displayImagesForm, "displayImagesToggle", "Display Images", true, sides("LTB"),
                                 MotifMainWindowViewCall<&MotifMainWindowView::displayImagesToggled>, this);

    Widget scanModeForm = form(leftForm, "scanModeForm", sidesAndWidget("L", "T", displayImagesForm, 5));
    // Has its own callback because the new state comes from the call data, which the template
    // callbacks ignore.
    scanModeToggleWidget = toggle(scanModeForm, "scanModeToggle", "Scan Mode", false, BwArgList(), onScanModeToggled, this);
    struct MaskButtonWidget {
        const char* form;
        const char* name;
        const char* label;
        XtCallbackProc callback;
    };
    // The rows are expanded from the shared definition file, so the index here is the index in
    // maskButtonWidgets. The forAllCameras column is not used in this table.
    const MaskButtonWidget buttons[kMaskButtonCount] = {
#define MAIN_WINDOW_MASK_BUTTON(id, form, name, label, forAllCameras, callback) {form, name, label, callback},
#include "app/MainWindowMaskButtons.def"
#undef MAIN_WINDOW_MASK_BUTTON
    };
    // Each pair's form stands right of the one before it, the first right of the scan-mode toggle.
    Widget pairForm = nullptr;
    for (int which = 0; which < kMaskButtonCount; ++which) {
        const MaskButtonWidget& description = buttons[which];
        // The buttons of a pair lie on top of each other in their form; the controller maps one.
        if (pairForm == nullptr || std::strcmp(XtName(pairForm), description.form) != 0) {
            // A new form begins when the form name differs from that of the current one, so
            // buttons of one pair must be neighbours in the definition file. Rows with the forms
            // A, A, B give two forms, the second attached to the right of the first; A, B, A would
            // give three.
            BwArgList pairArgs;
            pairArgs.attachWidget("L", pairForm == nullptr ? scanModeToggleWidget : pairForm);
            pairForm = form(scanModeForm, description.form, pairArgs);
        }
        Widget button = MotifMainWindowViewButton(pairForm, description.name, description.label, BwArgList());
        XtAddCallback(button, XmNactivateCallback, description.callback, this);
        XtManageChild(button);
        // Kept by table index so that a button can be reached by its place in the definition file.
        maskButtonWidgets[which] = button;
    }
    // Waits until the loop has stored the buttons, as the call is there to bring them to the right
    // state.
    if (controller != nullptr) {
        controller->updateMaskButtons();
    }
    XtManageChild(leftForm);
}

// Puts the camera row on top and, below it, the settings button at the right edge with the
// threshold control to its left. The button is created before the threshold form because that
// form's right side is attached to it.
void MotifMainWindowView::createRightColumn() {
    Widget rightForm = BwCreateWidget(XmCreateForm, bottomFormWidget, "rightForm", sides("RTB"));

    Widget camForm = form(rightForm, "camForm", sides("LTR"));
    Widget cameraLabelForm = form(camForm, "cameraLabelForm", sides("LTB"));
    // The arrows have the same names as two entries of the camera menu and call the same
    // operations, but they are separate widgets under another parent.
    Widget prevCamBtn = arrow(cameraLabelForm, "prevCamBtn", XmARROW_LEFT, sides("LT"));
    XtAddCallback(prevCamBtn, XmNactivateCallback, MotifMainWindowViewCall<&MotifMainWindowView::previousCamera>,
                  this);
    Widget nextCamBtn = arrow(cameraLabelForm, "nextCamBtn", XmARROW_RIGHT, sidesAndWidget("T", "L", prevCamBtn, 0));
    XtAddCallback(nextCamBtn, XmNactivateCallback, MotifMainWindowViewCall<&MotifMainWindowView::nextCamera>, this);
    label(cameraLabelForm, "cameraLabel", "Camera:", sidesAndWidget("LB", "T", prevCamBtn, 0));
    // The camera toggles take the space right of the arrows and the label.
    cameraToggleRow.createInForm(camForm, sidesAndWidget("TB", "L", cameraLabelForm, 10));

    BwArgList settingsArgs;
    settingsArgs.attachForm("R");
    settingsArgs.attachWidgetOffset("T", camForm, 15);
    settingsButtonWidget = MotifMainWindowViewButton(rightForm, "settingsButton", "Settings...", settingsArgs);
    XtAddCallback(settingsButtonWidget, XmNactivateCallback, onSettingsButton, this);
    XtManageChild(settingsButtonWidget);

    // Starts insensitive, and in Xt that blocks input to the widgets inside it as well, so the
    // field and the arrows stay unusable until the form is made sensitive.
    BwArgList threshArgs("sensitive", static_cast<XtArgVal>(False), nullptr);
    threshArgs.attachForm("L");
    threshArgs.attachWidgetOffset("T", camForm, 15);
    threshArgs.attachWidgetOffset("R", settingsButtonWidget, 15);
    threshFormWidget = form(rightForm, "threshForm", threshArgs);
    // The fields are filled in before create, which builds the widgets from them.
    thresholdScaleText.label = "Threshold:";
    thresholdScaleText.columns = 4;
    thresholdScaleText.width = 200;
    thresholdScaleText.horizontal = 1;
    // The limits are those of the host protocol, so the scale and the protocol share one range.
    thresholdScaleText.minimum = BhDovraProtocol::kMinThreshold;
    thresholdScaleText.maximum = BhDovraProtocol::kMaxThreshold;
    thresholdScaleText.value = 0;
    thresholdScaleText.valueCallback = onThresholdEdited;
    thresholdScaleText.valueData = this;
    thresholdScaleText.create(threshFormWidget, "threshScaleText", sides("LTB"));
    thresholdScaleText.manage();
    // These two need the text widget, so they come after create. The first releases the clashing
    // hot keys while the field is in use, the second gives the focus back to the GL area on
    // Return.
    addTextFieldFocusHandler(thresholdScaleText.textWidget);
    leaveTextFieldOnReturn(thresholdScaleText.textWidget);
    // Attached to the form of the scale, so the arrows stand to its right; the down arrow follows
    // with no gap.
    incArrowBtn = arrow(threshFormWidget, "incArrowBtn", XmARROW_UP, sidesAndWidget("TB", "L", thresholdScaleText.form, 5));
    XtAddCallback(incArrowBtn, XmNactivateCallback, MotifMainWindowViewCall<&MotifMainWindowView::thresholdUp>,
                  this);
    decArrowBtn = arrow(threshFormWidget, "decArrowBtn", XmARROW_DOWN, sidesAndWidget("TB", "L", incArrowBtn, 0));
    XtAddCallback(decArrowBtn, XmNactivateCallback, MotifMainWindowViewCall<&MotifMainWindowView::thresholdDown>,
                  this);
    // Holding an arrow repeats its step every 70 ms, about 14 times a second. The repeat records
    // are members because they have to outlast this method.
    BwAutoRepeat(&incRepeat, incArrowBtn, kThresholdRepeatMs);
    BwAutoRepeat(&decRepeat, decArrowBtn, kThresholdRepeatMs);
    // Managed last, with its contents complete.
    XtManageChild(rightForm);
}

// Fastened to both outer columns, the form takes the width they leave. Both arguments must be
// children of the bottom form, since a form can attach its children just to one another or to
// itself.
void MotifMainWindowView::createMiddleColumn(Widget leftForm, Widget rightForm) {
    BwArgList middleArgs;
    middleArgs.attachForm("TB");
    middleArgs.attachWidget("L", leftForm);
    middleArgs.attachWidget("R", rightForm);
    Widget middleForm = form(bottomFormWidget, "middleForm", middleArgs);
    middleSpacedForm.create(middleForm, "middleSB", sides("LRTB"));
    // The whole frame starts insensitive, and with it the fields and buttons of both presets.
    presetsFrameWidget = BwCreateWidget(XmCreateFrame, middleSpacedForm.widget(), "presetsFrame",
                                  BwArgList("sensitive", static_cast<XtArgVal>(False), nullptr));
    // This child type makes the frame draw the label in its border instead of treating it as the
    // contents.
    label(presetsFrameWidget, "presetsFrameTitle", "Threshold Presets",
          BwArgList("childType", static_cast<XtArgVal>(XmFRAME_TITLE_CHILD), nullptr));
    Widget presetsForm = form(presetsFrameWidget, "presetsForm", BwArgList());
    createPresetRow(presetsForm, 1, nullptr);
    // The second row hangs below the first, so the first is created before it and found by its
    // generated name.
    createPresetRow(presetsForm, 2, XtNameToWidget(presetsForm, "preset1Form"));
    XtManageChild(presetsFrameWidget);
    middleSpacedForm.manage();
}

// Makes one row of field, Set and Restore. The number goes into the widget names and selects the
// members and callbacks; 1 means the first preset and any other value is wired as the second, so a
// third row needs a branch of its own. A null above marks the top row.
void MotifMainWindowView::createPresetRow(Widget presetsForm, int number, Widget above) {
    // One buffer serves the names in turn. The longest, "preset1RestoreBtn", has 17 characters and
    // fits with its terminator.
    char name[32];
    BwArgList rowArgs;
    if (above == nullptr) {
        rowArgs.attachFormOffset("LR", 5);
        rowArgs.attachForm("T");
    } else {
        // The lower row is also fastened to the bottom of the form, which closes the chain from
        // top to bottom.
        rowArgs.attachFormOffset("LRB", 5);
        rowArgs.attachWidgetOffset("T", above, 5);
    }
    std::snprintf(name, sizeof name, "preset%dForm", number);
    Widget row = form(presetsForm, name, rowArgs);

    BwArgList fieldArgs("columns", static_cast<XtArgVal>(15), "highlightThickness",
                        static_cast<XtArgVal>(BwGetHighlightThickness()), "shadowThickness",
                        static_cast<XtArgVal>(BwGetShadowThickness()), nullptr);
    fieldArgs.attachForm("LTB");
    std::snprintf(name, sizeof name, "preset%dTextField", number);
    Widget field = BwCreateManagedWidget(XmCreateTextField, row, name, fieldArgs);
    // While the field has the focus, the hot keys that clash with typing are off. Unlike the
    // threshold field, it is not given the Return callback here.
    addTextFieldFocusHandler(field);

    std::snprintf(name, sizeof name, "preset%dSetBtn", number);
    Widget set = MotifMainWindowViewButton(row, name, "Set", sidesAndWidget("TB", "L", field, 10));
    XtManageChild(set);
    std::snprintf(name, sizeof name, "preset%dRestoreBtn", number);
    Widget restore = MotifMainWindowViewButton(row, name, "Restore", sidesAndWidget("TB", "L", set, 5));
    XtManageChild(restore);
    // The template callbacks fix their operation at compile time, so the number cannot be handed
    // to them and the two presets are wired in separate branches.
    if (number == 1) {
        preset1TextFieldWidget = field;
        preset1SetBtnWidget = set;
        preset1RestoreBtnWidget = restore;
        XtAddCallback(set, XmNactivateCallback, MotifMainWindowViewCall<&MotifMainWindowView::setPreset1>, this);
        XtAddCallback(restore, XmNactivateCallback, MotifMainWindowViewCall<&MotifMainWindowView::restorePreset1>,
                      this);
    } else {
        preset2TextFieldWidget = field;
        preset2SetBtnWidget = set;
        preset2RestoreBtnWidget = restore;
        XtAddCallback(set, XmNactivateCallback, MotifMainWindowViewCall<&MotifMainWindowView::setPreset2>, this);
        XtAddCallback(restore, XmNactivateCallback, MotifMainWindowViewCall<&MotifMainWindowView::restorePreset2>,
                      this);
    }
}

// Takes the new state from Motif's call data instead of asking the widget. Without a controller
// the toggle changes on screen and nothing follows.
void MotifMainWindowView::onScanModeToggled(Widget, XtPointer clientData, XtPointer callData) {
    MotifMainWindowView* view = static_cast<MotifMainWindowView*>(clientData);
    const XmToggleButtonCallbackStruct* change = static_cast<XmToggleButtonCallbackStruct*>(callData);
    if (view->controller != nullptr) {
        view->controller->setScanMode(change->set != 0);
    }
}

// Goes to the controller and not straight to openSettingsWindow, which needs a client to be passed
// in.
void MotifMainWindowView::onSettingsButton(Widget, XtPointer clientData, XtPointer) {
    MotifMainWindowView* view = static_cast<MotifMainWindowView*>(clientData);
    if (view->controller != nullptr) {
        view->controller->showCameraSettings();
    }
}

// The scale has its own callback form without Xt call data, so the Xt templates do not fit. The
// data is the view that createRightColumn stored in valueData.
void MotifMainWindowView::onThresholdEdited(BuScaleText*, void* data) {
    static_cast<MotifMainWindowView*>(data)->thresholdEdited();
}
