// BwWorkspaceChecker: the start-up check that the workspace (the data directory) exists, which
// offers to create it when it does not.
#pragma once

#include "toolkit/BtStr.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

/// The flow of the check, reached only through its policy (what the workspace is and how it is
/// made) and its two front-end operations (asking and reporting).
class BwAbstractWorkspaceChecker {
public:
    /// What the workspace is and how it is made; not owned by the checker.
    class WorkspacePolicy {
    public:
        virtual bool exists() = 0;
        /// Makes the workspace; on failure false, with the reason in *errorText when given.
        virtual bool create(BtStr* errorText) = 0;
        virtual BtStr path() = 0;

    protected:
        ~WorkspacePolicy() = default;
    };

    explicit BwAbstractWorkspaceChecker(WorkspacePolicy* policy) : policy(policy) {}

    /// True when the user wants the workspace at path created.
    virtual bool askToCreate(const BtStr& path) = 0;
    virtual void reportError(const BtStr& text) = 0;

    /// True at once when the workspace exists. Otherwise asks; a refusal gives false with nothing
    /// made. Then makes it; a failure is reported once as "Failed to create workspace: " and the
    /// reason, and gives false. True means the workspace exists afterwards.
    bool check();
    bool workspaceExists() { return policy->exists(); }
    bool createWorkspace(BtStr* errorText) { return policy->create(errorText); }
    BtStr workspacePath() { return policy->path(); }

protected:
    ~BwAbstractWorkspaceChecker() = default;

private:
    WorkspacePolicy* policy;
};

/// The workspace is the data directory BtDataDir (with its trailing "/"); it exists when it is a
/// directory (following symbolic links) and is made with its missing parents.
class StandardWorkspacePolicy : public BwAbstractWorkspaceChecker::WorkspacePolicy {
public:
    bool exists() override;
    bool create(BtStr* errorText) override;
    BtStr path() override;
};

/// Asks and reports with message boxes over the parent: the question "This application needs a
/// workspace. Do you want to create a workspace in <path>?" with "Create Workspace" and "Exit",
/// and the standard error box.
class BwWorkspaceChecker : public BwAbstractWorkspaceChecker {
public:
    BwWorkspaceChecker(Widget parent, WorkspacePolicy* policy) : BwAbstractWorkspaceChecker(policy), parent(parent) {}

    /// True only for "Create Workspace"; "Exit", the window manager's close and an abandoned
    /// wait give false.
    bool askToCreate(const BtStr& path) override;
    void reportError(const BtStr& text) override;

private:
    Widget parent;
};

/// The check of the data directory with message boxes over the parent; true when the workspace
/// exists afterwards.
bool BwCheckWorkspace(Widget parent);
