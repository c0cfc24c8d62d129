// XtTestApp: the harness every GUI test uses: one Xt application on the test display, event
// pumping to a deadline, real input through XTest, answers to modal waits, a watchdog that ends
// nested waits that never end, and abort tests in a child with a display of its own.
//
// How to use it:
//   class MyWidgetTest : public XtTest {};       // or TEST_F(XtTest, ...) directly
//   TEST_F(MyWidgetTest, Something) {
//       Widget form = XmCreateForm(shell(), (char*)"form", nullptr, 0);   // shell(): fresh per test
//       XtManageChild(form);
//       realize();                               // realises shell(), waits until its map is handled
//       focus(shell());                          // XSetInputFocus (there is no window manager)
//       TapKey(XK_Left, ControlMask);            // XTest input; see SetLocks for Num/Caps Lock
//       Click(button);                           // pointer moved to the widget's centre, button 1
//       ASSERT_TRUE(PumpUntil([&] { return pressed; }));   // events until true or the deadline
//   }
// - The application (class "Rigvista", the program's own fallback resources, language procedure
//   and warning filter of app/ProgramEntry.h) is opened once per test program on the display of
//   $DISPLAY (scripts/with-display.sh provides one): TestApp().
// - Nested waits: ModalAnswerer answers a modal wait from a timer (it finds the dialog, acts on
//   it, then posts an X event so the blocked loop wakes up). The fixture's watchdog fails the test
//   when a nested wait (BwWaitDepth() > 0) lasts longer than nestedWaitLimit() seconds, destroys
//   shell() (which ends every wait on a widget below it) and wakes the loop; a wait that still does
//   not end is reported and the program aborts, so no GUI test can hang.
// - Abort tests: RunInDisplayChild forks a child that opens its own display and application,
//   builds a shell and runs the body there; its standard output and error come back together.
//   The child must not touch the parent's widgets or display.
// - Lock keys are switched off again after each test.
// - Register a GUI suite with rigvista_gui_test_suite (tests/CMakeLists.txt): its tests then take
//   turns on the display, whose pointer, focus and lock keys every test shares.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/ChildProcess.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

/// How long a wait of the harness lasts at most unless told otherwise.
constexpr double kDefaultWaitSeconds = 5.0;

/// The one application of the test program.
struct XtTestApplication {
    XtAppContext context;
    Display* display;
    /// The application shell (never realised); parent of nothing the tests make.
    Widget topLevel;
    /// An unmapped window of our own that wake-up events are sent to.
    Window wakeWindow;
};

/// Opens the application on first use; a missing display or XTest fails the program loudly.
XtTestApplication& TestApp();

/// Sends every request and handles every event that is pending, timers included.
void PumpPending();
/// Handles events (timers included) until done() is true or seconds have passed; done() is
/// asked before each step. Returns done().
bool PumpUntil(const std::function<bool()>& done, double seconds = kDefaultWaitSeconds);
/// Sends an X event to our own window, so that a loop blocked in XtAppNextEvent returns.
void PostWakeUp();
/// Whether the widget's window is viewable.
bool IsWidgetViewable(Widget widget);

/// XTest: presses and releases the key of the keysym with the given modifier keys held.
void TapKey(KeySym keysym, unsigned int modifiers = 0);
/// XTest: presses the modifier keys and then the key, and releases them in the same order, the
/// modifiers before the key, as a hand does that lifts a chord quickly.
void TapChord(KeySym keysym, unsigned int modifiers);
/// XTest from a connection of its own: taps the keys one after another in one burst, as keys
/// typed while the program is busy. The application's connection sends nothing in between, so
/// the events carry the same serial number and mostly the same time.
void TapKeysAtOnce(std::initializer_list<KeySym> keysyms);
/// XTest: turns Num Lock and Caps Lock on or off (tapping their keys) and waits until the server
/// reports the wanted state; false when it never does.
bool SetLocks(bool numLock, bool capsLock);
/// The modifier mask a key is mapped to (Num_Lock gives Mod2Mask on the usual map); 0 for none.
unsigned int ModifierMaskOf(KeySym keysym);
/// XTest: moves the pointer to (x, y) in the widget's window.
void MovePointer(Widget widget, int x, int y);
/// XTest: moves the pointer to the widget's centre and presses and releases the button there.
void Click(Widget widget, unsigned int button = 1);
/// XSetInputFocus to the widget's window; waits until the server has it. False when it never does.
bool FocusWindow(Widget widget);
/// Sends WM_DELETE_WINDOW to the shell as a window manager would.
void SendDeleteWindow(Widget shell);
/// The widget's shell (the widget itself when it is one).
Widget ShellOf(Widget widget);

/// While it lives, calls seen(widget) at the moment a widget named name is managed, before it is
/// mapped: a test reads the state a box is shown over as it is shown, not at a later poll.
class ManagedWatch {
public:
    ManagedWatch(const char* name, std::function<void(Widget)> seen);
    ~ManagedWatch();
    ManagedWatch(const ManagedWatch&) = delete;
    ManagedWatch& operator=(const ManagedWatch&) = delete;

private:
    static void onChange(Widget, XtPointer clientData, XtPointer callData);

    std::string name;
    std::function<void(Widget)> seen;
    Widget hooks;
};

/// A fresh top-level shell per test on the shared application, destroyed after the test, and the
/// watchdog over nested waits.
class XtTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    XtAppContext app() const { return TestApp().context; }
    Display* display() const { return TestApp().display; }
    /// This test's shell "testShell"; null after something destroyed it.
    Widget shell() const { return testShell; }
    /// Realises shell() and waits until its MapNotify has been handled (Xt makes key grabs asked
    /// for before realisation only then) and it is viewable.
    void realize();
    /// FocusWindow of the widget, asserted.
    void focus(Widget widget);
    /// The longest a nested wait may last before the watchdog ends it.
    virtual double nestedWaitLimit() const { return 10.0; }

private:
    static void onShellDestroyed(Widget, XtPointer clientData, XtPointer);
    static void watch(XtPointer clientData, XtIntervalId*);

    Widget testShell = nullptr;
    XtIntervalId watchTimer = 0;
    double waitStarted = -1;
    bool fired = false;
};

/// Answers one modal wait from the Xt loop: every few milliseconds it asks find(); once that
/// gives a viewable widget it calls act(widget) once and posts a wake-up event. It gives up (and
/// fails the test) when nothing is found within seconds. Make it before the call that waits.
class ModalAnswerer {
public:
    ModalAnswerer(std::function<Widget()> find, std::function<void(Widget)> act,
                  double seconds = kDefaultWaitSeconds);
    ~ModalAnswerer();
    ModalAnswerer(const ModalAnswerer&) = delete;
    ModalAnswerer& operator=(const ModalAnswerer&) = delete;

    bool answered() const { return done; }

private:
    static void poll(XtPointer clientData, XtIntervalId*);

    std::function<Widget()> find;
    std::function<void(Widget)> act;
    double deadline;
    XtIntervalId timer = 0;
    bool done = false;
};

/// What a display child needs: its own application and a shell on its own display.
struct DisplayChild {
    XtAppContext context;
    Display* display;
    Widget shell;
};

/// Runs body in a forked child with its own display (the program's fallback resources loaded);
/// the outcome's errors hold the child's standard output and error together.
ChildOutcome RunInDisplayChild(const std::function<void(DisplayChild&)>& body, int timeoutSeconds = 20);
/// Runs body in a forked child without a display of its own (for code that needs none); the
/// outcome's errors hold the child's standard output and error together.
ChildOutcome RunInPlainChild(const std::function<void()>& body, int timeoutSeconds = 20);
/// Whether the outcome is an abort (SIGABRT) whose output contains text.
bool AbortedWith(const ChildOutcome& outcome, const std::string& text);
