// BtSignals: a reporter for fatal signals and its installation.
#include "toolkit/BtSignals.h"

#include <csignal>
#include <cstdlib>
#include <iostream>

namespace {

struct SignalName {
    int number;
    const char* name;
};

// Linux numbering; signals not listed are reported without a name.
constexpr SignalName kSignalNames[] = {
    {1, "hangup"},
    {2, "interrupt (rubout)"},
    {3, "quit (ASCII FS)"},
    {4, "illegal instruction"},
    {6, "Abort"},
    {8, "Arithmetic Exception"},
    {9, "Killed"},
    {10, "User Signal 1"},
    {11, "Segmentation Fault"},
    {12, "User Signal 2"},
    {13, "Broken Pipe"},
    {14, "Alarm Clock"},
    {15, "Terminated"},
    {17, "Child Status Changed"},
    {18, "Continued"},
    {19, "Stopped"},
    {20, "Stopped"},
    {21, "Stopped"},
    {22, "Stopped"},
};

constexpr int kFatalSignals[] = {SIGQUIT, SIGILL, SIGABRT, SIGFPE, SIGBUS, SIGSEGV, SIGKILL};
constexpr int kOtherSignals[] = {SIGHUP,  SIGINT,  SIGSEGV, SIGPIPE, SIGALRM,
                                 SIGTERM, SIGUSR1, SIGUSR2, SIGCHLD, SIGCONT,
                                 SIGSTOP, SIGTSTP, SIGTTIN, SIGTTOU};

}  // namespace

void BtSignalHandler(int signalNumber) {
    std::cerr << "signal caught: \n";
    for (const SignalName& entry : kSignalNames) {
        if (entry.number == signalNumber) {
            std::cerr << entry.name << '\n';
            break;
        }
    }
    std::cerr.flush();
    // With this handler installed for SIGABRT, abort() would call it again without end.
    std::signal(SIGABRT, SIG_DFL);
    std::abort();
}

void BtInstallSignalHandlers(bool fatalOnly) {
    for (int number : kFatalSignals)
        std::signal(number, BtSignalHandler);
    if (fatalOnly)
        return;
    for (int number : kOtherSignals)
        std::signal(number, BtSignalHandler);
}
