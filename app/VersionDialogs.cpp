// VersionDialogs: the version text and the dialogs that show it and the release notes.
#include "app/VersionDialogs.h"

#include <string>

#include "widgets/BwMessageBox.h"
#include "widgets/BwScrolledTextDialog.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

const char* const kRigvistaRelease = "0.26.0";

namespace {

constexpr int kChangesColumns = 80;
constexpr int kChangesRows = 12;

int hideChanges(BwScrolledTextDialog* dialog, void*) {
    dialog->hide();
    return 1;
}

// Made at start-up and given its widgets on first use; never destroyed, so that no widget is
// destroyed while the process exits.
BwScrolledTextDialog* const changesDialog = new BwScrolledTextDialog;

}  // namespace

const char* rigvistaVersionText() {
    static const std::string text = std::string("Orvik Lumarin Rigvista\nRelease ") + kRigvistaRelease +
                                    "\n"
                                    "\n"
                                    "Copyright (C) 2026 the rigvista developers.\n"
                                    "Written in 2026 for setting up the cameras\n"
                                    "of optical motion-capture studios, together\n"
                                    "with its simulated acquisition host.\n";
    return text.c_str();
}

void showVersionDialog(Widget parent) { BwInfoBox(parent, rigvistaVersionText(), "OK", kBwMessageWrapColumns); }

void printVersion(std::ostream& out) {
    out << rigvistaVersionText() << '\n';
    out.flush();
}

void showChangesDialog(Widget parent) {
    if (changesDialog->formWidget() == nullptr) {
        changesDialog->setTitle("Changes");
        changesDialog->setColumns(kChangesColumns);
        changesDialog->setRows(kChangesRows);
        changesDialog->setEditable(false);
        changesDialog->setCursorPositionVisible(false);
        changesDialog->setUserData(nullptr);
        changesDialog->setCancelHook(hideChanges);
        changesDialog->setButtons(BwButtonsClose);
        changesDialog->create(parent, "changesDialog");
        changesDialog->appendText(rigvistaReleaseNotes());
        changesDialog->setInsertionPosition(0);
    }
    changesDialog->show();
}
