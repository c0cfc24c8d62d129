// BhDovraInputFramer: where the commands a client sends begin and end, so that the server code gets whole ones.
#pragma once

#include <cstddef>

namespace BhDovraProtocol {

/// How a connection's input is framed.
enum InputMode {
    /// Byte commands and client-config commands.
    kCommandInput,
    /// The start options after 'R'.
    kRealtimeStartInput,
    /// The realtime handshake: single bytes.
    kRealtimeHandshakeInput,
    /// The realtime stream: thresholds, messages, single bytes.
    kRealtimeStreamInput,
    /// The live-feature stream: selection, thresholds, images, messages, single bytes.
    kLiveFeatInput
};

/// The length of the command at the front of the size bytes at data: 0 while it is incomplete; -1
/// when it announces a text or block longer than limit (or of negative length), which is never
/// accepted.
long inputCommandLength(InputMode mode, const unsigned char* data, size_t size, size_t limit);

}  // namespace BhDovraProtocol
