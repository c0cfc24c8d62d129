// VersionDialogs: the program's release, its version text and release notes, and the dialogs
// that show them.
#pragma once

#include <ostream>

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

/// The program's release: three dot-separated decimal numbers.
extern const char* const kRigvistaRelease;

/// The product line, "Release " and the release, an empty line and the four-line notice; every
/// line ends with a newline.
const char* rigvistaVersionText();
/// The release notes, newest release first, no line longer than 76 columns.
const char* rigvistaReleaseNotes();

/// A modal information box over the parent with the version text wrapped at 50 columns and the
/// one button "OK"; returns once it is answered.
void showVersionDialog(Widget parent);
/// Writes the version text and one more newline, then flushes.
void printVersion(std::ostream& out);
/// Shows the process-wide "Changes" dialog, building it under the parent on the first call: the
/// release notes read-only in 80 columns and 12 rows, with a Close button that hides it. Later
/// calls show the same dialog again, as the operator left it.
void showChangesDialog(Widget parent);
