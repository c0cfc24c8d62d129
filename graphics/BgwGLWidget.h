// BgwGLWidget: the OpenGL view over a Motif GL drawing-area widget: its GLX context, its redraw
// cycle from exposes and requests, its input listeners and its keyboard focus.
#pragma once

#include "graphics/BgGLXTypes.h"
#include "graphics/BgxDrawingArea.h"
#include "toolkit/BtDArray.h"
#include "toolkit/BtDoubleLinkedList.h"
#include "toolkit/BtExceptionHandler.h"

class BgDrawable;
class BgLRect;
class BtTimedEvent;

// X headers last (see widgets/BwX11.h).
#include "widgets/BwArgList.h"

/// Sets the swap interval of drawable through the first swap-control extension that the display's
/// default screen offers (EXT, then SGI, then MESA); nothing when none is offered. A missing
/// glXSwapIntervalEXT is written to standard error and the others are tried.
void BgSetSwapInterval(Display* display, ::Window drawable, int interval);

/// The GL view: a normal Window over the GL widget and an optional overlay Window. create makes
/// the widgets; the first "ginitCallback" of each makes its context and runs GL initialisation;
/// exposes are redrawn once from an Xt work procedure, requests from a 1 ms timer. Input events go
/// to the input callback and then to every listener. The text hooks of the GL layer are the window
/// font's from construction on.
class BgwGLWidget {
public:
    /// Receives input, enter and leave events: the widget object, its client data, the event.
    typedef void (*EventCallback)(BgwGLWidget* widget, void* clientData, XEvent* event);
    /// Init and draw callbacks: the widget object and the callback's user data (the client data
    /// when that is null). The resize callback always gets the client data.
    typedef void (*Callback)(BgwGLWidget* widget, void* userData);

    /// Which of the two ways of scheduling a redraw, if any, still owes one: the timer redraws
    /// only what it was asked for and leaves an expose to the work procedure.
    enum class RedrawState {
        NothingPending,
        /// requestRedraw scheduled the timer to draw.
        TimerRequested,
        /// An expose installed the work procedure to draw.
        ExposePending,
    };

    /// One GL drawing area over one widget of the owner.
    class Window : public BgxDrawingArea {
    public:
        /// RGBA and double-buffered; probeStencil, depth buffer and culling off, clear colour 0.
        explicit Window(BgwGLWidget* owner);
        /// Destroys the widget, releases the context and frees the lists.
        ~Window() override;

        bool isInitialised() const override { return initialised; }
        BgGLXDrawable glxDrawable() const override { return xWindow; }
        BgGLXContextHolder& glxContext() override { return context; }

        /// The text operations of the window font in the current GL context.
        virtual void drawString(const char* text);
        virtual int lineHeight();
        virtual int stringWidth(const char* text);
        virtual int ascent();
        virtual int maxAscent();
        virtual int descent();

        void setDrawCallback(Callback callback, void* userData = nullptr);
        void setInitCallback(Callback callback, void* userData = nullptr);
        void setResizeCallback(Callback callback) { resizeCallback = callback; }

        /// One redraw: viewport when the size changed, clear when clearOnRedraw, the draw callback,
        /// the overlay drawables, then a buffer swap (or glFlush when single-buffered). Nothing
        /// before GL initialisation. redrawState is left as it is.
        void redraw();
        /// redraw, then no redraw is pending.
        void redrawNow();
        /// Redraws from a 1 ms timer unless a redraw is pending already.
        void requestRedraw();
        bool isRedrawPending() const { return redrawState != RedrawState::NothingPending; }
        /// GLwDrawingAreaSwapBuffers when double-buffered, else glFlush.
        void swapBuffers();
        /// Keeps the size; the next redraw sets the viewport.
        void setSize(int newWidth, int newHeight);

        void setDirectRendering(bool on) { directRendering = on; }
        /// Kept, and applied at once when initialised.
        void setShadeModel(int model);
        void setCulling(bool on);

        /// The whole window into rect; the rectangle's result.
        bool readPixels(BgLRect& rect);

        /// The widget's "depth", "visualInfo" (an XVisualInfo*) and "colormap".
        int depth() const;
        XVisualInfo* visualInfo() const;
        Colormap colormap() const;
        void setColormap(Colormap map);

        /// Colour-index mode: stores the colour (components 0 to 1) in cell index of the widget's
        /// colormap and marks the cell used; returns index.
        int setColourCell(int index, float red, float green, float blue);
        /// Stores the colour in the lowest free cell and returns its index; 0 when none is free.
        int allocateColour(float red, float green, float blue);
        void freeColour(int index);
        /// Colour-index mode: a colormap of the widget's visual with every cell but one allocated
        /// read-write, set as the widget's "colormap" and announced to the window manager for this
        /// window and the shell's. When the cells cannot be had, "XAllocColorCells failed" is written
        /// to the error stream and the process exits with status 1.
        Colormap createPrivateColormap();

        void addOverlayDrawable(BgDrawable* drawable);
        bool hasOverlayDrawable(const BgDrawable* drawable) const;
        /// Removes the first entry of drawable and returns it; null when absent.
        BgDrawable* removeOverlayDrawable(const BgDrawable* drawable);
        /// Draws the overlay drawables over this window's size.
        void drawOverlayDrawables();

        /// Removes the destroy handler, unmanages and destroys the widget, then forgets it (context,
        /// pending redraws). Nothing without a widget.
        void destroyWidget();
        /// Releases the context (first making no context current when this area is current).
        void releaseContext();

        /// Redraw requests always go through the timer.
        static bool deferredRedraw() { return true; }

        Widget widget;
        BgwGLWidget* const owner;
        ::Window xWindow;
        BgGLXContextHolder context;
        GLXContext* shareSlot;
        RedrawState redrawState;
        bool timerPending;
        bool workProcPending;
        /// Colour-index mode: non-zero for each colormap cell in use.
        BtDArray<int> colourCellsUsed;
        XtWorkProcId workProcId;
        BtTimedEvent* timer;
        Callback initCallback;
        void* initUserData;
        Callback resizeCallback;
        Callback drawCallback;
        void* drawUserData;
        bool doubleBuffer;
        bool probeStencil;
        bool initialised;
        bool culling;
        /// 0 smooth shading, other values flat.
        int shadeModel;
        bool clearOnRedraw;
        bool viewportDirty;
        bool directRendering;
        /// BgDrawable pointers, not owned.
        BtDoubleLinkedList overlayDrawables;

    private:
        void registerCallbacks();
        /// The widget went away: context, timer and work procedure are let go.
        void forgetWidget();
        void installExposeWorkProc();
        void scheduleRedrawTimer();
        void onGInit(XtPointer callData);
        void onExpose();
        void onResize(XtPointer callData);
        void fireRedrawTimer();

        static void destroyProc(Widget, XtPointer clientData, XtPointer);
        static void ginitProc(Widget, XtPointer clientData, XtPointer callData);
        static void exposeProc(Widget, XtPointer clientData, XtPointer);
        static void resizeProc(Widget, XtPointer clientData, XtPointer callData);
        static void inputProc(Widget, XtPointer clientData, XtPointer callData);
        static Boolean exposeWorkProc(XtPointer clientData);
        static void redrawTimerProc(BtTimedEvent*, void* userData);

        friend class BgwGLWidget;
        friend class RedrawHandle;
    };

    class RedrawHandle;

    BgwGLWidget();
    /// Destroys both widgets, then the Windows.
    ~BgwGLWidget();
    BgwGLWidget(const BgwGLWidget&) = delete;
    BgwGLWidget& operator=(const BgwGLWidget&) = delete;

    /// Creates the GL widget named name under parent, unmanaged, with a copy of args ("traversalOn"
    /// True added when args have none and focusMode is not 0, "doublebuffer", "rgba",
    /// "stencilSize" and "depthSize" 16 from the normal Window), and first the overlay widget
    /// "overlay" when createOverlay is set. shareSlot is the normal context's sharing partner.
    /// Widgets made before are destroyed, their contexts released. A colour-index Window for which
    /// the display has no visual draws in RGBA, and an overlay without an overlay visual is not
    /// made: both with a warning on status. False when the normal widget cannot be made.
    bool create(Widget parent, const char* name, const BwArgList& args, GLXContext* shareSlot = nullptr,
                BtExceptionHandler& status = BtGlobalExceptionHandler);
    /// Manages the normal widget, and the overlay widget when there is one.
    void manage();
    /// Unmanages each existing widget, forgetting a pending redraw.
    void unmanage();
    /// The normal widget exists and is managed.
    bool isManaged() const;
    /// The normal widget; null before create and after it is destroyed.
    Widget widget() const;

    void setClientData(void* data) { clientData = data; }
    void setInputCallback(EventCallback callback) { inputCallback = callback; }
    /// Appends a receiver of input events, called after the input callback in the order added.
    void addInputListener(EventCallback callback, void* userData);

    /// Destroys both Windows' widgets.
    void destroyWidgets();
    /// Releases the context of each Window that has one.
    void releaseContexts();

    /// Whether the widget's display and screen have a visual of overlay level 1.
    static bool hasOverlayVisual(Widget widget);
    /// Whether the normal Window's context has at least 8 stencil bits.
    bool hasStencil8();
    /// Reads the normal Window and resamples it into width x height pixels of destination; a
    /// height of -1 keeps the aspect ratio. Source rows outside the window give 0; columns are
    /// taken from inside the window. False when the read-back or the allocation fails, or the
    /// size is not positive.
    bool grabImage(BgLRect& destination, int width, int height);

    /// An enter-notify was seen on the normal widget and no leave-notify since.
    bool pointerInside;
    /// 1: keyboard focus moves to the widget when the pointer enters it; 2: on a button press
    /// with no other of buttons 2 to 5 held; any other value: never.
    int focusMode;
    /// Owned {callback, user data} records.
    BtDoubleLinkedList inputListeners;
    void* clientData;
    Window normal;
    Window overlay;
    EventCallback inputCallback;
    EventCallback enterCallback;
    EventCallback leaveCallback;
    bool createOverlay;

private:
    struct Listener {
        EventCallback callback;
        void* userData;
    };

    bool createWindowWidget(Window& window, Widget parent, const char* name, BwArgList& args,
                            BtExceptionHandler& status);
    void dispatchInput(XEvent* event);
    void takeFocus();

    static void onEnter(Widget, XtPointer clientData, XEvent* event, Boolean*);
    static void onLeave(Widget, XtPointer clientData, XEvent* event, Boolean*);
    static void onMotion(Widget, XtPointer, XEvent*, Boolean*);

};

/// The redraw operations of one Window under the same rules.
class BgwGLWidget::RedrawHandle {
public:
    explicit RedrawHandle(Window& window) : window(window) {}

    bool isManaged() const;
    /// Installs the expose work procedure unless one is pending.
    void installExposeWorkProc() { window.installExposeWorkProc(); }
    /// Schedules the redraw timer unless one is pending.
    void scheduleRedrawTimer() { window.scheduleRedrawTimer(); }
    void redraw() { window.redraw(); }
    void redrawNow() { window.redrawNow(); }
    void requestRedraw() { window.requestRedraw(); }
    RedrawState& redrawState() { return window.redrawState; }

private:
    Window& window;
};
