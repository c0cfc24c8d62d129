// Tests of the displays the GUI tests run on: the shared one of scripts/with-display.sh and the
// private servers of PrivateXServer.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/ChildProcess.h"
#include "tests/support/PrivateXServer.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwX11.h"

namespace {

constexpr const char* kMarkProperty = "RIGVISTA_TEST_DISPLAY_MARK";

/// Connects to display in a child process, as the next test program does, and either marks its
/// root window or reads the mark back and removes it. "marked", the mark read, "unmarked" or "no
/// connection".
std::string visit(const std::string& display, bool mark) {
    const ChildOutcome outcome = ForkChild([&]() -> std::string {
        Display* connection = XOpenDisplay(display.c_str());
        if (connection == nullptr)
            return "no connection";
        const Window root = DefaultRootWindow(connection);
        const Atom property = XInternAtom(connection, kMarkProperty, False);
        std::string result = "unmarked";
        if (mark) {
            const char text[] = "kept";
            XChangeProperty(connection, root, property, XA_STRING, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(text), sizeof text - 1);
            result = "marked";
        } else {
            Atom type = None;
            int format = 0;
            unsigned long count = 0;
            unsigned long after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(connection, root, property, 0, 16, True, XA_STRING, &type, &format, &count, &after,
                                   &data) == Success &&
                data != nullptr && type == XA_STRING)
                result.assign(reinterpret_cast<const char*>(data), count);
            if (data != nullptr)
                XFree(data);
        }
        XCloseDisplay(connection);
        return result;
    });
    return outcome.output;
}

}  // namespace

// A server that starts over when its last client leaves drops the client that connects before it
// has, which is the next test program; starting over also clears the root window's properties.
TEST(TestDisplaysTest, ADisplayGoesOnUnchangedWhenItsLastClientLeaves) {
    const char* shared = std::getenv("DISPLAY");
    ASSERT_NE(nullptr, shared) << "run under scripts/with-display.sh";
    const PrivateXServer server(640, 480);
    struct Case {
        const char* label;
        std::string display;
    } cases[] = {
        {"the shared test display", shared},
        {"a private server", server.displayName()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ("marked", visit(c.display, true));
        EXPECT_EQ("kept", visit(c.display, false));
    }
}
