// BhDovraJSonReceiver: reads one length-prefixed message of the camera-server protocol in steps.
#pragma once

#include "hostclient/BhArrivalDeadline.h"
#include "hostclient/BhDovraTask.h"
#include "hostclient/BhSocketInterface.h"
#include "toolkit/BtStr.h"

namespace BhDovraProtocol {

/// Largest text length a message may announce (16 MiB). A longer length, or one that reads as
/// negative, is refused without allocating anything.
constexpr int kMaxMessageBytes = 16 * 1024 * 1024;

/// Ends the connection on the socket descriptor fd in place: it is shut down and an unconnected
/// socket takes the number, so every later read and write fails while fd stays a valid descriptor
/// for its owner to close. Nothing for fd below 0.
void endConnectionInPlace(int fd);
/// Ends the connection of socket so that nothing more is read from it: a BhSystemSocket's
/// descriptor in place (endConnectionInPlace, unless it is aborted already), any other socket by
/// abort.
void endConnection(BhSocketInterface& socket);

/// Reads one message: a 32-bit big-endian length N, then N bytes of text. The socket is not owned
/// and must outlive the receiver.
///
/// States: 0 reading the length, 1 reading the text, 2 done. A receiver starts done; start() puts
/// it into state 0; it can be started again once done.
///
/// A refused length leaves the rest of the message unread in the stream, so the connection no
/// longer marks where the next message begins: the receiver then ends the connection, so the unread
/// text is never taken as the next message. A BhSystemSocket's descriptor, which may be borrowed,
/// stays a valid descriptor for its owner to close: the connection is shut down and an unconnected
/// socket takes its place, failing every later read and write. Any other socket is aborted.
class JSonReceiver : public BhDovraTask {
public:
    /// Done (state 2), length -1, waitForInput false, null message.
    explicit JSonReceiver(BhSocketInterface* socket);
    ~JSonReceiver() override;

    JSonReceiver(const JSonReceiver&) = delete;
    JSonReceiver& operator=(const JSonReceiver&) = delete;

    /// Makes the message null and the length -1, clears outOfStep, records waitForInput and enters
    /// state 0. With waitForInput each step first asks the socket's readableNow and makes no
    /// progress while nothing can be read; without it each step blocks on the socket. A deadline
    /// (not owned) bounds the message's arrival from its first byte as readSocketBytes says; its
    /// passing fails the message as a failed read does.
    void start(bool waitForInput, BhArrivalDeadline* deadline = nullptr);

    /// One transition; false when no progress was made (done, or waiting for input).
    /// State 0: reads the 4 length bytes (repeating reads that return 0); a failed read, or a
    /// length that is negative or above kMaxMessageBytes, ends in state 2 with a null message
    /// (the refused length also sets outOfStep and ends the connection). State 1: reads the text
    /// until N bytes have arrived; a failed read ends with a null message, otherwise the message
    /// holds exactly the N bytes. State 2: no progress.
    bool advance();

    /// advance() while it makes progress and the receiver is not done; always false.
    bool step() override;
    /// State is not 2.
    bool notDone() override;

    /// The text read; null until a whole message has been read, and after a failure.
    const BtStr& message() const { return text; }
    /// 0, 1 or 2.
    int state() const { return currentState; }
    /// N of the message being read; -1 before it is known.
    int length() const { return messageLength; }
    /// True when the last message announced a length that was refused.
    bool outOfStep() const { return refusedLength; }

private:
    void readBody();
    void endOutOfStep();

    BhSocketInterface* socket;
    BtStr text;
    int currentState;
    int messageLength;
    bool waitForInput;
    bool refusedLength;
    BhArrivalDeadline* deadline = nullptr;
};

}  // namespace BhDovraProtocol
