// BwEvents: event pumping for the application tick and the nested wait of every modal dialog.
#include "widgets/BwEvents.h"

#include <sys/select.h>
#include <sys/times.h>
#include <unistd.h>

// X headers last (see widgets/BwX11.h).
#include <Xm/Xm.h>
#include <X11/IntrinsicP.h>

namespace {

BtEventHook eventHook = nullptr;
int waitDepth = 0;
int pumpDepth = 0;

constexpr double kExposeWaitSeconds = 0.25;

void markDestroyed(Widget, XtPointer clientData, XtPointer) { *static_cast<bool*>(clientData) = true; }

// The widget or an ancestor has entered destruction; its memory is still valid until the
// destroy callbacks have run.
bool beingDestroyed(Widget widget) { return widget->core.being_destroyed; }

double elapsedSince(clock_t start) {
    tms unused;
    return static_cast<double>(times(&unused) - start) / sysconf(_SC_CLK_TCK);
}

// Waits up to seconds for the display's connection to become readable.
void waitReadable(Display* display, double seconds) {
    const int fd = ConnectionNumber(display);
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(fd, &readable);
    timeval timeout;
    timeout.tv_sec = static_cast<long>(seconds);
    timeout.tv_usec = static_cast<long>((seconds - timeout.tv_sec) * 1e6);
    select(fd + 1, &readable, nullptr, nullptr, &timeout);
}

} // namespace

void BtSetEventHook(BtEventHook hook) { eventHook = hook; }

namespace {

// Processes what is pending of the kinds in mask, counted as a pump.
void processPending(XtAppContext appContext, XtInputMask mask) {
    ++pumpDepth;
    if (eventHook != nullptr) {
        while (eventHook(0) != 0) {
        }
    } else {
        while ((XtAppPending(appContext) & mask) != 0)
            XtAppProcessEvent(appContext, mask);
    }
    --pumpDepth;
}

}  // namespace

int BwProcessPendingEvents(XtAppContext appContext) {
    processPending(appContext, XtIMAll);
    return 0;
}

void BwProcessPendingInput(XtAppContext appContext) { processPending(appContext, XtIMXEvent | XtIMAlternateInput); }

void BwSyncAndProcessEvents(Widget widget) {
    XSync(XtDisplayOfObject(widget), False);
    BwProcessPendingEvents(XtWidgetToApplicationContext(widget));
}

void BwFlushDisplay(XtAppContext appContext, Widget widget) {
    Display* display = XtDisplayOfObject(widget);
    int dispatched = 0;
    do {
        XSync(display, False);
        dispatched = 0;
        // X events only: a due timer run in between (the update tick handles every pending event
        // itself) would take the queued events, leave the pass waiting for more and, coming back
        // sooner than they arrive, keep it waiting for ever.
        while ((XtAppPending(appContext) & XtIMXEvent) != 0) {
            XtAppProcessEvent(appContext, XtIMXEvent);
            ++dispatched;
        }
        XmUpdateDisplay(widget);
    } while (dispatched > 0);
}

void BwManageAndWaitForExpose(Widget widget) {
    XtManageChild(widget);
    XtAppContext appContext = XtWidgetToApplicationContext(widget);
    Display* display = XtDisplayOfObject(widget);
    tms unused;
    const clock_t start = times(&unused);
    bool exposed = false;
    while (!exposed) {
        const double left = kExposeWaitSeconds - elapsedSince(start);
        if (left <= 0)
            break;
        if (XEventsQueued(display, QueuedAfterFlush) == 0) {
            waitReadable(display, left);
            continue;
        }
        // Taken from the queue directly, so that no due timer runs (see BwFlushDisplay).
        XEvent event;
        XNextEvent(display, &event);
        exposed = event.type == Expose && event.xexpose.window == XtWindowOfObject(widget);
        XtDispatchEvent(&event);
    }
    BwFlushDisplay(appContext, widget);
}

int BwAncestorsManaged(Widget widget) {
    for (Widget w = XtParent(widget); w != nullptr; w = XtParent(w)) {
        if (XtIsShell(w))
            continue;
        if (!XtIsManaged(w))
            return 0;
    }
    return 1;
}

int BwWaitForFlag(Widget widget, int* flag) {
    if (*flag != 0)
        return 1;
    XtAppContext appContext = XtWidgetToApplicationContext(widget);
    ++waitDepth;
    // A destroyed widget's memory is gone: the wait must learn of it before it looks again.
    bool destroyed = false;
    XtAddCallback(widget, XtNdestroyCallback, markDestroyed, &destroyed);
    int result = 1;
    while (*flag == 0) {
        if (eventHook != nullptr) {
            eventHook(1);
        } else {
            // One event, timer or input at a time, so that a flag set by a timer (the update tick
            // handles the pending events itself, the answering click among them) ends the wait at
            // once instead of when the next X event happens to arrive.
            XtAppProcessEvent(appContext, XtIMAll);
        }
        if (destroyed || beingDestroyed(widget) || !BwAncestorsManaged(widget)) {
            result = 0;
            break;
        }
    }
    if (!destroyed)
        XtRemoveCallback(widget, XtNdestroyCallback, markDestroyed, &destroyed);
    --waitDepth;
    return result;
}

int BwWaitDepth() { return waitDepth; }

int BwPumpDepth() { return pumpDepth; }
