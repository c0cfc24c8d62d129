// PrivateXServer: an X server of a chosen screen size (Xvfb with GLX) run as a child process, for
// tests of what depends on the size of the screen.
#pragma once

#include <string>

#include <sys/types.h>

/// Xvfb with one screen of width x height at 24 bits, indirect GLX contexts allowed and no TCP,
/// on a display number it picks itself. The test display stays as it is: a test runs what it
/// checks on this one in a fresh process (RunTestFresh with "DISPLAY=" + displayName()). The
/// server is ended (SIGTERM, then SIGKILL) on destruction.
class PrivateXServer {
public:
    /// Starts the server and waits up to kStartSeconds until it takes connections; a server that
    /// does not start fails the running test.
    PrivateXServer(int width, int height);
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
    std::string name;
    std::string outputFile;
};
