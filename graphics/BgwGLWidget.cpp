// BgwGLWidget: the OpenGL view over a Motif GL drawing-area widget: its GLX context, its redraw
// cycle from exposes and requests, its input listeners and its keyboard focus.
#include "graphics/BgwGLWidget.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "graphics/BgDrawable.h"
#include "graphics/BgGLState.h"
#include "graphics/BgLRect.h"
#include "graphics/BgViewCopy.h"
#include "graphics/BgWindowFont.h"
#include "toolkit/BtTimedEventAllocator.h"
#include "widgets/BwCreateWidget.h"
#include "widgets/BwShortCutRegistry.h"
#include "widgets/BwTimedEvent.h"
#include "widgets/BwWidgetUtils.h"

#include "graphics/BgwGLw.h"

namespace {

// Buttons 2 to 5 held: a press with any of them down does not take the keyboard focus.
constexpr unsigned int kOtherButtonsMask = Button2Mask | Button3Mask | Button4Mask | Button5Mask;
// Depth bits asked for in the normal window; the overlay asks for none.
constexpr int kDepthSize = 16;
constexpr int kProbedStencilSize = 8;
// The wait mainly hands control back to the event loop, so several requests made in one callback
// end in one redraw.
constexpr unsigned long kRedrawTimerMs = 1;

// The EXT function names its drawable, while the other kind takes just an interval; the two need
// separate pointer types.
typedef void (*SwapIntervalEXT)(Display*, GLXDrawable, int);
typedef int (*SwapIntervalInt)(int);

// Compares whole words of the space-separated list. A plain substring search would find
// "GLX_EXT_swap_control" inside "GLX_EXT_swap_control_tear" and report an extension that is not
// there.
bool hasGLXExtension(const char* extensions, const char* name) {
    if (extensions == nullptr)
        return false;
    const size_t length = std::strlen(name);
    const char* word = extensions;
    while (*word != '\0') {
        while (*word == ' ')
            ++word;
        const char* end = word;
        while (*end != '\0' && *end != ' ')
            ++end;
        if (static_cast<size_t>(end - word) == length && std::strncmp(word, name, length) == 0)
            return true;
        word = end;
    }
    return false;
}

// Whether glXChooseVisual finds a visual for these attributes; with colourIndex set it must be a
// colour-index one, since some drivers answer a request without GLX_RGBA with an RGBA visual.
bool visualExists(Display* display, int screen, std::vector<int> attributes, bool colourIndex = false) {
    // glXChooseVisual reads the list up to None. The vector is taken by value, so the caller's
    // list stays unterminated and can still be extended.
    attributes.push_back(None);
    XVisualInfo* visual = glXChooseVisual(display, screen, attributes.data());
    if (visual == nullptr)
        return false;
    int rgba = 0;
    // glXGetConfig answers 0 on success, so a visual whose GLX_RGBA value cannot be read does not
    // count as a colour-index one.
    const bool found = !colourIndex || (glXGetConfig(display, visual, GLX_RGBA, &rgba) == 0 && !rgba);
    XFree(visual);
    return found;
}

int screenOf(Widget widget) {
    return XScreenNumberOfScreen(XtScreen(widget));
}

// The widget's resource of that name; fallback without a widget.
template <class T>
T widgetValue(Widget widget, const char* name, T fallback) {
    T value = fallback;
    if (widget != nullptr)
        BwGetValue(widget, name, &value);
    return value;
}

// Starts with the widget itself, so a shell is its own answer; null when the chain of parents ends
// without one.
Widget shellOf(Widget widget) {
    while (widget != nullptr && !XtIsShell(widget))
        widget = XtParent(widget);
    return widget;
}

}  // namespace

// Tries the per-drawable extension first and then the two older ones. Without any of them the
// interval stays as the driver has it, and nothing is reported.
void BgSetSwapInterval(Display* display, ::Window drawable, int interval) {
    if (display == nullptr)
        return;
    const char* extensions = glXQueryExtensionsString(display, DefaultScreen(display));
    if (hasGLXExtension(extensions, "GLX_EXT_swap_control")) {
        auto swapInterval = reinterpret_cast<SwapIntervalEXT>(
            glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXSwapIntervalEXT")));
        if (swapInterval != nullptr) {
            swapInterval(display, drawable, interval);
            return;
        }
        // An extension that is advertised but has no entry point is reported, and the older
        // extensions still get their turn.
        std::fputs("Missing glXSwapIntervalEXT\n", stderr);
    }
    // These functions take no drawable: they act on the context that is current at the call.
    const char* name = nullptr;
    if (hasGLXExtension(extensions, "GLX_SGI_swap_control"))
        name = "glXSwapIntervalSGI";
    else if (hasGLXExtension(extensions, "GLX_MESA_swap_control"))
        name = "glXSwapIntervalMESA";
    if (name == nullptr)
        return;
    auto swapInterval =
        reinterpret_cast<SwapIntervalInt>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
    if (swapInterval != nullptr)
        swapInterval(interval);
}

// The two windows store the pointer to this object while it is still being built, and do not use
// it yet. Focus mode 1 takes the keyboard focus when the pointer enters, mode 2 on a button press,
// and 0 leaves traversal to the caller's arguments. The overlay starts as a single-buffered
// colour-index plane, which create reads when createOverlay is set.
BgwGLWidget::BgwGLWidget()
    : pointerInside(false),
      focusMode(1),
      clientData(nullptr),
      normal(this),
      overlay(this),
      inputCallback(nullptr),
      enterCallback(nullptr),
      leaveCallback(nullptr),
      createOverlay(false) {
    overlay.rgba = false;
    overlay.doubleBuffer = false;
    BgInstallWindowTextHooks();
}

// The widgets go first, while the windows their callbacks point to still exist. The Window
// destructors call destroyWidget again, which returns at once because the widget is null by then.
// The listeners were allocated by addInputListener and are deleted here.
BgwGLWidget::~BgwGLWidget() {
    normal.destroyWidget();
    overlay.destroyWidget();
    while (inputListeners.count > 0)
        delete static_cast<Listener*>(inputListeners.removeAt(0));
    clientData = nullptr;
}

// May be called again on a view that already has widgets: it lets go of the old ones, builds the
// new ones and destroys the old ones last. The result tells whether the normal widget was made; a
// missing overlay leaves a message in status and does not stop the rest.
bool BgwGLWidget::create(Widget parent, const char* name, const BwArgList& args, GLXContext* shareSlot,
                         BtExceptionHandler& status) {
    // Kept aside because forgetWidget clears both members, and the old widgets are still to be
    // destroyed at the end.
    Widget oldNormal = normal.widget;
    Widget oldOverlay = overlay.widget;
    // The old widgets' contexts were made for their visuals; the new widgets make their own.
    normal.forgetWidget();
    overlay.forgetWidget();
    normal.shareSlot = shareSlot;

    BwArgList common(args);
    // A traversal setting passed by the caller wins over this default.
    if (!common.find(XmNtraversalOn) && focusMode != 0)
        common.add(XmNtraversalOn, True);

    Display* display = XtDisplay(parent);
    const int screen = screenOf(parent);
    if (createOverlay) {
        std::vector<int> attributes{GLX_LEVEL, 1};
        if (overlay.rgba)
            attributes.push_back(GLX_RGBA);
        if (overlay.doubleBuffer)
            attributes.push_back(GLX_DOUBLEBUFFER);
        if (!visualExists(display, screen, attributes, !overlay.rgba)) {
            status.addWarning("The display has no overlay visual: the GL view has no overlay plane.");
        } else {
            // A copy, so the overlay's settings do not reach the normal widget's list.
            BwArgList list(common);
            list.add(GLwNdoublebuffer, overlay.doubleBuffer);
            list.add(GLwNrgba, overlay.rgba);
            list.add(GLwNdepthSize, 0);
            list.add(GLwNlevel, 1);
            createWindowWidget(overlay, parent, "overlay", list, status);
        }
    }

    if (!normal.rgba) {
        std::vector<int> attributes{GLX_DEPTH_SIZE, kDepthSize};
        if (normal.doubleBuffer)
            attributes.push_back(GLX_DOUBLEBUFFER);
        if (!visualExists(display, screen, attributes, true)) {
            status.addWarning("The display has no colour-index visual: the GL view draws in RGBA.");
            // Set before the stencil probe and the argument list below, so both ask for the kind
            // of visual that will really be used.
            normal.rgba = true;
        }
    }
    // Stays 0 when the probe is off or finds no visual; asking for stencil bits the display lacks
    // could make the widget's creation fail.
    int stencilSize = 0;
    if (normal.probeStencil) {
        std::vector<int> attributes;
        if (normal.doubleBuffer)
            attributes.push_back(GLX_DOUBLEBUFFER);
        if (normal.rgba)
            attributes.push_back(GLX_RGBA);
        attributes.insert(attributes.end(), {GLX_DEPTH_SIZE, kDepthSize, GLX_STENCIL_SIZE, kProbedStencilSize});
        if (visualExists(display, screen, attributes))
            stencilSize = kProbedStencilSize;
    }
    BwArgList list(common);
    list.add(GLwNdoublebuffer, normal.doubleBuffer);
    list.add(GLwNrgba, normal.rgba);
    list.add(GLwNstencilSize, stencilSize);
    list.add(GLwNdepthSize, kDepthSize);
    const bool made = createWindowWidget(normal, parent, name, list, status);
    if (made) {
        // Makes pointer motion without a held button reach the input callback. Augmenting keeps
        // the bindings the widget already has where they overlap.
        XtAugmentTranslations(normal.widget, XtParseTranslationTable("<Motion>: glwInput()"));
    }

    for (Widget old : {oldNormal, oldOverlay}) {
        if (old == nullptr)
            continue;
        // The old widget's destroy callback points to a Window that now holds the new widget. Left
        // in place, it would run forgetWidget and drop the new widget's state.
        XtRemoveCallback(old, XtNdestroyCallback, &Window::destroyProc, old == oldNormal ? &normal : &overlay);
        BwDestroyWidget(old);
    }
    return made;
}

// The callbacks are added straight after creation, so the ginit callback is in place when the
// widget is realized. On failure window.widget stays null, the value the other methods test for.
bool BgwGLWidget::createWindowWidget(Window& window, Widget parent, const char* name, BwArgList& args,
                                     BtExceptionHandler& status) {
    window.widget = BwCreateWidget(&GLwCreateMDrawingArea, parent, name, args);
    if (window.widget == nullptr) {
        status.addError(BtStr("Unable to create the GL widget \"") + name + "\".");
        return false;
    }
    window.registerCallbacks();
    return true;
}

void BgwGLWidget::manage() {
    if (normal.widget != nullptr)
        XtManageChild(normal.widget);
    if (overlay.widget != nullptr)
        XtManageChild(overlay.widget);
}

// Clearing the state is enough to stop a pending redraw: a timer or work procedure still under way
// finds nothing pending and draws nothing.
void BgwGLWidget::unmanage() {
    for (Window* window : {&normal, &overlay}) {
        if (window->widget == nullptr)
            continue;
        window->redrawState = RedrawState::NothingPending;
        XtUnmanageChild(window->widget);
    }
}

bool BgwGLWidget::isManaged() const {
    return normal.widget != nullptr && XtIsManaged(normal.widget);
}

Widget BgwGLWidget::widget() const {
    return normal.widget;
}

// The view owns the Listener made here until its destructor deletes it; userData stays the
// caller's.
void BgwGLWidget::addInputListener(EventCallback callback, void* userData) {
    inputListeners.append(new Listener{callback, userData});
}

void BgwGLWidget::destroyWidgets() {
    normal.destroyWidget();
    overlay.destroyWidget();
}

// Gives up the GL contexts but keeps the widgets. Each released window is no longer initialised,
// so redraw, readPixels and the like return early instead of drawing without a context.
void BgwGLWidget::releaseContexts() {
    for (Window* window : {&normal, &overlay}) {
        if (window->context.context != nullptr)
            window->releaseContext();
    }
}

// Accepts an RGBA visual at level 1 too, whereas create insists on a colour-index one while
// overlay.rgba is false.
bool BgwGLWidget::hasOverlayVisual(Widget widget) {
    return visualExists(XtDisplay(widget), screenOf(widget), {GLX_LEVEL, 1});
}

// The stencil size can be asked only of a current context. Before the widget is realized the
// answer is false, which then says nothing about the display.
bool BgwGLWidget::hasStencil8() {
    if (!normal.initialised)
        return false;
    normal.beginDrawing();
    const bool has = BgStencilBits() > 7;
    normal.endDrawing();
    return has;
}

// Scales the normal window's picture to the given width by nearest pixel, with one scale for both
// directions. A height of -1 is worked out from the picture's proportions: 800 x 600 at width 400
// gives 300. With any other height the picture is centred and cut, or padded with 0 pixels, rather
// than stretched. Other negative heights, 0, and a width of 0 or less are refused.
bool BgwGLWidget::grabImage(BgLRect& destination, int width, int height) {
    if (width <= 0 || height == 0 || height < -1)
        return false;
    BgLRect source;
    if (!normal.readPixels(source))
        return false;
    const int w = source.width();
    const int h = source.height();
    if (height == -1)
        height = static_cast<int>(static_cast<double>(h) / w * width + 0.5);
    // Tested again because a derived height can round to 0: a picture of 800 x 100 at width 1
    // gives 0.125 + 0.5, cut to 0.
    if (height <= 0 || !destination.resize(0, 0, width - 1, height - 1))
        return false;
    const double xStep = static_cast<double>(w) / width;
    // The number of source rows the result spans at the horizontal scale. For 800 x 600 into 400 x
    // 400 it is 800, so yStep is 2 and yStart is (600 - 800) / 2 = -100. Result rows 50 to 349
    // then show source rows 0 to 598, and the 50 rows above and below are padding.
    const int rows = static_cast<int>(static_cast<double>(w) * height / width + 0.5);
    const double yStep = static_cast<double>(rows) / height;
    const double yStart = (h - height * yStep) / 2.0;
    for (int i = 0; i < height; ++i) {
        const int row = static_cast<int>(i * yStep + yStart + 0.5);
        const bool inside = row >= 0 && row < h;
        for (int j = 0; j < width; ++j) {
            // Rounding to the nearest column passes the last one when the image is widened.
            const int column = std::min(static_cast<int>(j * xStep + 0.5), w - 1);
            destination.setPixel(j, i, inside ? source.pixel(column, row) : 0u);
        }
    }
    return true;
}

void BgwGLWidget::dispatchInput(XEvent* event) {
    // The state in a button event is the one before the press, so a lone press of button 2 still
    // takes the focus; it is refused when another of buttons 2 to 5 was already down. The focus
    // moves before the callbacks run.
    if (focusMode == 2 && event->type == ButtonPress && (event->xbutton.state & kOtherButtonsMask) == 0)
        takeFocus();
    if (inputCallback != nullptr)
        inputCallback(this, clientData, event);
    // The single inputCallback comes first, then the listeners in list order; nodes marked deleted
    // are passed over.
    for (BtDLListNode* node = inputListeners.first; node != nullptr; node = node->next) {
        if (node->deleted)
            continue;
        const Listener* listener = static_cast<const Listener*>(node->data);
        if (listener->callback != nullptr)
            listener->callback(this, listener->userData, event);
    }
}

// Motif gives the focus only to a widget with traversal on, which create sets by default when
// focusMode is not 0.
void BgwGLWidget::takeFocus() {
    if (normal.widget == nullptr)
        return;
    BwShortCutLog("keyboard focus to the GL widget \"%s\"", XtName(normal.widget));
    XmProcessTraversal(normal.widget, XmTRAVERSE_CURRENT);
}

// The clientData parameter is the view, as registered in onGInit; the user's pointer is the member
// self->clientData. pointerInside is set before the callback, so the callback already sees the new
// state, and the focus is taken after it.
void BgwGLWidget::onEnter(Widget, XtPointer clientData, XEvent* event, Boolean*) {
    BgwGLWidget* self = static_cast<BgwGLWidget*>(clientData);
    self->pointerInside = true;
    if (self->enterCallback != nullptr)
        self->enterCallback(self, self->clientData, event);
    if (self->focusMode == 1)
        self->takeFocus();
}

// The keyboard focus is not given up when the pointer leaves.
void BgwGLWidget::onLeave(Widget, XtPointer clientData, XEvent* event, Boolean*) {
    BgwGLWidget* self = static_cast<BgwGLWidget*>(clientData);
    self->pointerInside = false;
    if (self->leaveCallback != nullptr)
        self->leaveCallback(self, self->clientData, event);
}

// Empty, but registering it selects pointer motion on the widget's window. The events themselves
// reach dispatchInput through the glwInput action bound in create.
void BgwGLWidget::onMotion(Widget, XtPointer, XEvent*, Boolean*) {}

// No GL work happens here. The settings are just remembered, and onGInit applies them once a
// context exists.
BgwGLWidget::Window::Window(BgwGLWidget* owner)
    : widget(nullptr),
      owner(owner),
      xWindow(0),
      shareSlot(nullptr),
      redrawState(RedrawState::NothingPending),
      timerPending(false),
      workProcPending(false),
      workProcId(0),
      timer(nullptr),
      initCallback(nullptr),
      initUserData(nullptr),
      resizeCallback(nullptr),
      drawCallback(nullptr),
      drawUserData(nullptr),
      doubleBuffer(true),
      probeStencil(false),
      initialised(false),
      culling(false),
      shadeModel(0),
      clearOnRedraw(true),
      viewportDirty(false),
      directRendering(true) {
    rgba = true;
    clearColour = 0;
    depthBuffer = false;
}

// destroyWidget already releases the context along with the widget; the second step covers a
// context held without a widget.
BgwGLWidget::Window::~Window() {
    destroyWidget();
    if (context.context != nullptr)
        releaseContext();
}

// The text methods pass to the shared window font, which draws in whichever context is current.
// Calls to drawString therefore belong between beginDrawing and endDrawing, as in the draw
// callback.
void BgwGLWidget::Window::drawString(const char* text) {
    BgWindowDrawString(text);
}

int BgwGLWidget::Window::lineHeight() {
    return BgWindowLineHeight();
}

int BgwGLWidget::Window::stringWidth(const char* text) {
    return BgWindowStringWidth(text);
}

int BgwGLWidget::Window::ascent() {
    return BgWindowAscent();
}

int BgwGLWidget::Window::maxAscent() {
    return BgWindowMaxAscent();
}

int BgwGLWidget::Window::descent() {
    return BgWindowDescent();
}

// With null userData the callback receives the view's clientData, looked up at the time of
// drawing, so it may be set later.
void BgwGLWidget::Window::setDrawCallback(Callback callback, void* userData) {
    drawCallback = callback;
    drawUserData = userData;
}

void BgwGLWidget::Window::setInitCallback(Callback callback, void* userData) {
    initCallback = callback;
    initUserData = userData;
}

// Draws one complete frame at once. The overlay drawables come after the draw callback so that
// they lie on top, and the swap comes before endDrawing because the single-buffered case needs the
// context current for glFlush.
void BgwGLWidget::Window::redraw() {
    if (!initialised)
        return;
    beginDrawing();
    // setSize can run with no current context, so it leaves the viewport change to the next frame.
    if (viewportDirty) {
        glViewport(0, 0, width, height);
        viewportDirty = false;
    }
    if (clearOnRedraw)
        clear();
    if (drawCallback != nullptr)
        drawCallback(owner, drawUserData != nullptr ? drawUserData : owner->clientData);
    // When an overlay widget exists, its size is the one the drawables are laid out for, even in
    // the normal window's frame.
    const Window& frame = owner->overlay.widget != nullptr ? owner->overlay : owner->normal;
    ::drawOverlayDrawables(frame.width, frame.height, overlayDrawables);
    swapBuffers();
    endDrawing();
}

void BgwGLWidget::Window::redrawNow() {
    redraw();
    redrawState = RedrawState::NothingPending;
}

void BgwGLWidget::Window::requestRedraw() {
    // The timer lives on the widget's application context: without a widget nothing is drawn.
    if (widget == nullptr)
        return;
    // Also replaces a pending expose. Whichever of the timer and the work procedure runs first
    // draws and clears the state, and the other finds nothing left to do.
    redrawState = RedrawState::TimerRequested;
    scheduleRedrawTimer();
}

// At most one timer is under way for a window, so repeated requests share it.
void BgwGLWidget::Window::scheduleRedrawTimer() {
    if (timerPending || widget == nullptr)
        return;
    timerPending = true;
    timer = BwAddTimedEvent(XtWidgetToApplicationContext(widget), kRedrawTimerMs, &redrawTimerProc, this);
}

void BgwGLWidget::Window::redrawTimerProc(BtTimedEvent*, void* userData) {
    static_cast<Window*>(userData)->fireRedrawTimer();
}

void BgwGLWidget::Window::fireRedrawTimer() {
    // The event is deleted after this callback; a request made while drawing schedules anew.
    timerPending = false;
    timer = nullptr;
    // A pending expose is left to its work procedure. That happens when an earlier request was
    // already drawn or dropped and an expose arrived before its timer ran.
    if (redrawState == RedrawState::TimerRequested)
        redrawNow();
    else if (redrawState != RedrawState::ExposePending)
        redrawState = RedrawState::NothingPending;
}

// Xt runs work procedures when no events are waiting, so a burst of exposes ends in one redraw.
void BgwGLWidget::Window::installExposeWorkProc() {
    if (workProcPending || widget == nullptr)
        return;
    workProcPending = true;
    workProcId = XtAppAddWorkProc(XtWidgetToApplicationContext(widget), &exposeWorkProc, this);
}

// Returning True makes Xt remove the procedure. The flag and id are cleared to match, or
// forgetWidget would try to remove one that is gone.
Boolean BgwGLWidget::Window::exposeWorkProc(XtPointer clientData) {
    Window* self = static_cast<Window*>(clientData);
    self->workProcPending = false;
    self->workProcId = 0;
    if (self->redrawState != RedrawState::NothingPending)
        self->redrawNow();
    self->redrawState = RedrawState::NothingPending;
    return True;
}

// The double-buffered case goes through the widget; the other flushes the current context, so the
// window must be current.
void BgwGLWidget::Window::swapBuffers() {
    if (doubleBuffer) {
        if (widget != nullptr)
            GLwDrawingAreaSwapBuffers(widget);
    } else {
        glFlush();
    }
}

void BgwGLWidget::Window::setSize(int newWidth, int newHeight) {
    width = newWidth;
    height = newHeight;
    viewportDirty = true;
}

// Before the context exists the model is only stored, and onGInit applies it. Afterwards it takes
// effect at once, but no redraw is requested.
void BgwGLWidget::Window::setShadeModel(int model) {
    shadeModel = model;
    if (!initialised)
        return;
    beginDrawing();
    BgSetShadeModel(shadeModel);
    endDrawing();
}

// Stored and applied in the same way as the shade model.
void BgwGLWidget::Window::setCulling(bool on) {
    culling = on;
    if (!initialised)
        return;
    beginDrawing();
    BgSetCulling(culling);
    endDrawing();
}

bool BgwGLWidget::Window::readPixels(BgLRect& rect) {
    if (!initialised)
        return false;
    beginDrawing();
    // The corners are inclusive, so a window 800 wide is read from column 0 to 799.
    const bool read = rect.readPixels(0, 0, width - 1, height - 1);
    endDrawing();
    return read;
}

int BgwGLWidget::Window::depth() const {
    return static_cast<int>(widgetValue<Cardinal>(widget, XmNdepth, 0));
}

XVisualInfo* BgwGLWidget::Window::visualInfo() const {
    return widgetValue<XVisualInfo*>(widget, GLwNvisualInfo, nullptr);
}

Colormap BgwGLWidget::Window::colormap() const {
    return widgetValue<Colormap>(widget, XmNcolormap, 0);
}

void BgwGLWidget::Window::setColormap(Colormap map) {
    if (widget != nullptr)
        BwSetValue(widget, XmNcolormap, static_cast<XtArgVal>(map));
}

// The index is used directly as the pixel value, and the cell must be writable, as those of
// createPrivateColormap are. Components run from 0 to 1, so 0.5 becomes 32767. An index outside
// the table is still stored and returned, but not marked as used.
int BgwGLWidget::Window::setColourCell(int index, float red, float green, float blue) {
    if (widget != nullptr) {
        XColor colour;
        colour.pixel = static_cast<unsigned long>(index);
        colour.red = static_cast<unsigned short>(red * 65535.0f);
        colour.green = static_cast<unsigned short>(green * 65535.0f);
        colour.blue = static_cast<unsigned short>(blue * 65535.0f);
        colour.flags = DoRed | DoGreen | DoBlue;
        XStoreColor(XtDisplay(widget), colormap(), &colour);
    }
    if (index >= 0 && index < colourCellsUsed.size)
        colourCellsUsed[index] = 1;
    return index;
}

// Takes the lowest free cell and marks it through setColourCell. A result of 0 means none was
// free, since onGInit reserves cell 0.
int BgwGLWidget::Window::allocateColour(float red, float green, float blue) {
    for (int i = 0; i < colourCellsUsed.size; ++i) {
        if (colourCellsUsed[i] == 0)
            return setColourCell(i, red, green, blue);
    }
    return 0;
}

void BgwGLWidget::Window::freeColour(int index) {
    // Cell 0 stays in use: allocateColour answers 0 when no cell is free.
    if (index > 0 && index < colourCellsUsed.size)
        colourCellsUsed[index] = 0;
}

// Makes a new colormap with writable cells for the widget's visual, installs it on the widget and
// returns it. Without a widget or a visual the answer is 0, while a failed cell allocation ends
// the process with status 1. The map is not freed here, so a second call leaves the first map
// allocated.
Colormap BgwGLWidget::Window::createPrivateColormap() {
    if (widget == nullptr)
        return 0;
    Display* display = XtDisplay(widget);
    XVisualInfo* visual = visualInfo();
    if (visual == nullptr)
        return 0;
    const Colormap map = XCreateColormap(display, RootWindowOfScreen(XtScreen(widget)), visual->visual, AllocNone);
    setColormap(map);
    // One cell fewer than the colormap holds: 255 for a size of 256.
    const int cells = visual->colormap_size - 1;
    // Holds at least one element even when there are no cells to ask for; the test below then
    // fails before the X call.
    std::vector<unsigned long> pixels(static_cast<size_t>(std::max(cells, 1)));
    if (cells < 1 || !XAllocColorCells(display, map, True, nullptr, 0, pixels.data(), static_cast<unsigned>(cells))) {
        std::fputs("XAllocColorCells failed\n", stderr);
        std::exit(1);
    }
    Widget shell = shellOf(widget);
    // Window managers look for colormaps on the top-level window, so the GL window is listed
    // there, first for priority. A shell that is not realized has no window to carry the list, and
    // the step is left out.
    if (shell != nullptr && XtWindow(shell) != 0) {
        ::Window windows[2] = {xWindow, XtWindow(shell)};
        XSetWMColormapWindows(display, XtWindow(shell), windows, 2);
    }
    return map;
}

// The list holds the bare pointer and does not own it: the drawable has to outlive its stay here.
void BgwGLWidget::Window::addOverlayDrawable(BgDrawable* drawable) {
    overlayDrawables.append(drawable);
}

bool BgwGLWidget::Window::hasOverlayDrawable(const BgDrawable* drawable) const {
    for (BtDLListNode* node = overlayDrawables.first; node != nullptr; node = node->next) {
        if (!node->deleted && node->data == drawable)
            return true;
    }
    return false;
}

// Takes out the first match and hands it back undeleted; null when it is not in the list. A
// drawable added twice needs two calls. Returning right after the removal keeps the loop from
// stepping on from a removed node.
BgDrawable* BgwGLWidget::Window::removeOverlayDrawable(const BgDrawable* drawable) {
    for (BtDLListNode* node = overlayDrawables.first; node != nullptr; node = node->next) {
        if (!node->deleted && node->data == drawable)
            return static_cast<BgDrawable*>(overlayDrawables.remove(node));
    }
    return nullptr;
}

// Uses this window's own size, whereas redraw prefers the overlay's.
void BgwGLWidget::Window::drawOverlayDrawables() {
    ::drawOverlayDrawables(width, height, overlayDrawables);
}

// The destroy callback is taken off first, so the window's state is forgotten once, by the call at
// the end, and not from inside the widget's destruction.
void BgwGLWidget::Window::destroyWidget() {
    if (widget == nullptr)
        return;
    Widget old = widget;
    XtRemoveCallback(old, XtNdestroyCallback, &destroyProc, this);
    XtUnmanageChild(old);
    BwDestroyWidget(old);
    forgetWidget();
}

void BgwGLWidget::Window::releaseContext() {
    // The context counts as current if either this class's record or GLX says so. Its font lists
    // and view copies are dropped while it is still current, since GL deletes lists in the current
    // context; then it is let go, because GLX delays destroying a context that is in use.
    if (currentArea() == this || (context.context != nullptr && glXGetCurrentContext() == context.context)) {
        if (context.context != nullptr) {
            BgGLX::dropFontLists(context.context);
            BgViewCopy::forgetContext(context.context);
        }
        BgGLX::makeCurrent(None, nullptr);
        forgetIfCurrent();
    }
    BgGLX::destroyContext(context);
    initialised = false;
}

// Clears what refers to the widget without destroying it, so it serves both the destroy callback
// and destroyWidget. The context goes first, then the timer and the work procedure, which hold a
// pointer to this window and would otherwise fire into it later. The window can take a new widget
// afterwards.
void BgwGLWidget::Window::forgetWidget() {
    if (context.context != nullptr)
        releaseContext();
    widget = nullptr;
    xWindow = 0;
    if (timerPending)
        BtCancelTimedEvent(timer);
    timerPending = false;
    timer = nullptr;
    // A work procedure left behind would redraw a window that is gone.
    if (workProcPending)
        XtRemoveWorkProc(workProcId);
    workProcPending = false;
    workProcId = 0;
    redrawState = RedrawState::NothingPending;
    if (currentArea() == this) {
        BgGLX::makeCurrent(None, nullptr);
        forgetIfCurrent();
    }
    if (previous == this)
        previous = nullptr;
    initialised = false;
}

// The client data is the Window, not the view, so the same procedures serve the normal and the
// overlay widget.
void BgwGLWidget::Window::registerCallbacks() {
    XtAddCallback(widget, XtNdestroyCallback, &destroyProc, this);
    XtAddCallback(widget, GLwNginitCallback, &ginitProc, this);
    XtAddCallback(widget, GLwNexposeCallback, &exposeProc, this);
    XtAddCallback(widget, GLwNresizeCallback, &resizeProc, this);
    XtAddCallback(widget, GLwNinputCallback, &inputProc, this);
}

void BgwGLWidget::Window::destroyProc(Widget, XtPointer clientData, XtPointer) {
    static_cast<Window*>(clientData)->forgetWidget();
}

void BgwGLWidget::Window::ginitProc(Widget, XtPointer clientData, XtPointer callData) {
    static_cast<Window*>(clientData)->onGInit(callData);
}

void BgwGLWidget::Window::exposeProc(Widget, XtPointer clientData, XtPointer) {
    static_cast<Window*>(clientData)->onExpose();
}

void BgwGLWidget::Window::resizeProc(Widget, XtPointer clientData, XtPointer callData) {
    static_cast<Window*>(clientData)->onResize(callData);
}

// Input from either widget goes to the one view. Call data without an event is ignored, as
// dispatchInput reads the event unchecked.
void BgwGLWidget::Window::inputProc(Widget, XtPointer clientData, XtPointer callData) {
    const auto* data = static_cast<const GLwDrawingAreaCallbackStruct*>(callData);
    if (data != nullptr && data->event != nullptr)
        static_cast<Window*>(clientData)->owner->dispatchInput(data->event);
}

// Runs once the widget has its X window, the earliest point at which a context can be bound to it.
// It makes the context, applies the settings stored so far, calls the init callback and then sets
// the size and projection. If no context can be made, initialised stays false and drawing requests
// do nothing.
void BgwGLWidget::Window::onGInit(XtPointer callData) {
    if (widget == nullptr)
        return;
    Display* display = XtDisplay(widget);
    BgGLX::setGLXDisplay(display);
    xWindow = XtWindow(widget);
    XVisualInfo* visual = visualInfo();
    if (BgGLX::createContext(context, display, visual, directRendering, shareSlot)) {
        // A colour-index window keeps one mark per colormap cell, with 0 for free. There is at
        // least one entry, so cell 0 can be reserved whatever size the visual reports.
        if (!rgba && visual != nullptr) {
            colourCellsUsed.setSize(0);
            colourCellsUsed.resize(std::max(visual->colormap_size, 1));
            colourCellsUsed[0] = 1;
        }
        initialised = true;
        beginDrawing();
        BgSetDepthTest(depthBuffer);
        BgSetCulling(culling);
        BgSetShadeModel(shadeModel);
        GLint bits = 0;
        glGetIntegerv(GL_DEPTH_BITS, &bits);
        depthBits = bits;
        // Called with the context current but before setSize, so the window does not yet have the
        // size given in callData.
        if (initCallback != nullptr)
            initCallback(owner, initUserData != nullptr ? initUserData : owner->clientData);
        const auto* data = static_cast<const GLwDrawingAreaCallbackStruct*>(callData);
        if (data != nullptr)
            setSize(data->width, data->height);
        viewportDirty = true;
        setProjection();
        endDrawing();
        // An interval of 0 lets buffer swaps go ahead without waiting for the vertical retrace.
        BgSetSwapInterval(display, xWindow, 0);
    }
    // Enter, leave and motion are watched on the normal widget alone, and also when no context
    // could be made.
    if (this == &owner->normal) {
        XtAddEventHandler(widget, EnterWindowMask, False, &BgwGLWidget::onEnter, owner);
        XtAddEventHandler(widget, LeaveWindowMask, False, &BgwGLWidget::onLeave, owner);
        XtAddEventHandler(widget, PointerMotionMask, False, &BgwGLWidget::onMotion, owner);
    }
}

// An expose that arrives while a redraw is pending is dropped, because that redraw paints the
// whole window anyway.
void BgwGLWidget::Window::onExpose() {
    if (widget == nullptr || !XtIsManaged(widget) || redrawState != RedrawState::NothingPending)
        return;
    redrawState = RedrawState::ExposePending;
    installExposeWorkProc();
}

void BgwGLWidget::Window::onResize(XtPointer callData) {
    if (widget == nullptr || !XtIsManaged(widget))
        return;
    const auto* data = static_cast<const GLwDrawingAreaCallbackStruct*>(callData);
    if (data == nullptr)
        return;
    // Without a context the size is just noted; onGInit sets the projection later.
    if (!initialised) {
        setSize(data->width, data->height);
        return;
    }
    beginDrawing();
    setSize(data->width, data->height);
    if (owner->focusMode == 1) {
        const bool traversable = owner->normal.width >= 0 && owner->normal.height >= 0;
        BwSetValue(widget, XmNtraversalOn, traversable ? True : False);
    }
    // Follows setSize because the projection depends on the new size. The resize callback comes
    // after it with the context still current, so it can put its own projection in place.
    setProjection();
    if (resizeCallback != nullptr)
        resizeCallback(owner, owner->clientData);
    endDrawing();
}

// False both without a widget and for one that exists but is not managed.
bool BgwGLWidget::RedrawHandle::isManaged() const {
    return window.widget != nullptr && XtIsManaged(window.widget);
}
