// BhDovraDecoded: what a decoder of protocol bytes in memory made of the bytes it was given.
#pragma once

#include <cstddef>

namespace BhDovraProtocol {

/// The outcome of decoding one item from the front of the bytes [begin, end): the decoders read
/// only those bytes, keep no state and never block, so a stream reader feeds them what it has
/// received and receives more when they ask for it.
struct Decoded {
    enum Outcome {
        /// The bytes end before the item does; it takes length bytes in all, as far as the bytes
        /// given tell (always more than were given).
        kNeedsMore = 0,
        /// The item was decoded from the first length bytes.
        kComplete = 1,
        /// The item is refused. It takes length bytes of the stream in all, which a reader drops
        /// to stay in step; length 0 when its end cannot be known and the stream is out of step.
        kRefused = 2
    };

    int outcome;
    size_t length;

    static Decoded needsMore(size_t total) { return Decoded{kNeedsMore, total}; }
    static Decoded complete(size_t taken) { return Decoded{kComplete, taken}; }
    static Decoded refused(size_t total) { return Decoded{kRefused, total}; }
};

}  // namespace BhDovraProtocol
