// ProgramEntry: the command line, fallback resources, fatal error handlers and the event loop.
#include "app/ProgramEntry.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>

#include "toolkit/BtPosixLocale.h"
#include "toolkit/BtSystemClock.h"

namespace {

// The buffer XGetErrorText fills.
constexpr int kErrorTextBytes = 80;

// An entry's index is its event type less kFirstEventType, so the order must follow the protocol's
// numbers: ButtonPress is type 4 and sits at index 2. An entry added or dropped in the middle
// would give every later type a wrong name.
const char* const kEventTypeNames[] = {
    "KeyPress",       "KeyRelease",      "ButtonPress",      "ButtonRelease",    "MotionNotify",
    "EnterNotify",    "LeaveNotify",     "FocusIn",          "FocusOut",         "KeymapNotify",
    "Expose",         "GraphicsExpose",  "NoExpose",         "VisibilityNotify", "CreateNotify",
    "DestroyNotify",  "UnmapNotify",     "MapNotify",        "MapRequest",       "ReparentNotify",
    "ConfigureNotify", "ConfigureRequest", "GravityNotify",   "ResizeRequest",    "CirculateNotify",
    "CirculateRequest", "PropertyNotify", "SelectionClear",  "SelectionRequest", "SelectionNotify",
    "ColormapNotify", "ClientMessage",   "MappingNotify",    "GenericEvent"};
// The X protocol keeps 0 and 1 for errors and replies, so event types begin at 2.
constexpr int kFirstEventType = 2;
constexpr int kEventTypeCount = int(sizeof(kEventTypeNames) / sizeof(kEventTypeNames[0]));

// Xlib's option records hold writable pointers; the parse never writes through them.
XrmOptionDescRec xtOption(const char* option, const char* specifier, XrmOptionKind kind, const char* value) {
    return {const_cast<char*>(option), const_cast<char*>(specifier), kind, const_cast<char*>(value)};
}

// The standard options the X Toolkit's initialisation parses from every program's command line,
// as its own table has them. Only which arguments they take matters here; what they set is Xt's.
XrmOptionDescRec kXtStandardOptions[] = {
    xtOption("+rv", "*reverseVideo", XrmoptionNoArg, "off"),
    xtOption("+synchronous", "*synchronous", XrmoptionNoArg, "off"),
    xtOption("-background", "*background", XrmoptionSepArg, nullptr),
    xtOption("-bd", "*borderColor", XrmoptionSepArg, nullptr),
    xtOption("-bg", "*background", XrmoptionSepArg, nullptr),
    xtOption("-bordercolor", "*borderColor", XrmoptionSepArg, nullptr),
    xtOption("-borderwidth", ".borderWidth", XrmoptionSepArg, nullptr),
    xtOption("-bw", ".borderWidth", XrmoptionSepArg, nullptr),
    xtOption("-display", ".display", XrmoptionSepArg, nullptr),
    xtOption("-fg", "*foreground", XrmoptionSepArg, nullptr),
    xtOption("-fn", "*font", XrmoptionSepArg, nullptr),
    xtOption("-font", "*font", XrmoptionSepArg, nullptr),
    xtOption("-foreground", "*foreground", XrmoptionSepArg, nullptr),
    xtOption("-geometry", ".geometry", XrmoptionSepArg, nullptr),
    xtOption("-iconic", ".iconic", XrmoptionNoArg, "on"),
    xtOption("-name", ".name", XrmoptionSepArg, nullptr),
    xtOption("-reverse", "*reverseVideo", XrmoptionNoArg, "on"),
    xtOption("-rv", "*reverseVideo", XrmoptionNoArg, "on"),
    xtOption("-selectionTimeout", ".selectionTimeout", XrmoptionSepArg, nullptr),
    xtOption("-synchronous", "*synchronous", XrmoptionNoArg, "on"),
    xtOption("-title", ".title", XrmoptionSepArg, nullptr),
    xtOption("-xnllanguage", ".xnlLanguage", XrmoptionSepArg, nullptr),
    xtOption("-xrm", nullptr, XrmoptionResArg, nullptr),
    xtOption("-xtsessionID", ".sessionID", XrmoptionSepArg, nullptr),
};
constexpr int kXtStandardOptionCount = int(sizeof(kXtStandardOptions) / sizeof(kXtStandardOptions[0]));

}  // namespace

const char kProgramUsageText[] = "Usage: rigvista [<acquisition host>]\n   or: rigvista -v\n";

// Xt takes fallback resources only when it finds no application class resource file, so such a
// file replaces the whole list. White space after a colon is layout and not part of the value. The
// colon that ends the *fontList value makes Motif build a font set instead of loading a single
// font.
String kRigvistaFallbackResources[] = {
    const_cast<char*>("*colorMapMode:\tfalse"),
    const_cast<char*>("*zoomFactor:\t\t3"),
    const_cast<char*>("*dragInitiatorProtocolStyle: DRAG_NONE"),
    const_cast<char*>("*dragReceiverProtocolStyle:  DRAG_NONE"),
    const_cast<char*>("*browseDialog.width:\t475"),
    const_cast<char*>("*defaultImageWidth:\t1024"),
    const_cast<char*>("*defaultImageHeight:\t726"),
    const_cast<char*>("*defaultErrorTolerance:\t0.4"),
    const_cast<char*>("*fillOnSelect:                True"),
    // Motif's own default face and size, as a font set of the locale's characters, so that names
    // show as their hosts wrote them and the window keeps its metrics.
    const_cast<char*>("*fontList:\t-misc-fixed-medium-r-semicondensed--13-*-*-*-*-*-*-*:"),
    // Tab also steps between the buttons of a group, whose arrow keys are the main window's hot
    // keys, before it moves on to the next group.
    const_cast<char*>("*enableButtonTab:\tTrue"),
    nullptr};

// The count comes in by value, so the caller must go on with the result: "rigvista -bg red hostA"
// comes in as 4 arguments, and 2 are left, "rigvista" and "hostA".
int removeXtOptions(int argc, char** argv) {
    // The same parse as Xt's, into a database nobody reads.
    XrmInitialize();
    // It must start as null: XrmParseCommand then creates the database once it has an option to
    // store. With no option found it stays null, which XrmDestroyDatabase accepts.
    XrmDatabase parsed = nullptr;
    XrmParseCommand(&parsed, kXtStandardOptions, kXtStandardOptionCount, "rigvista", &argc, argv);
    XrmDestroyDatabase(parsed);
    // The count can only shrink, so this index lies within an argv that, like main's, has a null
    // after its last argument.
    argv[argc] = nullptr;
    return argc;
}

OperatorShellSettings readOperatorShellSettings(Widget topLevel) {
    OperatorShellSettings settings;
    // Looked up as the shell looks up its own title, but with no default, so that a title nobody
    // gave reads as null.
    String title = nullptr;
    // The offset is 0 because the base address passed below is that of title itself, so the value
    // lands directly in that variable.
    XtResource titleResource = {const_cast<char*>(XtNtitle), const_cast<char*>(XtCTitle), const_cast<char*>(XtRString),
                                sizeof(String), 0, const_cast<char*>(XtRString), nullptr};
    XtGetApplicationResources(topLevel, &title, &titleResource, 1, nullptr, 0);
    settings.title = BtStr(title);
    String geometry = nullptr;
    // This yields the shell's own string pointer, which must not be freed here.
    XtVaGetValues(topLevel, XtNgeometry, &geometry, nullptr);
    if (geometry != nullptr) {
        int x = 0;
        int y = 0;
        unsigned int width = 0;
        unsigned int height = 0;
        // Only the parts found in the text are written, and the mask tells which: "800x600" gives
        // both sizes, while "+10+20" gives a position alone and leaves width and height at 0, so
        // hasSize stays false. The position is parsed only because the call requires it.
        const int given = XParseGeometry(geometry, &x, &y, &width, &height);
        settings.hasSize = (given & WidthValue) != 0 && (given & HeightValue) != 0 && width > 0 && height > 0;
        // Both numbers are stored even when hasSize is false, so readers must test hasSize first.
        settings.width = static_cast<int>(width);
        settings.height = static_cast<int>(height);
    }
    return settings;
}

void keepOperatorSize(Widget topLevel, const OperatorShellSettings& settings) {
    if (settings.hasSize) {
        XtVaSetValues(topLevel, XtNallowShellResize, False, nullptr);
    }
}

void keepOperatorTitle(Widget topLevel, const OperatorShellSettings& settings) {
    if (!settings.title.isNull()) {
        XtVaSetValues(topLevel, XtNtitle, settings.title.cStr(), nullptr);
    }
}

// Expects argv as removeXtOptions leaves it; otherwise "-display" would end here as an unknown
// option. For "rigvista -debug hostA -v" the result has debug set, host "hostA" and
// tooManyParameters true, and "-v" is never looked at.
ProgramArguments parseProgramArguments(int argc, char** argv) {
    ProgramArguments arguments;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (std::strcmp(argument, "-debug") == 0) {
            arguments.debug = true;
        } else if (std::strcmp(argument, "-log_x_events") == 0) {
            arguments.logXEvents = true;
        } else if (std::strcmp(argument, "-v") == 0) {
            arguments.request = ProgramArguments::kPrintVersion;
            return arguments;
        } else if (std::strcmp(argument, "-h") == 0 || std::strcmp(argument, "-?") == 0) {
            arguments.request = ProgramArguments::kPrintUsage;
            return arguments;
        } else if (argument[0] == '-') {
            // This test has to follow the exact comparisons, whose options begin with "-" as well.
            // A lone "-" also ends here.
            arguments.request = ProgramArguments::kUnknownOption;
            arguments.unknownOption = BtStr(argument);
            return arguments;
        } else {
            // An empty argument gets here too, since its first character is the terminator and not
            // "-".
            arguments.host = BtStr(argument);
            arguments.tooManyParameters = i + 1 < argc;
            return arguments;
        }
    }
    return arguments;
}

BtStr unknownOptionText(const BtStr& argument) {
    return BtStr("Unknown option \"") + argument + BtStr("\".\n") + BtStr(kProgramUsageText);
}

BtStr formatLogTimeStamp(int64_t seconds, int microseconds) {
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&time, &local);
    char text[64];
    const size_t length = std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S", &local);
    // The length leaves out the terminator, so the fraction overwrites it and continues the same
    // string. The division truncates: 7999 microseconds give ".007".
    std::snprintf(text + length, sizeof(text) - length, ".%03d", microseconds / 1000);
    return BtStr(text);
}

void logTimedMessage(const char* text, int64_t seconds, int microseconds) {
    std::cerr << formatLogTimeStamp(seconds, microseconds).cStr() << ": " << text << "\n";
}

const char* xEventTypeName(int type) {
    // With 34 names the accepted types are 2 to 35. Extension events have higher numbers and take
    // the "UnknownEvent" path instead of reading past the table.
    if (type < kFirstEventType || type >= kFirstEventType + kEventTypeCount) {
        return "UnknownEvent";
    }
    return kEventTypeNames[type - kFirstEventType];
}

String programLanguageProc(Display*, String, XtPointer) {
    // XSupportsLocale judges the locale in force at the call, so the character type has to be
    // switched first. When BtUseUtf8CharacterType returns false, the check and the reset are both
    // skipped.
    if (BtUseUtf8CharacterType() && !XSupportsLocale())
        setlocale(LC_CTYPE, "C");
    // The modifiers, read from the environment because of the empty string, are checked against
    // the current locale, so this follows the final choice of character type.
    XSetLocaleModifiers("");
    // A null locale only asks for the current name and changes nothing.
    return setlocale(LC_CTYPE, nullptr);
}

// A null application context registers the procedure for all contexts of the process, including
// those created later.
void installProgramLanguageProc() { XtSetLanguageProc(nullptr, programLanguageProc, nullptr); }

namespace {

// Set by installProgramWarningFilter; programWarningHandler calls it without a null test, so that
// handler must be installed only through that function.
XtErrorMsgHandler replacedWarningHandler = nullptr;

void programWarningHandler(String name, String type, String klass, String defaultText, String* params,
                           Cardinal* paramCount) {
    // Both the name and the type must match, so a missing charset reported by another converter
    // still gets through.
    if (std::strcmp(name, "missingCharsetList") == 0 && std::strcmp(type, "cvtStringToFontSet") == 0)
        return;
    replacedWarningHandler(name, type, klass, defaultText, params, paramCount);
}

}  // namespace

void installProgramWarningFilter(XtAppContext appContext) {
    // Xt keeps one handler for every application context of the process.
    const XtErrorMsgHandler replaced = XtAppSetWarningMsgHandler(appContext, programWarningHandler);
    // On a repeated installation Xt hands back programWarningHandler itself. Storing that would
    // make the handler call itself without end, so the handler saved first is kept.
    if (replaced != programWarningHandler)
        replacedWarningHandler = replaced;
}

// The int result is there only for Xlib's handler type; the abort means no caller receives it.
int xErrorHandler(Display* display, XErrorEvent* event) {
    char text[kErrorTextBytes];
    XGetErrorText(display, event->error_code, text, sizeof(text));
    std::cerr << "\nX Error: " << text << "\n" << std::flush;
    std::abort();
}

int xIOErrorHandler(Display*) {
    std::cerr << "\nX IO-Error\n" << std::flush;
    std::abort();
}

// Xt takes only a handler whose type says it never returns.
_X_NORETURN void xtErrorHandler(String message) {
    std::cerr << message << "\n" << std::flush;
    std::abort();
}

// The handlers replaced are not kept, since none of the new ones passes a report on or returns.
void installProgramErrorHandlers(XtAppContext appContext) {
    XSetErrorHandler(xErrorHandler);
    XSetIOErrorHandler(xIOErrorHandler);
    XtAppSetErrorHandler(appContext, xtErrorHandler);
}

// The exit flag is tested between events, so a callback that sets it during a dispatch ends the
// loop once that dispatch returns.
void runEventLoop(XtAppContext appContext, bool logXEvents) {
    XEvent event;
    while (!XtAppGetExitFlag(appContext)) {
        if (logXEvents) {
            const BtWallTime before = BtWallClock();
            logTimedMessage("waiting for XEvent", before.seconds, before.microseconds);
            // Xt also runs due timers and input callbacks inside this call, so the span between
            // the two log lines can include their work as well as idle time.
            XtAppNextEvent(appContext, &event);
            const BtWallTime after = BtWallClock();
            const BtStr line = BtStr("XEvent ") + BtStr(xEventTypeName(event.type));
            // Written ahead of the dispatch, so that if a fatal handler aborts during it, the log
            // already names the event being dispatched.
            logTimedMessage(line.cStr(), after.seconds, after.microseconds);
        } else {
            XtAppNextEvent(appContext, &event);
        }
        XtDispatchEvent(&event);
    }
}
