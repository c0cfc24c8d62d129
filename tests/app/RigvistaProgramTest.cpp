// End-to-end tests of the rigvista program: run as a user runs it, against the simulated host, driven by XTest.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "graphics/BgCameraGrid.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/SimHostProcess.h"
#include "tests/support/XtTestApp.h"

// X headers last (see widgets/BwX11.h).
#include <X11/extensions/XTest.h>

namespace {

const char* const kProgram = RIGVISTA_PROGRAM;
const char* const kSimHost = SIMHOST_PROGRAM;
constexpr int kCameras = 4;
// The simulated cameras' image size.
constexpr int kSimImageWidth = 512;
constexpr int kSimImageHeight = 440;
// The GL area's size, set through the program's resources so that the test can find it.
constexpr int kGLWidth = 400;
constexpr int kGLHeight = 300;
// What the GL area shows where no picture is.
constexpr unsigned long kGLBackground = 0x7F7F7F;
// Start-up, connection and exit: generous for a loaded machine and sanitizer builds.
constexpr double kStepSeconds = 30.0;

double monotonic() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool waitFor(const std::function<bool()>& done, double seconds = kStepSeconds) {
    const double deadline = monotonic() + seconds;
    while (monotonic() < deadline) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
}

/// The rigvista program run as a child with its own environment; killed when still running at the end.
class ProgramProcess {
public:
    ProgramProcess(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                   const std::string& outputFile) {
        pid = ::fork();
        if (pid == 0) {
            const int out = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(out, 1);
            ::dup2(out, 2);
            for (const std::string& entry : environment)
                ::putenv(const_cast<char*>(entry.c_str()));
            std::vector<char*> argv;
            argv.push_back(const_cast<char*>(kProgram));
            for (const std::string& argument : arguments)
                argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            ::execv(kProgram, argv.data());
            ::_exit(127);
        }
    }
    ~ProgramProcess() {
        if (pid > 0 && !ended) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    /// Waits up to seconds for the program to end: its exit status, or -1 (signal or still running).
    int wait(double seconds = kStepSeconds) {
        waitFor([&] {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) != pid)
                return false;
            ended = true;
            exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            return true;
        }, seconds);
        return ended ? exitStatus : -1;
    }
    bool running() {
        if (ended)
            return false;
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            ended = true;
            exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        return !ended;
    }

private:
    pid_t pid = -1;
    bool ended = false;
    int exitStatus = -1;
};

/// While it lives, X errors are ignored: the program's windows come and go while the test walks
/// them, and a window gone between two requests is no failure.
class IgnoredXErrors {
public:
    explicit IgnoredXErrors(Display* display) : display(display), previous(XSetErrorHandler(ignore)) {}
    ~IgnoredXErrors() {
        XSync(display, False);
        XSetErrorHandler(previous);
    }
    IgnoredXErrors(const IgnoredXErrors&) = delete;
    IgnoredXErrors& operator=(const IgnoredXErrors&) = delete;

private:
    static int ignore(Display*, XErrorEvent*) { return 0; }
    Display* display;
    XErrorHandler previous;
};

std::string windowName(Display* display, Window window) {
    char* name = nullptr;
    std::string text;
    if (XFetchName(display, window, &name) && name != nullptr)
        text = name;
    if (name != nullptr)
        XFree(name);
    return text;
}

/// The first viewable window below root, depth first, that accepts; None when there is none.
Window findWindow(Display* display, Window root, const std::function<bool(Window, const XWindowAttributes&)>& accept) {
    IgnoredXErrors ignored(display);
    Window rootReturn = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, root, &rootReturn, &parent, &children, &count))
        return None;
    Window found = None;
    for (unsigned int i = 0; i < count && found == None; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        if (accept(children[i], attributes))
            found = children[i];
        else
            found = findWindow(display, children[i], accept);
    }
    if (children != nullptr)
        XFree(children);
    return found;
}

Window topLevelNamed(Display* display, const std::string& name) {
    return findWindow(display, DefaultRootWindow(display),
                      [&](Window w, const XWindowAttributes&) { return windowName(display, w) == name; });
}

/// Sets the keyboard focus to the window and waits until the server has it.
bool focusWindow(Display* display, Window window) {
    IgnoredXErrors ignored(display);
    return waitFor([&] {
        XSetInputFocus(display, window, RevertToParent, CurrentTime);
        XSync(display, False);
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(display, &focus, &revert);
        return focus == window;
    }, 5.0);
}

void tap(Display* display, KeySym keysym, KeySym modifier = NoSymbol) {
    const KeyCode modifierCode = modifier != NoSymbol ? XKeysymToKeycode(display, modifier) : 0;
    const KeyCode code = XKeysymToKeycode(display, keysym);
    if (modifierCode != 0)
        XTestFakeKeyEvent(display, modifierCode, True, 0);
    XTestFakeKeyEvent(display, code, True, 0);
    XTestFakeKeyEvent(display, code, False, 0);
    if (modifierCode != 0)
        XTestFakeKeyEvent(display, modifierCode, False, 0);
    XSync(display, False);
}

/// Taps the keys one after another in one burst, as keys typed at once.
void tapAtOnce(Display* display, std::initializer_list<KeySym> keysyms) {
    for (KeySym keysym : keysyms) {
        const KeyCode code = XKeysymToKeycode(display, keysym);
        XTestFakeKeyEvent(display, code, True, 0);
        XTestFakeKeyEvent(display, code, False, 0);
    }
    XSync(display, False);
}

/// Moves the pointer to (x, y) of window.
void pointerTo(Display* display, Window window, int x, int y) {
    IgnoredXErrors ignored(display);
    Window child = 0;
    int rootX = 0;
    int rootY = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(display, DefaultScreen(display), rootX, rootY, 0);
    XSync(display, False);
}

/// The share of the window's pixels that are of the named colour, 0 to 1.
double colourShare(Display* display, Window window, const char* colour) {
    XWindowAttributes attributes;
    XColor exact;
    XColor screen;
    if (!XGetWindowAttributes(display, window, &attributes) ||
        !XAllocNamedColor(display, attributes.colormap, colour, &screen, &exact))
        return 0.0;
    XImage* image = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (image == nullptr)
        return 0.0;
    long matching = 0;
    for (int y = 0; y < attributes.height; ++y) {
        for (int x = 0; x < attributes.width; ++x) {
            if (XGetPixel(image, x, y) == screen.pixel)
                ++matching;
        }
    }
    XDestroyImage(image);
    return double(matching) / (double(attributes.width) * attributes.height);
}

void button(Display* display, bool press) {
    XTestFakeButtonEvent(display, 1, press ? True : False, 0);
    XSync(display, False);
}

class RigvistaProgramTest : public testing::Test {
protected:
    void SetUp() override {
        display = TestApp().display;
        resources = dir.writeFile("resources", "*defaultImageWidth: " + std::to_string(kGLWidth) +
                                                  "\n*defaultImageHeight: " + std::to_string(kGLHeight) + "\n");
        environment = {"ORVIK_DIR=" + dir / "orvik", "ORVIK_DATA_DIR=" + workspace(),
                       "XENVIRONMENT=" + resources, "HOME=" + dir.path()};
    }

    std::string workspace() const { return dir / "workspace"; }
    std::string hostLog() const { return dir / "host.log"; }
    std::string programOutput() const { return ReadFileText(dir / "rigvista.out"); }

    void startHost() {
        host = std::make_unique<simhosttest::SimHostProcess>(
            kSimHost, std::vector<std::string>{"--log", hostLog(), "--port", "0", "--cameras", std::to_string(kCameras)});
        hostText = "127.0.0.1:" + std::to_string(host->port());
    }
    /// The lines of this host in the host's log that begin with text.
    size_t hostLogLines(const std::string& text) const {
        const std::string prefix = std::to_string(host->port()) + " " + text;
        const std::string log = ReadFileText(hostLog());
        size_t count = 0;
        for (size_t at = log.find(prefix); at != std::string::npos; at = log.find(prefix, at + 1)) {
            if (at == 0 || log[at - 1] == '\n')
                ++count;
        }
        return count;
    }
    /// Waits until the host's log has more than `before` lines of this host holding text.
    bool hostLogged(const std::string& text, double seconds = kStepSeconds, size_t before = 0) {
        return waitFor([&] { return hostLogLines(text) > before; }, seconds);
    }
    /// The threshold changes the host has logged so far.
    size_t thresholdChanges() const {
        const std::string log = ReadFileText(hostLog());
        size_t count = 0;
        for (size_t at = log.find(" threshold "); at != std::string::npos; at = log.find(" threshold ", at + 1))
            ++count;
        return count;
    }
    void startProgram(const std::vector<std::string>& arguments) {
        program = std::make_unique<ProgramProcess>(arguments, environment, dir / "rigvista.out");
    }
    /// The main window, once it is viewable.
    Window mainWindow() {
        Window found = None;
        waitFor([&] {
            found = topLevelNamed(display, "Orvik Lumarin Rigvista");
            return found != None || !program->running();
        });
        return found;
    }
    int viewableTopLevels() {
        IgnoredXErrors ignored(display);
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        int viewable = 0;
        if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
            for (unsigned int i = 0; i < count; ++i) {
                XWindowAttributes attributes;
                if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
                    ++viewable;
            }
        }
        if (children != nullptr)
            XFree(children);
        return viewable;
    }
    /// XTest: types text of printable ASCII, with Shift where the key's first level lacks it.
    void typeText(const std::string& text) {
        for (char c : text) {
            const char name[2] = {c, 0};
            KeySym keysym = XStringToKeysym(name);
            if (c == '/') keysym = XK_slash;
            if (c == '.') keysym = XK_period;
            if (c == '-') keysym = XK_minus;
            if (c == '_') keysym = XK_underscore;
            const KeyCode code = XKeysymToKeycode(display, keysym);
            const bool shifted = XkbKeycodeToKeysym(display, code, 0, 0) != keysym;
            tap(display, keysym, shifted ? XK_Shift_L : NoSymbol);
        }
    }
    /// Opens the File menu from the main window with its mnemonic: Meta+F, or F10 and Down where
    /// the keyboard map has no Meta; true once the pulldown is viewable.
    bool openFileMenu(Window main) {
        if (!focusWindow(display, main))
            return false;
        const int before = viewableTopLevels();
        if (XKeysymToKeycode(display, XK_Meta_L) != 0) {
            tap(display, XK_f, XK_Meta_L);
        } else {
            tap(display, XK_F10);
            tap(display, XK_Down);
        }
        if (waitFor([&] { return viewableTopLevels() > before; }))
            return true;
        ADD_FAILURE() << "the File menu did not open";
        return false;
    }
    /// Answers the question box "Query" once it is viewable with its default button, Yes; true
    /// once it has gone.
    bool answerQuestion() {
        Window query = None;
        if (!waitFor([&] { return (query = topLevelNamed(display, "Query")) != None; }) || !focusWindow(display, query))
            return false;
        tap(display, XK_Return);
        return waitFor([&] { return topLevelNamed(display, "Query") == None; });
    }
    /// Opens the File menu entry of mnemonic key from the main window, types path as the selection
    /// and clicks OK; true once the dialog has gone again. The dialog opens in the directory of
    /// path; when that is missing, it first asks to make it, and the question is answered Yes.
    bool answerFileDialog(Window main, KeySym key, const std::string& path) {
        struct stat info;
        const std::string directory = path.substr(0, path.rfind('/'));
        const bool missing = ::stat(directory.c_str(), &info) != 0;
        if (!openFileMenu(main))
            return false;
        tap(display, key);
        Window dialog = None;
        if (!waitFor([&] { return (dialog = topLevelNamed(display, "Select File")) != None; })) {
            ADD_FAILURE() << "the file dialog did not open";
            return false;
        }
        if (missing && !answerQuestion()) {
            ADD_FAILURE() << "the question to make " << directory << " was not answered";
            return false;
        }
        // The selection field is the lowest wide field, OK the first button of the row along the
        // dialog's bottom edge. A dialog that has just been mapped may still be laid out, so both
        // are looked for until they stay where they are.
        struct Controls {
            Window field = None;
            int fieldY = -1;
            Window ok = None;
            int okX = 0;
            int okY = -1;
            bool operator==(const Controls& o) const {
                return field == o.field && fieldY == o.fieldY && ok == o.ok && okX == o.okX && okY == o.okY;
            }
        };
        const auto locate = [&] {
            Controls c;
            findWindow(display, dialog, [&](Window w, const XWindowAttributes& a) {
                int x = 0;
                int y = 0;
                Window child = 0;
                XTranslateCoordinates(display, w, DefaultRootWindow(display), 0, 0, &x, &y, &child);
                if (a.width >= 300 && a.height >= 20 && a.height <= 40 && y > c.fieldY) {
                    c.field = w;
                    c.fieldY = y;
                }
                if (a.width >= 30 && a.width <= 160 && a.height >= 15 && a.height <= 45 &&
                    (y > c.okY + 5 || (y >= c.okY - 5 && x < c.okX))) {
                    c.ok = w;
                    c.okX = x;
                    c.okY = y;
                }
                return false;
            });
            return c;
        };
        Controls controls = locate();
        waitFor([&] {
            usleep(300 * 1000);
            const Controls again = locate();
            const bool settled = again == controls;
            controls = again;
            return settled;
        }, 5.0);
        if (controls.field == None || controls.ok == None)
            return false;
        pointerTo(display, controls.field, 20, 10);
        button(display, true);
        button(display, false);
        tap(display, XK_End);
        for (int i = 0; i < 120; ++i)
            tap(display, XK_BackSpace);
        typeText(path);
        XWindowAttributes okSize;
        XGetWindowAttributes(display, controls.ok, &okSize);
        pointerTo(display, controls.ok, okSize.width / 2, okSize.height / 2);
        button(display, true);
        button(display, false);
        return waitFor([&] { return topLevelNamed(display, "Select File") == None; });
    }

    /// The colour 0xRRGGBB of the pixel at (x, y) of window.
    unsigned long pixelAt(Window window, int x, int y) {
        IgnoredXErrors ignored(display);
        XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
        if (image == nullptr)
            return ~0ul;
        const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
        XDestroyImage(image);
        return pixel;
    }
    /// The GL area inside the main window: its largest window without children.
    Window glArea(Window main) {
        Window best = None;
        long bestArea = 0;
        findWindow(display, main, [&](Window w, const XWindowAttributes& a) {
            Window root = 0;
            Window parent = 0;
            Window* children = nullptr;
            unsigned int count = 0;
            if (XQueryTree(display, w, &root, &parent, &children, &count) && count == 0 &&
                long(a.width) * a.height > bestArea) {
                best = w;
                bestArea = long(a.width) * a.height;
            }
            if (children != nullptr)
                XFree(children);
            return false;
        });
        return best;
    }
    /// Asks the window to close as the window manager's close does.
    void closeWindow(Window window) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, window, False, NoEventMask, &event);
        XSync(display, False);
    }
    ScratchDir dir;
    Display* display = nullptr;
    std::string resources;
    std::vector<std::string> environment;
    std::unique_ptr<simhosttest::SimHostProcess> host;
    std::string hostText;
    std::unique_ptr<ProgramProcess> program;
};

}  // namespace

TEST_F(RigvistaProgramTest, HelpAndVersionArePrintedAndEndTheProgram) {
    const simhosttest::ProgramRun help = simhosttest::runProgram(kProgram, {"-h"});
    EXPECT_EQ(0, help.status);
    EXPECT_EQ("Usage: rigvista [<acquisition host>]\n   or: rigvista -v\n", help.output);
    const simhosttest::ProgramRun question = simhosttest::runProgram(kProgram, {"-?"});
    EXPECT_EQ(help.output, question.output);
    const simhosttest::ProgramRun version = simhosttest::runProgram(kProgram, {"-v", "hostA"});
    EXPECT_EQ(0, version.status);
    EXPECT_EQ(0u, version.output.find("\nOrvik Lumarin Rigvista\nRelease ")) << version.output;
    EXPECT_EQ("\n\n", version.output.substr(version.output.size() - 2));
}

TEST_F(RigvistaProgramTest, AMistypedOptionIsReportedWithTheUsageAndEndsTheProgramBeforeAnyWindow) {
    ::mkdir(workspace().c_str(), 0755);
    ::mkdir((workspace() + "/default").c_str(), 0755);
    // Without a display a program that went on to open its window would end otherwise.
    environment.push_back("DISPLAY=");
    struct Case {
        const char* label;
        std::vector<std::string> arguments;
        const char* option;
    } cases[] = {
        {"alone", {"-x"}, "-x"},
        {"after Xt's options", {"-geometry", "10x10", "-xrm", "*a: b", "-x", "hostA"}, "-x"},
        {"an Xt option without its value", {"-display"}, "-display"},
        {"too short to name one Xt option", {"-b", "blue"}, "-b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        startProgram(c.arguments);
        EXPECT_EQ(1, program->wait()) << programOutput();
        EXPECT_EQ("Unknown option \"" + std::string(c.option) +
                      "\".\nUsage: rigvista [<acquisition host>]\n   or: rigvista -v\n",
                  programOutput());
    }
    struct stat info;
    EXPECT_NE(0, ::stat((workspace() + "/default/acquirehosts.dat").c_str(), &info)) << "a host list was saved";
}

TEST_F(RigvistaProgramTest, XtsDisplayGeometryTitleAndResourceOptionsTakeEffect) {
    ASSERT_EQ(0, ::mkdir(workspace().c_str(), 0755));
    startHost();
    // The window can open only on the display that -display names.
    environment.push_back("DISPLAY=:4095");
    startProgram({"-display", DisplayString(display), "-geometry", "640x480+5+6", "-title", "Rig Title", "-xrm",
                  "rigvista*background: red", hostText});
    Window main = None;
    ASSERT_TRUE(waitFor([&] { return (main = topLevelNamed(display, "Rig Title")) != None || !program->running(); }))
        << programOutput();
    ASSERT_NE(main, None) << programOutput();
    // The size asked for holds also once the connection has laid out the camera toggles.
    ASSERT_TRUE(hostLogged("command R ")) << ReadFileText(hostLog()) << programOutput();
    ASSERT_TRUE(waitFor([&] { return colourShare(display, main, "red") > 0.1; }))
        << "red share " << colourShare(display, main, "red");
    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(display, main, &attributes));
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(display, main, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    EXPECT_EQ(640, attributes.width);
    EXPECT_EQ(480, attributes.height);
    EXPECT_EQ(5, x);
    EXPECT_EQ(6, y);
}

TEST_F(RigvistaProgramTest, XtsNameIconicAndColourOptionsTakeEffect) {
    ASSERT_EQ(0, ::mkdir(workspace().c_str(), 0755));
    startProgram({"-name", "studio", "-iconic", "-bg", "blue", "-fg", "yellow"});
    Window main = mainWindow();
    ASSERT_NE(main, None) << programOutput();
    XClassHint names{};
    ASSERT_TRUE(XGetClassHint(display, main, &names));
    EXPECT_STREQ("studio", names.res_name);
    EXPECT_STREQ("Rigvista", names.res_class);
    XFree(names.res_name);
    XFree(names.res_class);
    XWMHints* hints = XGetWMHints(display, main);
    ASSERT_NE(nullptr, hints);
    EXPECT_TRUE((hints->flags & StateHint) != 0 && hints->initial_state == IconicState);
    XFree(hints);
    // Without a window manager the window is mapped all the same, in the colours asked for.
    EXPECT_TRUE(waitFor([&] {
        return colourShare(display, main, "blue") > 0.1 && colourShare(display, main, "yellow") > 0.0;
    })) << "blue share " << colourShare(display, main, "blue");
}

TEST_F(RigvistaProgramTest, AHostTextThatCannotBeParsedIsShownInTheWindowAndNeverSaved) {
    ASSERT_EQ(0, ::mkdir(workspace().c_str(), 0755));
    ASSERT_EQ(0, ::mkdir((workspace() + "/default").c_str(), 0755));
    // The file's only host would be connected to at the start without a command-line host.
    const std::string hostsFile = workspace() + "/default/acquirehosts.dat";
    const std::string fileText = "HOSTS {\n  127.0.0.1:1\n}\nCURRENT: 127.0.0.1:1\n";
    struct Case {
        const char* text;
        const char* reason;
    } cases[] = {
        {",,,", "No hosts specified"},
        {"127.0.0.1:abc", "Invalid port number for host 127.0.0.1:abc."},
        {"0#", "Invalid format for disabled host 0#."},
        {"2#", "Invalid format for disabled host 2#."},
        {"2#:4000", "Invalid format for disabled host 2#:4000."},
        {":4000", "No host name in host text :4000."},
        {"127.0.0.1,3#", "Invalid format for disabled host 3#."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        dir.writeFile("workspace/default/acquirehosts.dat", fileText);
        startProgram({c.text});
        const Window main = mainWindow();
        ASSERT_NE(main, None) << programOutput();
        // The box's own text is read in the host list's tests; here the error stream has it too.
        Window box = None;
        ASSERT_TRUE(waitFor([&] { return (box = topLevelNamed(display, "Error")) != None; })) << programOutput();
        EXPECT_NE(std::string::npos, programOutput().find("ERROR: " + std::string(c.reason) + "\n")) << programOutput();
        ASSERT_TRUE(focusWindow(display, box));
        tap(display, XK_Escape);
        EXPECT_TRUE(waitFor([&] { return topLevelNamed(display, "Acquistion Host(s)") != None; })) << programOutput();
        EXPECT_EQ(None, topLevelNamed(display, "Error"));

        closeWindow(main);
        EXPECT_EQ(0, program->wait()) << programOutput();
        EXPECT_EQ(fileText, ReadFileText(hostsFile));
    }
}

TEST_F(RigvistaProgramTest, ExtraArgumentsAreReportedAndEventsLoggedOnRequest) {
    ::mkdir(workspace().c_str(), 0755);
    startProgram({"-log_x_events", "127.0.0.1:1", "-debug"});
    EXPECT_TRUE(waitFor([&] {
        const std::string out = programOutput();
        return out.find("Too many parameters specified\n") != std::string::npos &&
               out.find(": waiting for XEvent\n") != std::string::npos &&
               out.find(": XEvent MapNotify\n") != std::string::npos;
    })) << programOutput();
}

TEST_F(RigvistaProgramTest, AnOperatorAnswersTheWorkspaceQuestionConnectsTunesAndLeaves) {
    startHost();
    startProgram({hostText});

    // A first run asks for its workspace.
    Window query = None;
    ASSERT_TRUE(waitFor([&] { return (query = topLevelNamed(display, "Query")) != None || !program->running(); }))
        << programOutput();
    ASSERT_NE(query, None) << programOutput();
    ASSERT_TRUE(focusWindow(display, query));
    tap(display, XK_Return);
    ASSERT_TRUE(waitFor([&] {
        struct stat info;
        return ::stat(workspace().c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    }));

    // The command-line host is connected and scanned: the realtime stream is started. A key
    // typed from then on is taken once the connection stands.
    ASSERT_TRUE(hostLogged("command R ")) << ReadFileText(hostLog()) << programOutput();
    Window main = mainWindow();
    ASSERT_NE(main, None) << programOutput();
    ASSERT_TRUE(focusWindow(display, main));

    // Up raises the selected camera's threshold at the host.
    tap(display, XK_Up);
    EXPECT_TRUE(hostLogged("threshold cam1 101")) << ReadFileText(hostLog());

    // Space leaves scan mode for live-feature mode. F2 and Up, typed at once with it, come while
    // the switch runs: after it, F2 picks camera 2 and Up raises camera 2's threshold.
    tapAtOnce(display, {XK_space, XK_F2, XK_Up});
    EXPECT_TRUE(hostLogged("command f ")) << ReadFileText(hostLog());
    EXPECT_TRUE(hostLogged("threshold cam2 101")) << ReadFileText(hostLog());
    EXPECT_EQ(0u, hostLogLines("threshold cam1 102")) << ReadFileText(hostLog());

    // File > Save Thresholds As... proposes default.thr in the workspace's thresholds directory
    // (made on the way when missing); OK writes it. File > Open Thresholds... reads it back.
    const std::string thresholds = workspace() + "/thresholds/default.thr";
    ASSERT_TRUE(answerFileDialog(main, XK_a, thresholds)) << programOutput();
    ASSERT_TRUE(waitFor([&] { return ReadFileText(thresholds).find("101") != std::string::npos; }))
        << ReadFileText(thresholds) << programOutput();
    const size_t changesBefore = thresholdChanges();
    ASSERT_TRUE(answerFileDialog(main, XK_o, thresholds)) << programOutput();
    EXPECT_TRUE(waitFor([&] { return thresholdChanges() >= changesBefore + kCameras; })) << ReadFileText(hostLog());

    // Ctrl+E leaves, writing the acquisition-host file.
    ASSERT_TRUE(focusWindow(display, main));
    tap(display, XK_e, XK_Control_L);
    EXPECT_EQ(0, program->wait()) << programOutput();
    EXPECT_NE(std::string::npos, ReadFileText(workspace() + "/default/acquirehosts.dat").find(hostText))
        << ReadFileText(workspace() + "/default/acquirehosts.dat");
}

TEST_F(RigvistaProgramTest, CamerasArePickedInTheOverviewAndMasksDrawnExportedAndImported) {
    ASSERT_EQ(0, ::mkdir(workspace().c_str(), 0755));
    startHost();
    startProgram({hostText});
    ASSERT_TRUE(hostLogged("command R ")) << ReadFileText(hostLog()) << programOutput();
    Window main = mainWindow();
    ASSERT_NE(main, None) << programOutput();
    Window gl = glArea(main);
    ASSERT_NE(gl, None);
    ASSERT_TRUE(focusWindow(display, main));
    tap(display, XK_space);
    ASSERT_TRUE(hostLogged("command f ")) << ReadFileText(hostLog());

    // Ctrl+O asks for the overview, which scans: the host is told to scan again.
    const size_t scansBefore = hostLogLines("command R ");
    tap(display, XK_o, XK_Control_L);
    ASSERT_TRUE(hostLogged("command R ", kStepSeconds, scansBefore)) << ReadFileText(hostLog());

    // The overview lays the cameras out in display order, row by row from the top, as the
    // program's grid layout decides for this area, once it knows enough of every camera to draw
    // its cell. A click on the cell of camera 3 then opens it, and Up raises its threshold.
    XWindowAttributes area;
    ASSERT_TRUE(XGetWindowAttributes(display, gl, &area));
    const BgCameraGrid::Layout layout =
        BgCameraGridLayout(kCameras, float(kSimImageWidth) / kSimImageHeight, float(area.width) / area.height);
    const int cell = 2;
    const int cellX = (2 * (cell % layout.columns) + 1) * area.width / (2 * layout.columns);
    const int cellY = (2 * (cell / layout.columns) + 1) * area.height / (2 * layout.rows);
    // The cells are narrower than the columns here, so the area's middle between them shows the
    // background, which the single-camera view covers with its picture.
    ASSERT_TRUE(waitFor([&] {
        return pixelAt(gl, area.width / 2, cellY) == kGLBackground && pixelAt(gl, cellX, cellY) != kGLBackground;
    })) << "the overview shows no cell of camera 3";
    pointerTo(display, gl, cellX, cellY);
    button(display, true);
    button(display, false);
    tap(display, XK_Up);
    EXPECT_TRUE(hostLogged("threshold cam3 101")) << ReadFileText(hostLog()) << programOutput();

    // A drag in the single-camera view adds a rectangular mask at the host.
    pointerTo(display, gl, area.width / 3, area.height / 3);
    button(display, true);
    for (int step = 1; step <= 5; ++step)
        pointerTo(display, gl, area.width / 3 + step * 15, area.height / 3 + step * 10);
    button(display, false);
    EXPECT_TRUE(hostLogged("mask added cam3 ")) << ReadFileText(hostLog()) << programOutput();

    // File > Export Rectangular Masks... writes the cameras' masks; File > Import Rectangular
    // Masks... gives them back to the cameras of the same names.
    const std::string masks = workspace() + "/masks/default.msk";
    ASSERT_TRUE(answerFileDialog(main, XK_e, masks)) << programOutput();
    ASSERT_TRUE(waitFor([&] { return ReadFileText(masks).find("cam3") != std::string::npos; }))
        << ReadFileText(masks) << programOutput();
    ASSERT_TRUE(answerFileDialog(main, XK_r, masks)) << programOutput();

    ASSERT_TRUE(focusWindow(display, main));
    tap(display, XK_e, XK_Control_L);
    EXPECT_EQ(0, program->wait()) << programOutput();
}
