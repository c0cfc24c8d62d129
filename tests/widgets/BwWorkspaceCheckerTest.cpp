// Tests of the start-up workspace check: each case runs in a fresh process whose data directory
// is set through the environment, with the question answered every way.
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/ChildProcess.h"
#include "tests/support/MessageBoxes.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/XtTestApp.h"
#include "widgets/BwWorkspaceChecker.h"

namespace {

constexpr const char* kFreshName = "BwWorkspaceCheckerFresh.Check";
// Serves as both the user id and the group id when the locked case gives up root.
constexpr uid_t kNobody = 65534;

// stat follows links, so a link to a directory counts as one. A path that is missing or cannot be
// examined gives false.
bool isDirectory(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// An unset variable and one set to empty text both come back as "".
std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

TEST(BwWorkspaceCheckerTest, TheWorkspaceIsCheckedAskedForAndMadeOnlyWhenTheUserSaysSo) {
    ScratchDir scratch;
    ASSERT_EQ(mkdir((scratch / "existing").c_str(), 0755), 0);
    ASSERT_EQ(symlink((scratch / "existing").c_str(), (scratch / "linked").c_str()), 0);
    // Nobody may write here (root still may; the case drops root's rights).
    ASSERT_EQ(mkdir((scratch / "locked").c_str(), 0555), 0);
    // Each row pairs a data directory and an answer with the expected return value, the expected
    // state on disk and the end of the expected error text. An empty errorEnd means that no error
    // box is expected. The rows share one scratch directory but use separate paths, so a workspace
    // made by one cannot satisfy another. In "made/missing/workspace" both parents are absent too,
    // so they have to be created along with it.
    const struct {
        const char* label;
        std::string dataDir;
        const char* answer;
        bool result;
        bool made;
        const char* errorEnd;
        bool unprivileged;
    } cases[] = {
        {"an existing directory", scratch / "existing", "none", true, true, "", false},
        {"a link to a directory", scratch / "linked", "none", true, true, "", false},
        {"Exit", scratch / "exit/workspace", "exit", false, false, "", false},
        {"the window closed", scratch / "closed/workspace", "close", false, false, "", false},
        {"the question abandoned", scratch / "abandoned/workspace", "abandon", false, false, "", false},
        {"Create Workspace", scratch / "made/missing/workspace", "create", true, true, "", false},
        {"Create Workspace where nobody may write", scratch / "locked/workspace", "create", false, false,
         " is not writable.", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<std::string> environment = {
            "ORVIK_DATA_DIR=" + c.dataDir,
            "DISPLAY=" + environmentValue("DISPLAY"),
            "HOME=" + scratch.path(),
            std::string("WORKSPACE_ANSWER=") + c.answer,
            std::string("WORKSPACE_RESULT=") + (c.result ? "1" : "0"),
            std::string("WORKSPACE_ERROR_END=") + c.errorEnd,
            std::string("WORKSPACE_UNPRIVILEGED=") + (c.unprivileged ? "1" : "0"),
        };
        // Passed on only when set, because environmentValue would turn an unset variable into an
        // empty one, which Xlib does not treat the same way.
        if (std::getenv("XAUTHORITY") != nullptr)
            environment.push_back("XAUTHORITY=" + environmentValue("XAUTHORITY"));
        const ChildOutcome outcome = RunTestFresh(kFreshName, environment, 30);
        EXPECT_TRUE(FreshTestPassed(outcome, kFreshName)) << outcome.output;
        // Looks at the disk from the parent, independently of the result that the child checked.
        EXPECT_EQ(isDirectory(c.dataDir), c.made);
    }
}

}  // namespace

FRESH_TEST(BwWorkspaceCheckerFresh, Check) {
    const std::string answer = environmentValue("WORKSPACE_ANSWER");
    const std::string errorEnd = environmentValue("WORKSPACE_ERROR_END");
    const std::string dataDir = environmentValue("ORVIK_DATA_DIR");
    XtTestApplication& application = TestApp();
    Widget shell = XtVaAppCreateShell("checkShell", "Rigvista", topLevelShellWidgetClass, application.display,
                                      XmNwidth, 200, XmNheight, 100, nullptr);
    Widget form = XmCreateForm(shell, const_cast<char*>("mainForm"), nullptr, 0);
    XtManageChild(form);
    XtRealizeWidget(shell);
    ASSERT_TRUE(PumpUntil([&] { return IsWidgetViewable(form); }));
    // Without root the 0555 directory already refuses writes, so there is nothing to drop.
    if (environmentValue("WORKSPACE_UNPRIVILEGED") == "1" && geteuid() == 0) {
        // The display is open already: from here on the process has the rights of nobody.
        ASSERT_EQ(setgroups(0, nullptr), 0);
        // The groups go before the user id, since changing them needs the root rights that setuid
        // gives up for good.
        ASSERT_EQ(setgid(kNobody), 0);
        ASSERT_EQ(setuid(kNobody), 0);
    }

    // Declared before the answerer that captures it by reference, so it is destroyed after it.
    std::string question;
    std::unique_ptr<ModalAnswerer> asker;
    if (answer != "none") {
        // Set up before BwCheckWorkspace is called, because the question has to be answered while
        // that call is still running.
        asker = std::make_unique<ModalAnswerer>(
            [form] { return FindMessageBox(form, "questionMessageBox"); },
            [&](Widget box) {
                // The text is taken before the answer, which may take the box down.
                question = MessageBoxText(box);
                // OK stands for creating and Cancel for exiting. Closing goes to the box's parent,
                // the shell that has the window. The remaining value, "abandon", unmanages the
                // form under the question instead of answering it.
                if (answer == "create")
                    Click(XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON));
                else if (answer == "exit")
                    Click(XmMessageBoxGetChild(box, XmDIALOG_CANCEL_BUTTON));
                else if (answer == "close")
                    SendDeleteWindow(XtParent(box));
                else
                    XtUnmanageChild(form);
            });
    }
    std::string error;
    int errorBoxes = 0;
    std::unique_ptr<ModalAnswerer> reporter;
    if (!errorEnd.empty()) {
        reporter = std::make_unique<ModalAnswerer>(
            [form] { return FindMessageBox(form, "errorMessageBox"); },
            [&](Widget box) {
                // Counted so that a repeated report fails the test, even if its text is right.
                ++errorBoxes;
                error = MessageBoxText(box);
                Click(XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON));
            },
            15.0);
    }

    EXPECT_EQ(BwCheckWorkspace(form), environmentValue("WORKSPACE_RESULT") == "1");
    if (answer != "none") {
        // Line breaks in the label become spaces, so the comparison does not depend on where the
        // text is wrapped.
        std::replace(question.begin(), question.end(), '\n', ' ');
        EXPECT_EQ(question,
                  "This application needs a workspace. Do you want to create a workspace in " + dataDir + "/?");
    }
    if (!errorEnd.empty()) {
        std::replace(error.begin(), error.end(), '\n', ' ');
        EXPECT_EQ(errorBoxes, 1);
        // rfind from position 0 can match only at the start, which makes this a prefix test.
        EXPECT_EQ(error.rfind("Failed to create workspace: ", 0), 0u) << error;
        // Stops here if the text is too short: the unsigned subtraction below would wrap, and
        // substr would throw.
        ASSERT_GE(error.size(), errorEnd.size());
        EXPECT_EQ(error.substr(error.size() - errorEnd.size()), errorEnd) << error;
    }
    // No other message box was shown.
    EXPECT_EQ(FindMessageBox(form, "errorMessageBox"), nullptr);
}
