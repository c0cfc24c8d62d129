// PrivateXServer: an X server of a chosen screen size (Xvfb with GLX) run as a child process, with
// a window manager when asked.
#include "tests/support/PrivateXServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

extern char** environ;

namespace {

double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

/// Starts program with arguments, its standard output and error going to outputFd and every
/// other descriptor of closed closed in it; -1 when it cannot be started.
pid_t spawn(std::vector<std::string> arguments, int outputFd, int closed, char** environment) {
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(&argument[0]);
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, outputFd, STDERR_FILENO);
    if (closed >= 0)
        posix_spawn_file_actions_addclose(&actions, closed);
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environment);
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0 ? pid : -1;
}

/// SIGTERM, then SIGKILL after five seconds; waits until the process has gone.
void endProcess(pid_t pid) {
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    int status = 0;
    const double end = now() + 5;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (now() > end) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

bool hasProperty(Display* display, Window window, const char* name) {
    int count = 0;
    Atom* properties = XListProperties(display, window, &count);
    const Atom wanted = XInternAtom(display, name, False);
    const bool found = properties != nullptr && std::find(properties, properties + count, wanted) != properties + count;
    if (properties != nullptr)
        XFree(properties);
    return found;
}

/// Waits until seconds have passed or a window manager manages the screen of display: it names
/// itself and tells its work area on the root window. True when it does.
bool waitForWindowManager(const std::string& display, double seconds) {
    Display* connection = XOpenDisplay(display.c_str());
    if (connection == nullptr)
        return false;
    const Window root = DefaultRootWindow(connection);
    XSelectInput(connection, root, PropertyChangeMask);
    const double end = now() + seconds;
    bool managed = false;
    while (!(managed = hasProperty(connection, root, "_NET_SUPPORTING_WM_CHECK") &&
                       hasProperty(connection, root, "_NET_WORKAREA")) &&
           now() < end) {
        pollfd entry{ConnectionNumber(connection), POLLIN, 0};
        poll(&entry, 1, std::max(0, static_cast<int>((end - now()) * 1000)));
        while (XPending(connection) > 0) {
            XEvent event;
            XNextEvent(connection, &event);
        }
    }
    XCloseDisplay(connection);
    return managed;
}

}  // namespace

PrivateXServer::PrivateXServer(int width, int height, const char* windowManager) {
    char file[] = "/tmp/xvfb-output-XXXXXX";
    const int outputFd = mkstemp(file);
    outputFile = file;
    // The server writes its display number to this pipe once it takes connections.
    int ready[2];
    EXPECT_EQ(0, pipe(ready));
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // Without -noreset the server starts over whenever its last client leaves, and a client that
    // connects meanwhile is dropped.
    pid = spawn({"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0", screen, "+iglx", "-nolisten", "tcp",
                 "-noreset"},
                outputFd, ready[0], environ);
    EXPECT_GT(pid, 0) << "Xvfb did not start";
    close(ready[1]);

    // The number, then a newline; nothing more comes on the pipe.
    std::string number;
    const double end = now() + kStartSeconds;
    pollfd entry{ready[0], POLLIN, 0};
    char piece[32];
    ssize_t got = 1;
    while (number.find('\n') == std::string::npos && got > 0 &&
           poll(&entry, 1, std::max(0, static_cast<int>((end - now()) * 1000))) > 0) {
        got = read(ready[0], piece, sizeof piece);
        number.append(piece, got > 0 ? static_cast<size_t>(got) : 0);
    }
    close(ready[0]);
    if (number.find('\n') != std::string::npos)
        name = ":" + number.substr(0, number.find('\n'));
    EXPECT_FALSE(name.empty()) << "Xvfb gave no display: " << output();

    if (windowManager != nullptr && !name.empty()) {
        std::vector<std::string> environment = {"DISPLAY=" + name};
        for (char** variable = environ; *variable != nullptr; ++variable) {
            if (std::string(*variable).rfind("DISPLAY=", 0) != 0)
                environment.push_back(*variable);
        }
        std::vector<char*> pointers;
        for (std::string& variable : environment)
            pointers.push_back(&variable[0]);
        pointers.push_back(nullptr);
        windowManagerPid = spawn({windowManager}, outputFd, -1, pointers.data());
        EXPECT_GT(windowManagerPid, 0) << windowManager << " did not start";
        EXPECT_TRUE(windowManagerPid > 0 && waitForWindowManager(name, kStartSeconds))
            << windowManager << " does not manage the screen: " << output();
    }
    close(outputFd);
}

PrivateXServer::~PrivateXServer() {
    endProcess(windowManagerPid);
    endProcess(pid);
    unlink(outputFile.c_str());
}

std::string PrivateXServer::output() const {
    std::ifstream in(outputFile);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
