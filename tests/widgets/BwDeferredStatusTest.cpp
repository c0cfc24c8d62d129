// Tests of status reports shown from the event loop: a report waits while a box stands, the
// reports that come meanwhile join it, and it comes in one dialog once the box is closed.
#include <poll.h>

#include <string>

#include <gtest/gtest.h>

#include "tests/support/DialogTest.h"
#include "tests/support/MessageBoxes.h"
#include "widgets/BwDeferredStatus.h"
#include "widgets/BwEvents.h"
#include "widgets/BwMessageBox.h"
#include "widgets/BwTextField.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

namespace {

using BwDeferredStatusTest = DialogTest;

// Polls of the box standing: more than enough for a report that did not wait to be shown.
constexpr int kStandingPolls = 10;
constexpr unsigned long kPollMs = 20;

// A box that stands for kStandingPolls while reports are posted, and what was seen meanwhile.
struct StandingBox {
    Widget parent;
    BwDeferredStatus& later;
    int polls = 0;
    bool reportOverTheBox = false;
    bool closed = false;
    XtIntervalId timer = 0;

    static void poll(XtPointer data, XtIntervalId*) {
        StandingBox* s = static_cast<StandingBox*>(data);
        s->timer = 0;
        Widget box = FindMessageBox(s->parent, "infoMessageBox");
        if (box != nullptr && IsWidgetViewable(box)) {
            BtExceptionHandler status;
            if (s->polls == 0) {
                status.addError("First.");
                s->later.post(status, s->parent);
            } else if (s->polls == 1) {
                status.addWarning("Second.");
                s->later.post(status, s->parent);
            }
            s->reportOverTheBox = s->reportOverTheBox || FindDialog(s->parent, "exceptionDialog") != nullptr;
            if (++s->polls >= kStandingPolls) {
                XtCallCallbacks(XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON), XmNactivateCallback, nullptr);
                s->closed = true;
                PostWakeUp();
                return;
            }
        }
        s->timer = XtAppAddTimeOut(TestApp().context, kPollMs, poll, data);
    }
};

TEST_F(BwDeferredStatusTest, AReportWaitsWhileABoxStandsAndThoseThatComeMeanwhileJoinIt) {
    BwDeferredStatus later;
    StandingBox standing{parent, later};
    standing.timer = XtAppAddTimeOut(app(), kPollMs, StandingBox::poll, &standing);
    BwInfoBox(parent, "Standing.", "OK", 50);
    if (standing.timer != 0)
        XtRemoveTimeOut(standing.timer);
    ASSERT_TRUE(standing.closed);
    EXPECT_FALSE(standing.reportOverTheBox);
    EXPECT_TRUE(later.pending());

    std::string shown;
    std::string title;
    Widget over = parent;
    ModalAnswerer answer([over] { return FindDialog(over, "exceptionDialog"); },
                         [&](Widget form) {
                             title = ShellTitle(form);
                             shown = BwTextGetStringRaw(XtNameToWidget(form, "*text")).cStr();
                             clickSettled(XtNameToWidget(form, "*CloseBtn"));
                         });
    ASSERT_TRUE(PumpUntil([&] { return answer.answered(); }));
    EXPECT_EQ("Warning", title);
    EXPECT_EQ("Second.\nFirst.", shown) << "the later report on top, both in one dialog";
    EXPECT_FALSE(later.pending());
}

TEST_F(BwDeferredStatusTest, AReportThatFallsDueWhileATickHandlesPendingEventsWaitsUntilTheTickIsOver) {
    BwDeferredStatus later;
    int pumpDepthAtShow = -1;
    const ManagedWatch watch("exceptionDialog", [&](Widget) { pumpDepthAtShow = BwPumpDepth(); });
    Widget over = parent;
    ModalAnswerer answer([over] { return FindDialog(over, "exceptionDialog"); },
                         [&](Widget form) { clickSettled(XtNameToWidget(form, "*CloseBtn")); });
    BtExceptionHandler status;
    status.addWarning("Reported by the tick.");
    later.post(status, parent);
    // The tick goes on for longer than the report's look for a free moment waits, which then
    // falls due while the tick handles pending events.
    ::poll(nullptr, 0, 100);
    BwProcessPendingEvents(app());
    EXPECT_EQ(-1, pumpDepthAtShow) << "the report was shown inside the tick";
    EXPECT_TRUE(later.pending());

    // The end of the tick.
    EXPECT_TRUE(later.showIfFree());
    EXPECT_EQ(0, pumpDepthAtShow);
    EXPECT_TRUE(answer.answered());
    EXPECT_FALSE(later.pending());
}

}  // namespace
