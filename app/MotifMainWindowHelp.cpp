// MotifMainWindowHelp: the Help menu's version box and release notes, over the main form.
#include "app/MotifMainWindow.h"

#include "app/VersionDialogs.h"

void MotifMainWindow::showVersion() { showVersionDialog(mainForm); }

void MotifMainWindow::showChanges() { showChangesDialog(mainForm); }
