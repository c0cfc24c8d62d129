// BtSocketState: the socket layer's process-wide state: connection-error flag, broken-connection
// callback and read alarm.
#pragma once

/// Called, with the data given at installation, each time an exact-count read or write finds the
/// connection broken, just before the connection-error flag is set.
typedef void (*BtSocketBrokenCallback)(void* data);

/// Installs the broken-connection callback and its argument; a null callback removes it.
void BtSocketSetBrokenCallback(BtSocketBrokenCallback callback, void* data);

/// The connection-error flag: 1 when the last exact-count read or write of the process (on any
/// socket) found the connection broken or came up short, else 0.
int BtSocketConnectionBroken();

/// Sets the connection-error flag to 1 (the callback is not called).
void BtSocketMarkConnectionBroken();

/// Clears the connection-error flag; every exact-count read and write starts with it.
void BtSocketClearConnectionBroken();

/// What an exact-count read or write does when it finds the connection broken: calls the
/// broken-connection callback when one is installed, then sets the connection-error flag.
void BtSocketNoteConnectionBroken();

/// Seconds of the alarm under which BtSocketReadAll runs; 0 (the start value) switches it off.
void BtSocketSetReadAlarm(int seconds);

/// The read-alarm seconds, also written through seconds when it is not null.
int BtSocketGetReadAlarm(int* seconds);

/// The SIGALRM handler of the guarded read: sets the alarm-fired flag (async-signal-safe).
void BtSocketOnReadAlarm(int signalNumber);

/// Whether the read alarm has fired since the alarm-fired flag was last cleared.
bool BtSocketReadAlarmFired();

/// Clears the alarm-fired flag; the guarded read does so when it ends.
void BtSocketClearReadAlarmFired();
