// ProgramEntry: the program's command line, fallback resources, fatal X error handlers and the event loop with its log.
#pragma once

#include <cstdint>

#include "toolkit/BtStr.h"
// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

/// What the command line asks for once Xt's standard options are removed (removeXtOptions):
/// rigvista [-debug] [-log_x_events] [acquisition host], or rigvista -v, or rigvista -h (or -?).
struct ProgramArguments {
    enum Request {
        /// Build the window and run.
        kRun,
        /// "-v": print the version text and exit.
        kPrintVersion,
        /// "-h" or "-?": print the usage text and exit.
        kPrintUsage,
        /// An argument beginning with "-" that is neither the program's option nor Xt's: report
        /// it with the usage text on the error stream and exit with status 1.
        kUnknownOption
    };
    Request request = kRun;
    bool debug = false;
    bool logXEvents = false;
    /// The acquisition host text; null when none was given.
    BtStr host;
    /// Arguments followed the host text; they were ignored.
    bool tooManyParameters = false;
    /// The argument of kUnknownOption.
    BtStr unknownOption;
};

/// Removes from argv, in place and keeping the order of the rest, every argument that the X
/// Toolkit's initialisation takes as one of its standard options (-display, -geometry, -xrm,
/// -name, -title, -iconic, -fg, -bg and the others of its table, unique abbreviations included)
/// together with the value that follows it; argv[0] stays, and argv[result] becomes null. Returns
/// the number of arguments left. Needs no display, so that the program's own arguments can be
/// read, and refused, before Xt opens one.
int removeXtOptions(int argc, char** argv);

/// What the operator asked of the top-level shell through Xt's options or resources (-title,
/// -geometry, "rigvista.title", ...), which the main window's own set-up, its title and its size
/// fitted to the screen, must not override.
struct OperatorShellSettings {
    /// The title resource of the top-level shell; null when none was given.
    BtStr title;
    /// The width and height of the shell's geometry resource, when it gives them.
    bool hasSize = false;
    int width = 0;
    int height = 0;
};
/// Reads them from the resources of the top-level shell (after Xt's initialisation).
OperatorShellSettings readOperatorShellSettings(Widget topLevel);
/// Before the main window is built: a size the operator asked for stops the shell from following
/// its children's wishes, so that the window fitted to the screen, and refitted for every new
/// camera count, keeps that size. Nothing without a size.
void keepOperatorSize(Widget topLevel, const OperatorShellSettings& settings);
/// Once the main window is built: a title the operator asked for replaces the window's own.
void keepOperatorTitle(Widget topLevel, const OperatorShellSettings& settings);

/// Reads the arguments after the program name in order. "-debug" and "-log_x_events" (exact
/// matches) set their flags; "-v", "-h" and "-?" end the reading with their request, and so does
/// any other argument beginning with "-" (no host name does), as kUnknownOption; any other
/// argument is the host text and ends the reading, every later argument being ignored.
ProgramArguments parseProgramArguments(int argc, char** argv);
/// "Unknown option \"<argument>\".", a newline and the usage text, for kUnknownOption.
BtStr unknownOptionText(const BtStr& argument);

/// The text of "-h".
extern const char kProgramUsageText[];
/// The resources the program runs with when nothing else sets them, ending with a null entry.
extern String kRigvistaFallbackResources[];

/// The local time of seconds as "%Y-%m-%d %H:%M:%S" and ".%03d" of the milliseconds (the
/// microseconds divided by 1000, the remainder dropped).
BtStr formatLogTimeStamp(int64_t seconds, int microseconds);
/// The time stamp, ": ", the text and a newline on the error stream.
void logTimedMessage(const char* text, int64_t seconds, int microseconds);
/// The protocol name of a core X event type (2 "KeyPress" to 35 "GenericEvent"); "UnknownEvent"
/// for every other value.
const char* xEventTypeName(int type);

/// Xt's language procedure of the program (XtSetLanguageProc), which Xt calls as it opens the
/// display: the character type becomes UTF-8 (BtUseUtf8CharacterType), and stays "C" where
/// Xlib cannot work in it, while every other category keeps the POSIX rules; the language Xt
/// looks up resource files for is the character type's locale name.
String programLanguageProc(Display* display, String language, XtPointer clientData);
/// Installs it; called before Xt's initialisation.
void installProgramLanguageProc();
/// Makes Xt's warnings of the application context leave out the one that a font set lacks some
/// of the locale's charsets: the fallback font set has none of the Asian charsets a UTF-8
/// locale lists, whose characters it draws as its default character. Every other warning goes
/// to the handler it first replaced, however often it is installed. Called before the first
/// widget is made.
void installProgramWarningFilter(XtAppContext appContext);

/// Fatal handlers: each writes its report to the error stream, flushes it and aborts. X errors
/// read "\nX Error: " and the error text; a lost connection "\nX IO-Error\n"; Xt errors the
/// message and a newline.
int xErrorHandler(Display* display, XErrorEvent* event);
int xIOErrorHandler(Display* display);
void xtErrorHandler(String message);
/// Installs the three handlers for the process and the application context.
void installProgramErrorHandlers(XtAppContext appContext);

/// Dispatches events until the application context's exit flag is set. With logXEvents every
/// wait writes "waiting for XEvent" with the time before it and "XEvent <type name>" with the
/// time the event came, through logTimedMessage.
void runEventLoop(XtAppContext appContext, bool logXEvents);
