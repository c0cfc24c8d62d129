// BuFSDialogBase: the toolkit-neutral half of the file-selection dialog.
#include "widgets/BuFSDialog.h"

#include "toolkit/BtDirs.h"
#include "toolkit/BtProcess.h"

// Ties each dialog to the workspace handler from construction to destruction, and works out start
// directories in the trailing-slash form.
BuFSDialogBase::BuFSDialogBase() { registerClient(); }

BuFSDialogBase::BuFSDialogBase(const BtStr& context) : historyContext(context) { registerClient(); }

BuFSDialogBase::~BuFSDialogBase() {
    // Asked again here, as the handler may be gone by now.
    if (BtWorkspaceHandler::process() != nullptr)
        BtWorkspaceHandler::process()->removeClient(this);
}

void BuFSDialogBase::registerClient() {
    if (BtWorkspaceHandler::process() != nullptr)
        BtWorkspaceHandler::process()->addClient(this);
}

BtStr BuFSDialogBase::startDirectory() {
    if (BtDataDirIsSet())
        return normalizeDirectory(BtDataDir());
    // Stays null when HOME is unset; an empty HOME also ends up as "/", through
    // normalizeDirectory.
    BtStr home;
    BtEnvValue(home, "HOME");
    return normalizeDirectory(home.isNull() ? BtStr("/") : home);
}

BtStr BuFSDialogBase::normalizeDirectory(const BtStr& path) {
    if (path.isNull())
        return path;
    if (path.length() == 0)
        return BtStr("/");
    if (path.endsWith(BtStr("/")))
        return path;
    return path + "/";
}
