// Tests of what the main window's view does in every update tick, as the X server sees it.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "tests/app/MainWindowViewSupport.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

namespace mainviewtest {
namespace {

/// Another client of the display holds the server grabbed, so that it answers no other client,
/// until the test lets it go or, should the test wait for the server, a deadline has passed.
class ServerGrab {
public:
    ServerGrab() : display(XOpenDisplay(nullptr)) {
        if (display == nullptr)
            return;
        XGrabServer(display);
        XSync(display, False);
        holder = std::thread([this] {
            std::unique_lock<std::mutex> lock(mutex);
            deadlinePassed = !letGo.wait_for(lock, std::chrono::seconds(kDeadlineSeconds), [this] { return released; });
            XUngrabServer(display);
            XSync(display, False);
        });
    }
    ~ServerGrab() {
        release();
        if (display != nullptr)
            XCloseDisplay(display);
    }

    bool valid() const { return display != nullptr; }
    /// Lets the server go; true when the deadline had let it go before.
    bool release() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            released = true;
        }
        letGo.notify_one();
        if (holder.joinable())
            holder.join();
        return deadlinePassed;
    }

private:
    static constexpr int kDeadlineSeconds = 5;

    Display* display;
    std::thread holder;
    std::mutex mutex;
    std::condition_variable letGo;
    bool released = false;
    bool deadlinePassed = false;
};

void countClientMessage(Widget, XtPointer clientData, XEvent* event, Boolean*) {
    if (event->type == ClientMessage)
        ++*static_cast<int*>(clientData);
}

TEST_F(MainWindowViewTest, PendingEventsAreDispatchedWithoutWaitingForTheServer) {
    show();
    int dispatched = 0;
    XtAddEventHandler(view.mainForm(), NoEventMask, True, countClientMessage, &dispatched);
    // An event the server has delivered already, queued on the program's side.
    XEvent message = {};
    message.xclient.type = ClientMessage;
    message.xclient.window = XtWindow(view.mainForm());
    message.xclient.message_type = XInternAtom(display(), "RIGVISTA_TEST", False);
    message.xclient.format = 32;
    XSendEvent(display(), XtWindow(view.mainForm()), False, NoEventMask, &message);
    XSync(display(), False);
    ASSERT_EQ(0, dispatched);

    ServerGrab grab;
    ASSERT_TRUE(grab.valid());
    view.setTimecodeText("01:02:03:04");
    view.processPendingEvents();
    EXPECT_FALSE(grab.release()) << "the view waited for a reply of the server";
    EXPECT_EQ(1, dispatched);
    XtRemoveEventHandler(view.mainForm(), NoEventMask, True, countClientMessage, &dispatched);
}

}  // namespace
}  // namespace mainviewtest
