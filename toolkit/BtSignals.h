// BtSignals: a reporter for fatal signals and its installation.
#pragma once

/// Writes "signal caught: \n" and, for a signal with a name, the name and a line feed to the error
/// stream, then aborts the process (SIGABRT is put back to its default first, so the abort ends
/// the process even where this handler is installed for SIGABRT). Names (Linux numbering): 1 "hangup", 2 "interrupt (rubout)",
/// 3 "quit (ASCII FS)", 4 "illegal instruction", 6 "Abort", 8 "Arithmetic Exception", 9
/// "Killed", 10 "User Signal 1", 11 "Segmentation Fault", 12 "User Signal 2", 13 "Broken Pipe",
/// 14 "Alarm Clock", 15 "Terminated", 17 "Child Status Changed", 18 "Continued", 19 to 22
/// "Stopped".
[[noreturn]] void BtSignalHandler(int signalNumber);

/// Installs BtSignalHandler with signal() for SIGQUIT, SIGILL, SIGABRT, SIGFPE, SIGBUS, SIGSEGV
/// and SIGKILL; unless fatalOnly, also for SIGHUP, SIGINT, SIGPIPE, SIGALRM, SIGTERM, SIGUSR1,
/// SIGUSR2, SIGCHLD, SIGCONT, SIGSTOP, SIGTSTP, SIGTTIN and SIGTTOU. The system refuses SIGKILL
/// and SIGSTOP; those requests change nothing.
void BtInstallSignalHandlers(bool fatalOnly);
