// SimInputFramer: where the commands a client sends begin and end, so that the protocol code gets whole ones.
#pragma once

#include <cstddef>

/// How a connection's input is read.
enum SimInputMode {
    /// Byte commands and client-config commands.
    kSimCommands,
    /// The start options after 'R'.
    kSimRealtimeStart,
    /// The realtime handshake: single bytes.
    kSimRealtimeHandshake,
    /// The realtime stream: thresholds, messages, single bytes.
    kSimRealtimeStream,
    /// The live-feature stream: selection, thresholds, images, messages, single bytes.
    kSimLiveFeat
};

/// The length of the command at the front of the size bytes at data: 0 while it is incomplete; -1
/// when it announces a message or block longer than limit (or of negative length), which is never
/// accepted.
long simCommandLength(SimInputMode mode, const char* data, size_t size, size_t limit);
