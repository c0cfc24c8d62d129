// XtTestApp: the harness every GUI test uses (see the header).
#include "tests/support/XtTestApp.h"

#include <time.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "app/ProgramEntry.h"
#include "widgets/BwEvents.h"
#include "widgets/BwReturnPressesButtons.h"

// X headers last (see widgets/BwX11.h).
#include <X11/extensions/XTest.h>

namespace {

// Drives one shared Xt application from test code. Input made through XTest goes to the X server
// and comes back as ordinary events, which the pump functions dispatch until a condition holds or
// time runs out. The fixture's watchdog and ModalAnswerer run from Xt timeouts, so they still get
// their turn while the code under test sits in a nested event loop. A timeout alone does not make
// a blocked XtAppNextEvent return, so both post an X event once they have acted. Abort tests run
// in a forked child and leave the shared application alone.
constexpr unsigned long kPollSliceMs = 20;
constexpr unsigned long kWatchIntervalMs = 50;
constexpr unsigned long kAnswerPollMs = 5;
// After the watchdog has destroyed the test's shell, the wait has this long to end.
constexpr double kWatchdogGraceSeconds = 3.0;

// Seconds on the monotonic clock, so a change of the wall clock moves no deadline; 2 s and
// 500000000 ns give 2.5.
double now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

[[noreturn]] void fatal(const char* message) {
    fprintf(stderr, "XtTestApp: %s\n", message);
    fflush(stderr);
    abort();
}

void onSliceOver(XtPointer clientData, XtIntervalId*) { *static_cast<bool*>(clientData) = true; }

// One bounded step of the loop: an event, a timer or input when there is one, else a wait of
// at most the slice for one.
void pumpStep(XtAppContext context, unsigned long sliceMs) {
    if (XtAppPending(context) != 0) {
        XtAppProcessEvent(context, XtIMAll);
        return;
    }
    bool over = false;
    // XtAppProcessEvent blocks until it has something to dispatch; this timeout is what ends the
    // wait on an idle display.
    XtIntervalId slice = XtAppAddTimeOut(context, sliceMs, onSliceOver, &over);
    XtAppProcessEvent(context, XtIMAll);
    // A timeout that has fired is already gone. One that has not still points at the local flag
    // and must be removed before this function returns.
    if (!over)
        XtRemoveTimeOut(slice);
}

// Row n of the modifier map lists the keys of bit 1 << n, max_keypermod entries to a row.
// ControlMask is 4, so row 2 is searched, which is entries 8 to 11 when a row has 4. The first
// entry that is not 0 wins; 0 comes back when the modifier has no key.
KeyCode keycodeOfModifier(Display* display, unsigned int mask) {
    XModifierKeymap* map = XGetModifierMapping(display);
    KeyCode found = 0;
    for (int row = 0; row < 8 && found == 0; ++row) {
        if ((1u << row) != mask)
            continue;
        for (int i = 0; i < map->max_keypermod; ++i) {
            const KeyCode code = map->modifiermap[row * map->max_keypermod + i];
            if (code != 0) {
                found = code;
                break;
            }
        }
    }
    XFreeModifiermap(map);
    return found;
}

// LockMask is left out, so asking for it presses nothing: tapping Caps Lock toggles a state
// instead of holding a modifier. SetLocks() handles the locks.
const unsigned int kModifierBits[] = {ShiftMask, ControlMask, Mod1Mask, Mod2Mask, Mod3Mask, Mod4Mask, Mod5Mask};

void fakeKey(Display* display, KeyCode code, bool press) {
    XTestFakeKeyEvent(display, code, press ? True : False, CurrentTime);
}

// Reads the locked modifiers only, not those held down at the moment. A failed query counts as no
// lock being on.
unsigned int lockedModifiers(Display* display) {
    XkbStateRec state;
    if (XkbGetState(display, XkbUseCoreKbd, &state) != Success)
        return 0;
    return state.locked_mods;
}

} // namespace

// The object is made on the first call and not deleted, so references to it stay good until the
// process ends. Xt calls a language procedure while it opens the display, which is why that is
// installed before XtOpenApplication.
XtTestApplication& TestApp() {
    static XtTestApplication* application = nullptr;
    if (application != nullptr)
        return *application;
    if (getenv("DISPLAY") == nullptr)
        fatal("no X display: run the GUI tests under scripts/with-display.sh");
    static char name[] = "rigvista";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    application = new XtTestApplication();
    // The widgets read and draw text in the program's character type.
    installProgramLanguageProc();
    application->topLevel =
        XtOpenApplication(&application->context, "Rigvista", nullptr, 0, &argc, argv,
                          kRigvistaFallbackResources, applicationShellWidgetClass, nullptr, 0);
    application->display = XtDisplay(application->topLevel);
    installProgramWarningFilter(application->context);
    // The buttons take Return as the program's do.
    BwPressFocusedButtonsOnReturn(application->display);
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(application->display, &eventBase, &errorBase, &major, &minor))
        fatal("the display has no XTest extension");
    Display* display = application->display;
    application->wakeWindow =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSync(display, False);
    return *application;
}

void PumpPending() {
    XtTestApplication& application = TestApp();
    // The round trip brings in the events caused by earlier requests before the queue is examined.
    // The loop below has no deadline; it also handles whatever its own handlers add.
    XSync(application.display, False);
    while (XtAppPending(application.context) != 0)
        XtAppProcessEvent(application.context, XtIMAll);
}

bool PumpUntil(const std::function<bool()>& done, double seconds) {
    XtTestApplication& application = TestApp();
    const double deadline = now() + seconds;
    XFlush(application.display);
    while (!done()) {
        // done() is asked once more at the deadline, so a condition met at the last moment still
        // counts. With seconds at 0 no event is handled at all.
        if (now() >= deadline)
            return done();
        // The short slice also gets done() asked again when no event announces the change, as with
        // the server state that SetLocks() and FocusWindow() query.
        pumpStep(application.context, kPollSliceMs);
        XFlush(application.display);
    }
    return true;
}

ManagedWatch::ManagedWatch(const char* watched, std::function<void(Widget)> call)
    : name(watched), seen(std::move(call)), hooks(XtHooksOfDisplay(TestApp().display)) {
    // The hook object reports changes for the whole display, so onChange() has to filter. The
    // registration holds this object's address, so the destructor must remove it with the same
    // arguments.
    XtAddCallback(hooks, XtNchangeHook, onChange, this);
}

ManagedWatch::~ManagedWatch() { XtRemoveCallback(hooks, XtNchangeHook, onChange, this); }

void ManagedWatch::onChange(Widget, XtPointer clientData, XtPointer callData) {
    ManagedWatch* self = static_cast<ManagedWatch*>(clientData);
    const XtChangeHookDataRec* change = static_cast<XtChangeHookDataRec*>(callData);
    if (std::strcmp(change->type, XtHmanageChildren) != 0)
        return;
    // event_data holds a widget list only for this type of change, so the type must be checked
    // before the cast.
    const WidgetList children = static_cast<WidgetList>(change->event_data);
    for (Cardinal i = 0; i < change->num_event_data; ++i) {
        if (self->name == XtName(children[i]))
            self->seen(children[i]);
    }
}

void PostWakeUp() {
    XtTestApplication& application = TestApp();
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.display = application.display;
    event.xclient.window = application.wakeWindow;
    event.xclient.message_type = XInternAtom(application.display, "RIGVISTA_TEST_WAKE_UP", False);
    event.xclient.format = 32;
    // With an empty event mask the server delivers to the client that created the window, so
    // wakeWindow needs neither an event selection nor mapping.
    XSendEvent(application.display, application.wakeWindow, False, NoEventMask, &event);
    XFlush(application.display);
}

bool IsWidgetViewable(Widget widget) {
    // For a gadget XtWindowOfObject gives the window of its nearest windowed ancestor, so a gadget
    // is judged by that window. The result is 0 before realisation.
    if (widget == nullptr || XtWindowOfObject(widget) == 0)
        return false;
    XWindowAttributes attributes;
    return XGetWindowAttributes(XtDisplayOfObject(widget), XtWindowOfObject(widget), &attributes) &&
           attributes.map_state == IsViewable;
}

unsigned int ModifierMaskOf(KeySym keysym) {
    Display* display = TestApp().display;
    const KeyCode code = XKeysymToKeycode(display, keysym);
    XModifierKeymap* map = XGetModifierMapping(display);
    unsigned int mask = 0;
    // The reverse of keycodeOfModifier(): a key found in row 4 gives 1 << 4, which is Mod2Mask.
    // Code 0 must be kept out, since unused entries of the map are 0 and would match.
    for (int row = 0; row < 8 && mask == 0 && code != 0; ++row) {
        for (int i = 0; i < map->max_keypermod; ++i) {
            if (map->modifiermap[row * map->max_keypermod + i] == code) {
                mask = 1u << row;
                break;
            }
        }
    }
    XFreeModifiermap(map);
    return mask;
}

namespace {

// The key of the keysym on the test display; 0, with a failure, for none.
KeyCode keycodeToTap(KeySym keysym) {
    // This finds the key but not the Shift state the keysym may need; for a capital letter the
    // caller passes ShiftMask as well.
    const KeyCode code = XKeysymToKeycode(TestApp().display, keysym);
    if (code == 0)
        ADD_FAILURE() << "no key for keysym 0x" << std::hex << keysym;
    return code;
}

void fakeModifierKeys(unsigned int modifiers, bool press) {
    Display* display = TestApp().display;
    for (unsigned int bit : kModifierBits) {
        if ((modifiers & bit) != 0)
            fakeKey(display, keycodeOfModifier(display, bit), press);
    }
}

}  // namespace

void TapKey(KeySym keysym, unsigned int modifiers) {
    Display* display = TestApp().display;
    const KeyCode code = keycodeToTap(keysym);
    if (code == 0)
        return;
    fakeModifierKeys(modifiers, true);
    fakeKey(display, code, true);
    fakeKey(display, code, false);
    fakeModifierKeys(modifiers, false);
    // Once this returns the server has processed the input, but no handler has run yet; the test
    // has to pump events for that.
    XSync(display, False);
}

void TapChord(KeySym keysym, unsigned int modifiers) {
    Display* display = TestApp().display;
    const KeyCode code = keycodeToTap(keysym);
    if (code == 0)
        return;
    // For Control and Left the order is Control down, Left down, Control up, Left up, so the
    // release of Left arrives without Control in its state.
    for (bool press : {true, false}) {
        fakeModifierKeys(modifiers, press);
        fakeKey(display, code, press);
    }
    XSync(display, False);
}

void TapKeysAtOnce(std::initializer_list<KeySym> keysyms) {
    // Opened on the first call and kept for later ones. A failed open is kept too, so later calls
    // fail in the same way.
    static Display* const other = XOpenDisplay(DisplayString(TestApp().display));
    if (other == nullptr) {
        ADD_FAILURE() << "no second connection to the display";
        return;
    }
    for (KeySym keysym : keysyms) {
        const KeyCode code = XKeysymToKeycode(other, keysym);
        if (code == 0) {
            ADD_FAILURE() << "no key for keysym 0x" << std::hex << keysym;
            continue;
        }
        fakeKey(other, code, true);
        fakeKey(other, code, false);
    }
    XSync(other, False);
}

bool SetLocks(bool numLock, bool capsLock) {
    Display* display = TestApp().display;
    const struct {
        KeySym keysym;
        bool wanted;
    } locks[] = {{XK_Num_Lock, numLock}, {XK_Caps_Lock, capsLock}};
    unsigned int wantedMask = 0;
    unsigned int allMask = 0;
    for (const auto& lock : locks) {
        const unsigned int mask = ModifierMaskOf(lock.keysym);
        allMask |= mask;
        if (lock.wanted)
            wantedMask |= mask;
        // A tap toggles the lock, so it is sent only when the current state differs from the
        // wanted one.
        if (((lockedModifiers(display) & mask) != 0) != lock.wanted) {
            const KeyCode code = XKeysymToKeycode(display, lock.keysym);
            fakeKey(display, code, true);
            fakeKey(display, code, false);
        }
    }
    XSync(display, False);
    // Only the bits of these two locks are compared. With Num Lock on bit 16 and Caps Lock on bit
    // 2, SetLocks(true, false) waits until the locked bits masked with 18 equal 16.
    return PumpUntil([&] { return (lockedModifiers(display) & allMask) == wantedMask; });
}

void MovePointer(Widget widget, int x, int y) {
    Display* display = XtDisplayOfObject(widget);
    Window child = 0;
    int rootX = 0, rootY = 0;
    XTranslateCoordinates(display, XtWindowOfObject(widget), DefaultRootWindow(display), x, y, &rootX, &rootY,
                          &child);
    // A gadget has no window, so the translation above started from its parent's. Adding its
    // position corrects that: x = 5 in a gadget at 10 means 15 in the parent.
    if (!XtIsWidget(widget)) {
        Position gx = 0, gy = 0;
        XtVaGetValues(widget, XmNx, &gx, XmNy, &gy, nullptr);
        rootX += gx;
        rootY += gy;
    }
    XTestFakeMotionEvent(display, DefaultScreen(display), rootX, rootY, CurrentTime);
    XSync(display, False);
}

void Click(Widget widget, unsigned int button) {
    Dimension width = 0, height = 0;
    XtVaGetValues(widget, XmNwidth, &width, XmNheight, &height, nullptr);
    MovePointer(widget, width / 2, height / 2);
    Display* display = XtDisplayOfObject(widget);
    // The server gives the button to whatever lies under the pointer, so the move must come first
    // and the widget must be viewable and not covered.
    XTestFakeButtonEvent(display, button, True, CurrentTime);
    XTestFakeButtonEvent(display, button, False, CurrentTime);
    XSync(display, False);
}

bool FocusWindow(Widget widget) {
    Display* display = XtDisplayOfObject(widget);
    const Window window = XtWindowOfObject(widget);
    // The X server rejects this request for a window that is not viewable, so the shell has to be
    // shown first.
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    return PumpUntil([&] {
        Window focused = 0;
        int revert = 0;
        XGetInputFocus(display, &focused, &revert);
        // True means that the server has moved the focus; the FocusIn event may still be waiting
        // in the queue.
        return focused == window;
    });
}

void SendDeleteWindow(Widget shell) {
    Display* display = XtDisplay(shell);
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.display = display;
    event.xclient.window = XtWindow(shell);
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    // The layout of a window manager's protocol message: the protocol's atom first, then a
    // timestamp.
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, XtWindow(shell), False, NoEventMask, &event);
    XFlush(display);
}

Widget ShellOf(Widget widget) {
    Widget w = widget;
    // A null widget, or one without a shell above it, gives null.
    while (w != nullptr && !XtIsShell(w))
        w = XtParent(w);
    return w;
}

void XtTest::SetUp() {
    XtTestApplication& application = TestApp();
    testShell = XtVaAppCreateShell("testShell", "Rigvista", topLevelShellWidgetClass, application.display,
                                   XmNwidth, 200, XmNheight, 100, nullptr);
    // Clears testShell when the test or the watchdog destroys the shell, so TearDown() does not
    // destroy it a second time.
    XtAddCallback(testShell, XtNdestroyCallback, onShellDestroyed, this);
    watchTimer = XtAppAddTimeOut(application.context, kWatchIntervalMs, watch, this);
}

void XtTest::TearDown() {
    // The timeout carries the address of this fixture, so it must not outlive the test.
    if (watchTimer != 0)
        XtRemoveTimeOut(watchTimer);
    watchTimer = 0;
    if (testShell != nullptr) {
        XtRemoveCallback(testShell, XtNdestroyCallback, onShellDestroyed, this);
        XtDestroyWidget(testShell);
        testShell = nullptr;
    }
    // The lock state belongs to the server and would carry over into the next test.
    EXPECT_TRUE(SetLocks(false, false)) << "the lock keys could not be switched off";
    PumpPending();
}

void XtTest::realize() {
    bool mapped = false;
    XtEventHandler onMap = [](Widget, XtPointer clientData, XEvent* event, Boolean*) {
        if (event->type == MapNotify)
            *static_cast<bool*>(clientData) = true;
    };
    // Added before realisation so that the first MapNotify reaches it.
    XtAddEventHandler(testShell, StructureNotifyMask, False, onMap, &mapped);
    XtRealizeWidget(testShell);
    // Both conditions are needed: mapped says that the event went through Xt's dispatch here, the
    // other asks the server about the window now.
    const bool shown = PumpUntil([&] { return mapped && IsWidgetViewable(testShell); });
    // The handler points at a local variable and must go before this returns. If the shell was
    // destroyed while pumping, its handlers went with it.
    if (testShell != nullptr)
        XtRemoveEventHandler(testShell, StructureNotifyMask, False, onMap, &mapped);
    ASSERT_TRUE(shown) << "the test shell was never mapped";
}

void XtTest::focus(Widget widget) { ASSERT_TRUE(FocusWindow(widget)) << "the focus never reached the window"; }

void XtTest::onShellDestroyed(Widget, XtPointer clientData, XtPointer) {
    static_cast<XtTest*>(clientData)->testShell = nullptr;
}

void XtTest::watch(XtPointer clientData, XtIntervalId*) {
    XtTest* test = static_cast<XtTest*>(clientData);
    // Xt timeouts fire once. Setting the next one first keeps the watchdog running on every return
    // path and through anything the code below sets off, and watchTimer stays the id that
    // TearDown() must remove.
    test->watchTimer = XtAppAddTimeOut(TestApp().context, kWatchIntervalMs, watch, test);
    if (BwWaitDepth() == 0) {
        // Time is measured from the first tick that sees a nested wait. Waits that follow each
        // other with no tick at depth 0 between them count as one.
        test->waitStarted = -1;
        test->fired = false;
        return;
    }
    const double t = now();
    if (test->waitStarted < 0)
        test->waitStarted = t;
    const double waited = t - test->waitStarted;
    if (!test->fired && waited > test->nestedWaitLimit()) {
        // Set so that later ticks neither report the same wait again nor destroy the shell twice.
        test->fired = true;
        ADD_FAILURE() << "watchdog: a nested wait lasted longer than " << test->nestedWaitLimit()
                      << " s; the test shell is destroyed to end it";
        if (test->testShell != nullptr)
            XtDestroyWidget(test->testShell);
        PostWakeUp();
        return;
    }
    // With the default limit the shell is destroyed after 10 s and the program aborts after 13 s,
    // unless the wait has ended by then.
    if (test->fired && waited > test->nestedWaitLimit() + kWatchdogGraceSeconds)
        fatal("watchdog: a nested wait did not end after its test shell was destroyed");
}

ModalAnswerer::ModalAnswerer(std::function<Widget()> find, std::function<void(Widget)> act, double seconds)
    : find(std::move(find)), act(std::move(act)), deadline(now() + seconds) {
    // The deadline counts from construction, so time spent before the modal call uses it up too.
    timer = XtAppAddTimeOut(TestApp().context, kAnswerPollMs, poll, this);
}

ModalAnswerer::~ModalAnswerer() {
    // Without this a later poll would run on a destroyed object. After an answer or a timeout the
    // id is 0 and there is nothing to remove.
    if (timer != 0)
        XtRemoveTimeOut(timer);
}

void ModalAnswerer::poll(XtPointer clientData, XtIntervalId*) {
    ModalAnswerer* answerer = static_cast<ModalAnswerer*>(clientData);
    // The timeout that called this is spent, so its id must not be removed later. The next one is
    // set only after find() has returned, so polls do not overlap even when find() handles events.
    answerer->timer = 0;
    Widget target = answerer->find();
    if (target != nullptr && IsWidgetViewable(target)) {
        // Set before act(), so answered() is already true while the action runs. No new timeout
        // follows, which limits act() to one call.
        answerer->done = true;
        answerer->act(target);
        PostWakeUp();
        return;
    }
    if (now() >= answerer->deadline) {
        ADD_FAILURE() << "ModalAnswerer: nothing to answer appeared in time";
        return;
    }
    answerer->timer = XtAppAddTimeOut(TestApp().context, kAnswerPollMs, poll, answerer);
}

ChildOutcome RunInDisplayChild(const std::function<void(DisplayChild&)>& body, int timeoutSeconds) {
    return ForkChild(
        [&body]() -> std::string {
            // Sends standard output to wherever standard error goes, so both arrive as one text.
            dup2(STDERR_FILENO, STDOUT_FILENO);
            static char name[] = "rigvista";
            static char* argv[] = {name, nullptr};
            int argc = 1;
            DisplayChild child;
            XtToolkitInitialize();
            child.context = XtCreateApplicationContext();
            XtAppSetFallbackResources(child.context, kRigvistaFallbackResources);
            // The child needs a connection of its own: requests from two processes on the parent's
            // socket would corrupt its protocol stream.
            child.display = XtOpenDisplay(child.context, nullptr, name, "Rigvista", nullptr, 0, &argc, argv);
            if (child.display == nullptr)
                return "no display";
            child.shell = XtVaAppCreateShell("testShell", "Rigvista", topLevelShellWidgetClass, child.display,
                                             XmNwidth, 200, XmNheight, 100, nullptr);
            body(child);
            fflush(stdout);
            // Tells a body that returned from one that aborted, which gets no chance to hand back
            // a text.
            return "survived";
        },
        timeoutSeconds);
}

ChildOutcome RunInPlainChild(const std::function<void()>& body, int timeoutSeconds) {
    return ForkChild(
        [&body]() -> std::string {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            // No toolkit is set up here, so the body must not use TestApp(), whose connection
            // belongs to the parent.
            body();
            fflush(stdout);
            return "survived";
        },
        timeoutSeconds);
}

bool AbortedWith(const ChildOutcome& outcome, const std::string& text) {
    // Checking exited keeps a normal exit with status 6 apart from SIGABRT, which is signal 6 on
    // Linux.
    return !outcome.exited && !outcome.timedOut && outcome.code == SIGABRT &&
           outcome.errors.find(text) != std::string::npos;
}
