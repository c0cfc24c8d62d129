// BtSocketState: the socket layer's process-wide state: connection-error flag, broken-connection
// callback and read alarm.
#include "toolkit/BtSocketState.h"

#include <csignal>

namespace {

// Shared by every socket of the process, so a caller has to look at it before the next exact-count
// read or write clears it.
int connectionErrorFlag = 0;
BtSocketBrokenCallback brokenCallback = nullptr;
void* brokenCallbackData = nullptr;
int readAlarmSeconds = 0;
// volatile sig_atomic_t is the type that a signal handler may portably write while the interrupted
// code reads it.
volatile sig_atomic_t readAlarmFired = 0;

} // namespace

void BtSocketSetBrokenCallback(BtSocketBrokenCallback callback, void* data) {
    brokenCallback = callback;
    brokenCallbackData = data;
}

int BtSocketConnectionBroken() { return connectionErrorFlag; }

void BtSocketMarkConnectionBroken() { connectionErrorFlag = 1; }

void BtSocketClearConnectionBroken() { connectionErrorFlag = 0; }

void BtSocketNoteConnectionBroken() {
    // The callback runs before the flag is set, so the flag ends up as 1 even if the callback
    // itself clears it.
    if (brokenCallback)
        brokenCallback(brokenCallbackData);
    connectionErrorFlag = 1;
}

void BtSocketSetReadAlarm(int seconds) { readAlarmSeconds = seconds; }

int BtSocketGetReadAlarm(int* seconds) {
    if (seconds)
        *seconds = readAlarmSeconds;
    return readAlarmSeconds;
}

void BtSocketOnReadAlarm(int) { readAlarmFired = 1; }

bool BtSocketReadAlarmFired() { return readAlarmFired != 0; }

void BtSocketClearReadAlarmFired() { readAlarmFired = 0; }
