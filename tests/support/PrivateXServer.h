// PrivateXServer: an X server of a chosen screen size (Xvfb with GLX) run as a child process, with
// a window manager when asked, for tests of what depends on the screen and its window manager.
#pragma once

#include <string>

#include <sys/types.h>

/// Xvfb with one screen of width x height at 24 bits, indirect GLX contexts allowed, no TCP and
/// no reset when its last client leaves, on a display number it picks itself (-displayfd). The
/// test display stays as it is: a test runs what it checks on this one in a fresh process
/// (RunTestFresh with "DISPLAY=" + displayName()). The window manager, then the server, are ended
/// (SIGTERM, then SIGKILL) on destruction.
class PrivateXServer {
public:
    /// Starts the server and waits up to kStartSeconds until it takes connections; then, when
    /// windowManager names one ("icewm", "openbox"), starts it on the server and waits up to
    /// kStartSeconds until it manages the screen (it names itself in _NET_SUPPORTING_WM_CHECK and
    /// tells its work area in _NET_WORKAREA). A server or window manager that does not start fails
    /// the running test.
    PrivateXServer(int width, int height, const char* windowManager = nullptr);
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    static constexpr int kStartSeconds = 30;

    /// ":<number>"; empty when the server did not start.
    const std::string& displayName() const { return name; }
    /// What the server wrote to standard output and error so far.
    std::string output() const;

private:
    pid_t pid = -1;
    pid_t windowManagerPid = -1;
    std::string name;
    std::string outputFile;
};
