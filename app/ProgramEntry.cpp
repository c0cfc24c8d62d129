// ProgramEntry: the command line, fallback resources, fatal error handlers and the event loop.
#include "app/ProgramEntry.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>

#include "toolkit/BtSystemClock.h"

namespace {

// The buffer XGetErrorText fills.
constexpr int kErrorTextBytes = 80;

const char* const kEventTypeNames[] = {
    "KeyPress",       "KeyRelease",      "ButtonPress",      "ButtonRelease",    "MotionNotify",
    "EnterNotify",    "LeaveNotify",     "FocusIn",          "FocusOut",         "KeymapNotify",
    "Expose",         "GraphicsExpose",  "NoExpose",         "VisibilityNotify", "CreateNotify",
    "DestroyNotify",  "UnmapNotify",     "MapNotify",        "MapRequest",       "ReparentNotify",
    "ConfigureNotify", "ConfigureRequest", "GravityNotify",   "ResizeRequest",    "CirculateNotify",
    "CirculateRequest", "PropertyNotify", "SelectionClear",  "SelectionRequest", "SelectionNotify",
    "ColormapNotify", "ClientMessage",   "MappingNotify",    "GenericEvent"};
constexpr int kFirstEventType = 2;
constexpr int kEventTypeCount = int(sizeof(kEventTypeNames) / sizeof(kEventTypeNames[0]));

}  // namespace

const char kProgramUsageText[] = "Usage: rigvista [<acquisition host>]\n   or: rigvista -v\n";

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
    nullptr};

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
            arguments.request = ProgramArguments::kUnknownOption;
            arguments.unknownOption = BtStr(argument);
            return arguments;
        } else {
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
    std::snprintf(text + length, sizeof(text) - length, ".%03d", microseconds / 1000);
    return BtStr(text);
}

void logTimedMessage(const char* text, int64_t seconds, int microseconds) {
    std::cerr << formatLogTimeStamp(seconds, microseconds).cStr() << ": " << text << "\n";
}

const char* xEventTypeName(int type) {
    if (type < kFirstEventType || type >= kFirstEventType + kEventTypeCount) {
        return "UnknownEvent";
    }
    return kEventTypeNames[type - kFirstEventType];
}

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

void installProgramErrorHandlers(XtAppContext appContext) {
    XSetErrorHandler(xErrorHandler);
    XSetIOErrorHandler(xIOErrorHandler);
    XtAppSetErrorHandler(appContext, xtErrorHandler);
}

void runEventLoop(XtAppContext appContext, bool logXEvents) {
    XEvent event;
    while (!XtAppGetExitFlag(appContext)) {
        if (logXEvents) {
            const BtWallTime before = BtWallClock();
            logTimedMessage("waiting for XEvent", before.seconds, before.microseconds);
            XtAppNextEvent(appContext, &event);
            const BtWallTime after = BtWallClock();
            const BtStr line = BtStr("XEvent ") + BtStr(xEventTypeName(event.type));
            logTimedMessage(line.cStr(), after.seconds, after.microseconds);
        } else {
            XtAppNextEvent(appContext, &event);
        }
        XtDispatchEvent(&event);
    }
}
