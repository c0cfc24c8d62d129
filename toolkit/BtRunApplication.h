// BtRunApplication: starting an auxiliary program in the background.
#pragma once

#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtStr.h"

/// Starts the application named by the first word of the command line (words are separated by
/// blanks, tabs, line feeds and carriage returns), found with BtFindApplication: the program's
/// path is its argument 0 and every further word one argument; no shell reads the line, so quotes
/// and other shell syntax are passed on as they are. The program runs in the background, detached
/// from this process (no zombie is left), with its standard input from /dev/null and interrupt
/// and quit signals ignored, as a shell's background command has them; the call returns as soon as
/// the program has been started. When it cannot be started, "Couldn't execute <command line>\n"
/// goes to the error stream. When the application is not found, nothing runs. Returns whether the
/// program was started.
bool BtRunApplication(const BtStr& commandLine);
/// BtRunApplication that also pushes what it writes to the error stream onto status as errors:
/// BtFindApplication's report, or "Couldn't execute <command line>".
bool BtRunApplication(const BtStr& commandLine, BtExceptionHandler& status);
