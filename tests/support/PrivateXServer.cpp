// PrivateXServer: an X server of a chosen screen size (Xvfb with GLX) run as a child process.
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

extern char** environ;

namespace {

double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

PrivateXServer::PrivateXServer(int width, int height) {
    char file[] = "/tmp/xvfb-output-XXXXXX";
    const int outputFd = mkstemp(file);
    outputFile = file;
    // The server writes its display number to this pipe once it takes connections.
    int ready[2];
    EXPECT_EQ(0, pipe(ready));
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const std::string readyFd = std::to_string(ready[1]);
    std::vector<std::string> arguments = {"Xvfb",  "-displayfd", readyFd,     "-screen",   "0",
                                          screen, "+iglx",      "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(&argument[0]);
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, outputFd, STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, ready[0]);
    EXPECT_EQ(0, posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ)) << "Xvfb did not start";
    posix_spawn_file_actions_destroy(&actions);
    close(ready[1]);
    close(outputFd);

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
}

PrivateXServer::~PrivateXServer() {
    if (pid > 0) {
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
    unlink(outputFile.c_str());
}

std::string PrivateXServer::output() const {
    std::ifstream in(outputFile);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
