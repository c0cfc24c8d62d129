// MotifMainWindowView: the parts of the main window that other modules build: the GL view, the
// camera settings window and the camera editor.
#include "app/MotifMainWindowView.h"

#include "app/MotifCameraEditorDialog.h"
#include "app/MotifCameraSettingsWindow.h"
#include "app/MotifMainWindowScreenFit.h"
#include "camerasystem/CameraDisplaySettings.h"
#include "graphics/BgwGLWidget.h"
#include "widgets/BwFocusFrame.h"
#include "widgets/BwResources.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

namespace {

/// The GL area's background, 0x00BBGGRR.
constexpr unsigned int kGLBackgroundColour = 0x7F7F7F;
/// Sizes of the GL area when the resources give none.
constexpr int kDefaultImageWidth = 1024;
constexpr int kDefaultImageHeight = 726;

// Keeps a resource that is set to 0 apart from one that is absent: just the absent one gives the
// fallback.
int intResource(Widget widget, const char* name, int fallback) {
    return BwHasResource(widget, name) ? BwGetIntResource(widget, name) : fallback;
}

// The data must be the actions pointer that createGLWidget registers, as the cast from void*
// cannot check it.
MotifMainWindowUserActions* actionsOf(void* data) { return static_cast<MotifMainWindowUserActions*>(data); }

void onGLInit(BgwGLWidget*, void* data) { actionsOf(data)->glInit(); }

// Takes the drawing area and not the GL widget, since the projection callback is a field of the
// window part with its own user data.
void onGLProjection(BgDrawingArea*, void* data) { actionsOf(data)->glResize(); }

void onGLDraw(BgwGLWidget*, void* data) { actionsOf(data)->glExpose(); }

// Passes the whole event on, so the actions decide what kind of input it is.
void onGLInput(BgwGLWidget*, void* data, XEvent* event) { actionsOf(data)->glInput(event); }

// Drops the event: the actions learn that the pointer has left, not where.
void onGLLeave(BgwGLWidget*, void* data, XEvent*) { actionsOf(data)->glPointerEvent(); }

}  // namespace

// Members are initialised in the order of their declaration in the class, not in the order written
// here. busy dereferences glWidgetPart, so glWidgetPart has to be declared before it.
MotifMainWindowView::MotifMainWindowView(MotifMainWindowUserActions& actions)
    : actions(actions),
      keys(actions),
      menus(actions, keys),
      panel(actions, keys),
      glWidgetPart(makeMotifMainWindowPart<BgwGLWidget>()),
      busy(*glWidgetPart),
      cameraSettingsWindow(makeMotifMainWindowPart<MotifCameraSettingsWindow>()),
      cameraEditorPart(makeMotifMainWindowPart<MotifCameraEditorDialog>()) {}

// Leaves the editor without a client, so that it cannot call one that is about to go away.
void MotifMainWindowView::releaseCameraEditorClient() {
    if (cameraEditorPart != nullptr)
        cameraEditorPart->setClient(nullptr);
}

// Reads the first size from the top level's resources, sets up the window and its callbacks, and
// then creates the widget. The settings come before create so that they already hold when the
// widget is made. The stored first size is the starting point of fitToScreen as well.
void MotifMainWindowView::createGLWidget(Widget glWidgetForm) {
    Widget topLevel = topLevelWidget();
    firstGLWidth = intResource(topLevel, "defaultImageWidth", kDefaultImageWidth);
    firstGLHeight = intResource(topLevel, "defaultImageHeight", kDefaultImageHeight);
    BwArgList args("width", static_cast<XtArgVal>(firstGLWidth), "height", static_cast<XtArgVal>(firstGLHeight),
                   nullptr);
    args.attachFormOffset("LRTB", MotifMainWindowLayout::kGLInset);
    BgwGLWidget::Window& window = glWidgetPart->normal;
    window.doubleBuffer = true;
    // Colour-map mode and RGBA exclude each other, so one is the negation of the other.
    window.rgba = !isColorMapMode();
    window.clearColour = kGLBackgroundColour;
    // The draw callback clears.
    window.clearOnRedraw = false;
    window.projectionCallback = onGLProjection;
    // The projection callback has a user-data field of its own; the other callbacks get theirs
    // from setClientData below. Both must hold the same actions pointer.
    window.projectionUserData = &actions;
    window.setInitCallback(onGLInit);
    window.setDrawCallback(onGLDraw);
    glWidgetPart->setClientData(&actions);
    glWidgetPart->setInputCallback(onGLInput);
    glWidgetPart->leaveCallback = onGLLeave;
    // The focus wiring needs the widget that create fills in, so it is skipped along with managing
    // when creation fails.
    if (glWidgetPart->create(glWidgetForm, "glWidget", args)) {
        glWidgetPart->manage();
        keys.takeFocusFromTextFieldsOnClick(window.widget);
        keys.setFocusTarget(window.widget);
        BwShowFocusOnParent(window.widget);
    }
}

void MotifMainWindowView::redraw() { glWidgetPart->normal.redrawNow(); }

// The settings object exists from construction on; its form widget tells whether the window has
// been made.
bool MotifMainWindowView::isSettingsWindowCreated() { return cameraSettingsWindow->formWidget() != nullptr; }

// The client is set first so that it is in place while the window is being created.
void MotifMainWindowView::openSettingsWindow(CameraSettingsWindow::Client* client) {
    cameraSettingsWindow->setClient(client);
    cameraSettingsWindow->create(panel.settingsButton(), "settingsWindow");
}

// The view keeps ownership. A pointer from here does not mean that the window is created;
// isSettingsWindowCreated answers that.
CameraSettingsWindow* MotifMainWindowView::settingsWindow() { return cameraSettingsWindow.get(); }
