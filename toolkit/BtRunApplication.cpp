// BtRunApplication: starting an auxiliary program in the background.
#include "toolkit/BtRunApplication.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <vector>

#include "toolkit/BtAppSearch.h"
#include "toolkit/BtPath.h"

namespace {

const char kWordDelimiters[] = " \t\n\r";
const char kNullDevice[] = "/dev/null";

// Runs in the forked grandchild, so it keeps to async-signal-safe calls. Reports the failing
// errno through the pipe when the program cannot be executed.
[[noreturn]] void execInBackground(const char* program, char* const* argv, int reportFd) {
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGINT, &ignore, nullptr);
    sigaction(SIGQUIT, &ignore, nullptr);
    const int input = open(kNullDevice, O_RDONLY);
    if (input >= 0 && input != STDIN_FILENO) {
        dup2(input, STDIN_FILENO);
        close(input);
    }
    execv(program, argv);
    const int error = errno;
    (void)!write(reportFd, &error, sizeof error);
    _exit(127);
}

// Starts the program in a grandchild that the intermediate child leaves to init at once; false
// when it could not be started.
bool startDetached(const char* program, char* const* argv) {
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        return false;
    }
    const pid_t child = fork();
    if (child == 0) {
        close(report[0]);
        const pid_t grandchild = fork();
        if (grandchild == 0) {
            execInBackground(program, argv, report[1]);
        }
        if (grandchild < 0) {
            const int error = errno;
            (void)!write(report[1], &error, sizeof error);
        }
        _exit(0);
    }
    close(report[1]);
    bool started = child > 0;
    if (started) {
        while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
        // The write end closes when the program has been executed, or carries the errno of the
        // failure.
        int error = 0;
        ssize_t n;
        while ((n = read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
        }
        started = n == 0;
    }
    close(report[0]);
    return started;
}

bool runApplication(const BtStr& commandLine, BtExceptionHandler* status) {
    BtStr rest = commandLine;
    std::vector<BtStr> words;
    for (BtStr word = rest.takeToken(kWordDelimiters); !word.isNull(); word = rest.takeToken(kWordDelimiters)) {
        words.push_back(word);
    }
    const BtStr name = words.empty() ? BtStr("") : words.front();
    const BtStr directory = status != nullptr ? BtFindApplication(name, *status) : BtFindApplication(name);
    if (directory.isNull()) {
        return false;
    }
    // The program sees the path it was started from as its name, as when a shell starts it.
    BtStr program = BtJoinPath(directory, name);
    std::vector<char*> argv{program.writableText()};
    for (size_t i = 1; i < words.size(); ++i) {
        argv.push_back(words[i].writableText());
    }
    argv.push_back(nullptr);
    if (!startDetached(program.cStr(), argv.data())) {
        const BtStr report = BtStr("Couldn't execute ") + commandLine;
        std::cerr << report.cStr() << "\n";
        if (status != nullptr) {
            status->addError(report);
        }
        return false;
    }
    return true;
}

}  // namespace

bool BtRunApplication(const BtStr& commandLine) { return runApplication(commandLine, nullptr); }

bool BtRunApplication(const BtStr& commandLine, BtExceptionHandler& status) {
    return runApplication(commandLine, &status);
}
