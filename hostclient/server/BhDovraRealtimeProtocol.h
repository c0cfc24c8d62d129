// BhDovraRealtimeProtocol: the realtime server of one client: start handshake, input reader and frame sender.
#pragma once

#include <memory>

#include "hostclient/BhDovraFramePrefix.h"
#include "hostclient/BhDovraTask.h"
#include "hostclient/BhSocketInterface.h"
#include "hostclient/server/BhDovraMessageSenders.h"
#include "hostclient/server/BhDovraRealtimeFrame.h"
#include "hostclient/server/BhDovraServerConfig.h"
#include "toolkit/BtDArray.h"
#include "toolkit/BtStr.h"
#include "toolkit/BtTimecode.h"

namespace BhDovraProtocol {

/// Monitor requests the realtime server answers: types 0 to 3 (frame rate, timecode rate,
/// rectangular masks, online states).
constexpr int kRealtimeMonitorTypes = 4;

/// The answer to a monitor request of the realtime stream. When text is monitorMessage(type) for a
/// type of 0 to kRealtimeMonitorTypes - 1, the type's flag in monitors is set and the answer goes
/// to sender at once: ["frame_rate",<rate>] or ["timecode_rate",<rate>] when the application
/// knows the rate, the rectangular masks or the online states of the client's cameras; true.
/// False, nothing done, for any other text.
bool handleMonitorRequest(int type, const BtStr& text, AbstractConfig& application, const BtDArray<int>& cameras,
                          MessageSenderInterface& sender, bool monitors[kRealtimeMonitorTypes]);

/// The realtime stream of one client, after the caller has read the 'R' that starts it. step()
/// reads the start options and then the client's input as far as it can without waiting for
/// bytes that have not arrived (every read is preceded by readableNow); the application sends
/// frames with sendFrame. The socket and the application are not owned and must outlive it.
///
/// States: 0 "initial" (start options: an optional 'f' for compact glob lists, an optional 't'
/// for a timecode, then the rate byte, '1' for 60 frames per second, any other for 30), 1
/// "stage2" (with a timecode wanted: 't' is written, the client's answer '1' makes this host the
/// timecode source; input is then dropped until sendReady writes 'r'; the go-ahead byte 0x67
/// starts the stream, any other byte writes a line naming both to the error stream when verbose
/// and input is dropped from then on; without a timecode wanted the stream starts at once), 2
/// "go_ahead" (streaming: 't' starts a threshold command, 'm' a message; any other byte writes
/// "Unexpected '<byte>' from client\n" to the error stream), 3 "reading_threshold" (a 16-bit
/// position of the client's camera list and a 16-bit value: an invalid position writes "Invalid
/// camera number\n" and "  Tried to change to camera <position + 1>, but there are only <count>
/// cameras.\n", a value of 256 or more "Invalid threshold\n", otherwise "changing camera
/// <server camera + 1> threshold to <value>\n" and the application's setThreshold), 4
/// "reading_message" (one framed message: monitor requests of types 0 to 3, then camera messages
/// (handleCameraMessageFromClient), else the unrecognised-message handler), 5 "exited".
/// A failed read or write, or a message that cannot be read, ends the protocol with its error
/// flag set and closes the socket. Once a message's length and its first text byte have arrived,
/// the rest of its text is read with blocking reads; a caller that must never wait on a slow
/// client hands the socket whole messages only.
class RealtimeProtocol : public BhDovraTask {
public:
    /// Receives the client messages that are neither monitor requests nor camera messages.
    typedef RealtimeMessageHandlerInterface MessageHandlerInterface;

    struct Options {
        bool compact = false;
        bool timecodeSource = false;
        bool verbose = true;
    };

    enum State {
        kInitial = 0,
        kStage2 = 1,
        kGoAhead = 2,
        kReadingThreshold = 3,
        kReadingMessage = 4,
        kExited = 5
    };

    /// cameras: the client's wanted cameras (server camera indices), copied. prefixFrames: every
    /// frame begins with 'f' and its length (the client enabled realtime messages).
    /// unrecognised may be null.
    RealtimeProtocol(BhSocketInterface& socket, AbstractConfig& application, const BtDArray<int>& cameras,
                     bool prefixFrames, MessageHandlerInterface* unrecognised);
    ~RealtimeProtocol() override;

    RealtimeProtocol(const RealtimeProtocol&) = delete;
    RealtimeProtocol& operator=(const RealtimeProtocol&) = delete;

    /// Runs the state machine until it waits for input or has ended; always false.
    bool step() override;
    /// State is not 5.
    bool notDone() override;

    int state() const;
    /// "initial", "stage2", "go_ahead", "reading_threshold", "reading_message" or "exited".
    const char* stateName() const;
    bool inStage2() const;
    /// State neither 2 nor 5.
    bool starting() const;
    /// State not 5.
    bool running() const;
    /// State 2 or 3.
    bool streaming() const;
    /// State 5 with the error flag clear.
    bool endedWithoutError() const;
    /// In stage 2, 't' written and the answer not read yet.
    bool waitingForTimecodeAnswer() const;
    /// In stage 2, waiting for sendReady.
    bool waitingForReady() const;
    /// In stage 2, 'r' written and the go-ahead not read yet.
    bool waitingForGoAhead() const;
    bool timecodeWanted() const;
    /// The rate of the start options: 60 or 30 (60 before they are read).
    int frameRate() const;
    /// The monitor flag of type 0 to 3; false for any other type.
    bool monitorRequested(int type) const;
    const Options& options() const;
    bool prefixFrames() const;
    BhSocketInterface& socket() const;
    /// The client's cameras.
    const BtDArray<int>& cameras() const;

    /// Takes the options and goes straight to state 2, without reading start options.
    void setOptionsAndStream(const Options& options);
    void setVerbose(bool verbose);
    /// Goes to state 2.
    void startStreaming();
    /// Writes one frame of the client's cameras (sendRealtimeFrame over ClientGlobs of frame;
    /// masks indexed by server camera). Nothing is written and the result is false unless the
    /// stream runs (states 2 to 4); a failed write ends the protocol.
    bool sendFrame(const AbstractGlobFrame& frame, const BtTimecode& timecode, const FrameMaskData& masks);
    /// Writes 'r' once the timecode answer has been read (at once when it has; as soon as it
    /// arrives otherwise). Does nothing when no timecode is wanted or after the ready byte.
    void sendReady();
    /// Writes 'a' and ends the protocol without error.
    void abort();

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace BhDovraProtocol
