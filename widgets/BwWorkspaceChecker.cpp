// BwWorkspaceChecker: the start-up check that the workspace exists.
#include "widgets/BwWorkspaceChecker.h"

#include "toolkit/BtDirs.h"
#include "toolkit/BtFileInfo.h"
#include "toolkit/BtFileOps.h"
#include "widgets/BwMessageBox.h"

// Settles whether start-up can go on: existence test, question and creation run in that order, and
// the first two can end the check early. The policy supplies the directory operations and the
// checker subclass the dialogs, so the flow itself calls neither. BwCheckWorkspace joins the two
// for a single call.
bool BwAbstractWorkspaceChecker::check() {
    if (policy->exists())
        return true;
    if (!askToCreate(policy->path()))
        return false;
    BtStr error;
    const bool ok = policy->create(&error);
    if (!ok)
        reportError(BtStr("Failed to create workspace: ") + error.cStr());
    return ok;
}

bool StandardWorkspacePolicy::exists() { return BtIsDirectory(BtDataDir().cStr(), true); }

bool StandardWorkspacePolicy::create(BtStr* errorText) { return BtMakeDirectories(BtDataDir(), errorText); }

BtStr StandardWorkspacePolicy::path() { return BtDataDir(); }

bool BwWorkspaceChecker::askToCreate(const BtStr& path) {
    const BtStr question = BtStr("This application needs a workspace. Do you want to create a workspace in ") + path + "?";
    // Only answer 1 counts as consent; any other result makes check() return false before create
    // runs.
    return BwAsk(parent, question, "Create Workspace", "Exit", kBwMessageWrapColumns) == 1;
}

void BwWorkspaceChecker::reportError(const BtStr& text) { BwErrorBox(parent, text); }

bool BwCheckWorkspace(Widget parent) {
    StandardWorkspacePolicy policy;
    BwWorkspaceChecker checker(parent, &policy);
    return checker.check();
}
