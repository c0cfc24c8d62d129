// BhDovraRealtimeProtocol: the realtime server of one client: start handshake, input reader and frame sender.
#include "hostclient/server/BhDovraRealtimeProtocol.h"

#include <iostream>

#include "hostclient/BhDovraBytes.h"
#include "hostclient/BhDovraJSonReceiver.h"
#include "hostclient/BhDovraStreamMessages.h"
#include "hostclient/server/BhDovraCameraMessages.h"
#include "hostclient/server/BhDovraHostMessages.h"
#include "hostclient/server/BhDovraServerIO.h"

namespace BhDovraProtocol {

namespace {

/// A threshold command after its byte: 16-bit camera position, 16-bit value.
constexpr int kThresholdCommandBytes = kSetThresholdBytes - 1;

/// Where the start options stand.
enum OptionStage { kExpectCompactOrMore = 0, kExpectTimecodeOrRate = 1, kExpectRate = 2 };

/// The sub-steps of stage 2.
enum Stage2Step { kSendQuestion = 0, kAwaitAnswer = 1, kAwaitReadyCall = 2, kAwaitGoAhead = 3, kDropInput = 4 };

// Indexed by the state number, so the order must follow RealtimeProtocol::State.
const char* const kStateNames[] = {"initial", "stage2", "go_ahead", "reading_threshold", "reading_message", "exited"};

}  // namespace

// The state machine behind RealtimeProtocol. The transition methods return true when another
// transition may be tried at once and false when step() has to stop. What has been read so far
// stays in the fields, so a later step() resumes in the middle of a handshake or command.
struct RealtimeProtocol::Impl {
    Impl(BhSocketInterface& socket, AbstractConfig& application, const BtDArray<int>& cameras, bool prefixFrames,
         MessageHandlerInterface* unrecognised)
        : socket(&socket), application(&application), cameras(cameras), prefixFrames(prefixFrames),
          unrecognised(unrecognised), receiver(&socket) {}

    /// 1 with a byte, 0 when none can be read now, -1 when the read failed (the protocol ended).
    int readByte(unsigned char& byte) {
        // Asking first keeps step() from blocking on a client that has sent nothing.
        if (!socket->readableNow())
            return 0;
        const int count = socket->read(&byte, 1);
        if (count < 0)
            fail();
        return count;
    }

    // On false the protocol has already ended through fail(), so callers only need to return.
    bool write(unsigned char byte) {
        if (writeByte(*socket, byte))
            return true;
        fail();
        return false;
    }

    // The single way to end with an error. Once the state is kExited, advance() returns false,
    // which also stops the loop in step() when the failing method itself returned true.
    void fail() {
        state = kExited;
        error = true;
        if (socket->isOpen())
            socket->close();
    }

    /// One transition; false when it has to wait.
    bool advance() {
        switch (state) {
        case kInitial:
            return readOption();
        case kStage2:
            return advanceStage2();
        case kGoAhead:
            return readCommand();
        case kReadingThreshold:
            return readThreshold();
        case kReadingMessage:
            return readMessage();
        default:
            return false;
        }
    }

    bool readOption() {
        unsigned char byte = 0;
        if (readByte(byte) <= 0)
            return false;
        // The stage only moves forward, so the options have a fixed order. "ft1" means compact,
        // timecode wanted, 60 frames per second; in "tf" the 'f' comes too late to be an option
        // and is taken as the rate byte, giving 30.
        if (optionStage == kExpectCompactOrMore && byte == kCompactOption) {
            options.compact = true;
            optionStage = kExpectTimecodeOrRate;
            return true;
        }
        if (optionStage != kExpectRate && byte == kTimecodeWantedByte) {
            timecodeWanted = true;
            optionStage = kExpectRate;
            return true;
        }
        rate = byte == kRate60Byte ? 60 : 30;
        socket->setNoDelay();
        state = kStage2;
        return true;
    }

    bool advanceStage2() {
        // On this path no question and no ready byte are written; a sendReady() call merely sets
        // its flag.
        if (!timecodeWanted) {
            state = kGoAhead;
            return true;
        }
        unsigned char byte = 0;
        switch (stage2) {
        case kSendQuestion:
            if (!write(kTimecodeQuestion))
                return false;
            stage2 = kAwaitAnswer;
            return true;
        case kAwaitAnswer:
            if (readByte(byte) <= 0)
                return false;
            // Any other answer is accepted too and leaves the timecode bytes out of the frames.
            options.timecodeSource = byte == kSupplyTimecodeByte;
            // Must be set before writeReady(), which moves stage2 on to kAwaitGoAhead; the other
            // order would undo that step and drop the client's go-ahead byte.
            stage2 = kAwaitReadyCall;
            // sendReady() was called before the answer came and could only leave its request,
            // which is met here.
            if (readyRequested)
                writeReady();
            return true;
        // Both steps read and discard. kAwaitReadyCall is left when sendReady() writes the ready
        // byte; kDropInput has no way on within the handshake, so only a failure or a call such as
        // startStreaming() or abort() ends it.
        case kAwaitReadyCall:
        case kDropInput:
            return readByte(byte) > 0;
        case kAwaitGoAhead:
            if (readByte(byte) <= 0)
                return false;
            if (byte == kGoAheadByte) {
                state = kGoAhead;
                return true;
            }
            // verbose governs this line alone; the messages about commands and thresholds are
            // written regardless. std::dec puts the shared stream back to decimal for later
            // output.
            if (options.verbose)
                std::cerr << "Expected go-ahead byte 0x" << std::hex << int(kGoAheadByte) << " but received 0x"
                          << int(byte) << std::dec << "\n";
            stage2 = kDropInput;
            return true;
        default:
            return false;
        }
    }

    void writeReady() {
        // When the write fails stage2 stays as it is, which no longer matters because the state is
        // then kExited.
        if (write(kReadyByte))
            stage2 = kAwaitGoAhead;
    }

    bool readCommand() {
        unsigned char byte = 0;
        if (readByte(byte) <= 0)
            return false;
        if (byte == kSetThresholdByte) {
            // The previous threshold command left the counter at its full value, so without this
            // reset the old bytes would be used again.
            thresholdBytesRead = 0;
            state = kReadingThreshold;
        } else if (byte == kMessagePrefix) {
            receiver.start(true);
            state = kReadingMessage;
        } else {
            // The byte is dropped and the state kept, so the next byte is again read as a command.
            std::cerr << "Unexpected '" << static_cast<char>(byte) << "' from client\n";
        }
        return true;
    }

    bool readThreshold() {
        // A command may arrive in pieces. If 3 of its 4 bytes are there, they stay in
        // thresholdBytes and a later step() asks for the 1 still due.
        while (thresholdBytesRead < kThresholdCommandBytes) {
            if (!socket->readableNow())
                return false;
            const int count = socket->read(thresholdBytes + thresholdBytesRead,
                                           static_cast<size_t>(kThresholdCommandBytes - thresholdBytesRead));
            if (count < 0) {
                fail();
                return false;
            }
            if (count == 0)
                return false;
            thresholdBytesRead += count;
        }
        const unsigned char* p = thresholdBytes;
        const int position = getUShort(p);
        const int value = getUShort(p);
        // The position is checked before it is used as an index. The second test covers an
        // application that now has fewer cameras than when the client's list was made.
        if (position >= cameras.size || cameras[position] >= application->cameraCount()) {
            std::cerr << "Invalid camera number\n"
                      << "  Tried to change to camera " << position + 1 << ", but there are only " << cameras.size
                      << " cameras.\n";
        } else if (value >= kThresholdLimit) {
            std::cerr << "Invalid threshold\n";
        } else {
            std::cerr << "changing camera " << cameras[position] + 1 << " threshold to " << value << "\n";
            // The client names a position in its own list, the application a server camera. With
            // cameras {4, 7}, position 1 and value 120, the line says camera 8, counted from one,
            // and setThreshold gets 7 and 120.
            application->setThreshold(cameras[position], value);
        }
        // Also reached after an invalid command: its bytes have been consumed, so the next byte
        // starts a new command.
        state = kGoAhead;
        return true;
    }

    bool readMessage() {
        receiver.step();
        if (receiver.notDone())
            return false;
        const BtStr text = receiver.message();
        if (text.isNull()) {
            fail();
            return false;
        }
        // Set before the message is handled, so that a handler that ends the protocol, or the
        // fail() below, has the last word on the state.
        state = kGoAhead;
        InStreamMessageSender sender(*socket);
        bool handled = false;
        // Each type is tried until one matches. Only a text that matches none goes on to the
        // camera messages, and only what those reject reaches the unrecognised handler.
        for (int type = 0; type < kRealtimeMonitorTypes && !handled; ++type)
            handled = handleMonitorRequest(type, text, *application, cameras, sender, monitors);
        if (!handled && !handleCameraMessageFromClient(text, *application, cameras) && unrecognised != nullptr)
            unrecognised->handleMessage(text);
        // handleMonitorRequest returns true even when its answer could not be sent, so the failure
        // has to be read from the sender.
        if (sender.failed())
            fail();
        return true;
    }

    BhSocketInterface* socket;
    AbstractConfig* application;
    BtDArray<int> cameras;
    bool prefixFrames;
    MessageHandlerInterface* unrecognised;
    JSonReceiver receiver;
    Options options;
    int state = kInitial;
    // Tells an end through fail() from one through abort(); both leave the state at kExited.
    bool error = false;
    int optionStage = kExpectCompactOrMore;
    bool timecodeWanted = false;
    int rate = 60;
    int stage2 = kSendQuestion;
    // Remembers a sendReady() call that came before the client's answer, and makes further calls
    // do nothing.
    bool readyRequested = false;
    unsigned char thresholdBytes[kThresholdCommandBytes] = {};
    int thresholdBytesRead = 0;
    bool monitors[kRealtimeMonitorTypes] = {};
};

bool handleMonitorRequest(int type, const BtStr& text, AbstractConfig& application, const BtDArray<int>& cameras,
                          MessageSenderInterface& sender, bool monitors[kRealtimeMonitorTypes]) {
    // The range test comes first because type indexes monitors below.
    if (type < 0 || type >= kRealtimeMonitorTypes || !isMonitorMessage(text, type))
        return false;
    // Set even when the rate is unknown and no answer goes out, so monitorRequested() still
    // reports the request.
    monitors[type] = true;
    BtNullable<float> rate;
    switch (type) {
    case kFrameRateMonitor:
        rate = application.frameRate();
        if (!rate.isNull)
            sender.send(frameRateMessage(rate.value));
        break;
    case kTimecodeRateMonitor:
        rate = application.timecodeRate();
        if (!rate.isNull)
            sender.send(timecodeRateMessage(rate.value));
        break;
    case kRectangularMasksMonitor:
        sender.send(rectangularMasksMessage(application.currentRectangularMasks(), cameras));
        break;
    // The range test above leaves only the online states for this branch.
    default:
        sender.send(onlineStatesMessage(application.currentOnlineStates(), cameras));
        break;
    }
    return true;
}

RealtimeProtocol::RealtimeProtocol(BhSocketInterface& socket, AbstractConfig& application,
                                   const BtDArray<int>& cameras, bool prefixFrames,
                                   MessageHandlerInterface* unrecognised)
    : impl(new Impl(socket, application, cameras, prefixFrames, unrecognised)) {}

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
RealtimeProtocol::~RealtimeProtocol() = default;

bool RealtimeProtocol::step() {
    // Runs through all the input that is ready, so one call can finish the handshake and handle
    // several commands.
    while (impl->advance()) {
    }
    return false;
}

bool RealtimeProtocol::notDone() { return impl->state != kExited; }

int RealtimeProtocol::state() const { return impl->state; }

const char* RealtimeProtocol::stateName() const { return kStateNames[impl->state]; }

bool RealtimeProtocol::inStage2() const { return impl->state == kStage2; }

bool RealtimeProtocol::starting() const { return impl->state != kGoAhead && impl->state != kExited; }

bool RealtimeProtocol::running() const { return impl->state != kExited; }

bool RealtimeProtocol::streaming() const { return impl->state == kGoAhead || impl->state == kReadingThreshold; }

bool RealtimeProtocol::endedWithoutError() const { return impl->state == kExited && !impl->error; }

bool RealtimeProtocol::waitingForTimecodeAnswer() const {
    // stage2 keeps its last value after the handshake, so the state has to be tested with it; the
    // same holds for the two queries below.
    return impl->state == kStage2 && impl->timecodeWanted && impl->stage2 == kAwaitAnswer;
}

bool RealtimeProtocol::waitingForReady() const {
    return impl->state == kStage2 && impl->timecodeWanted && impl->stage2 == kAwaitReadyCall;
}

bool RealtimeProtocol::waitingForGoAhead() const {
    return impl->state == kStage2 && impl->timecodeWanted && impl->stage2 == kAwaitGoAhead;
}

bool RealtimeProtocol::timecodeWanted() const { return impl->timecodeWanted; }

int RealtimeProtocol::frameRate() const { return impl->rate; }

bool RealtimeProtocol::monitorRequested(int type) const {
    return type >= 0 && type < kRealtimeMonitorTypes && impl->monitors[type];
}

const RealtimeProtocol::Options& RealtimeProtocol::options() const { return impl->options; }

bool RealtimeProtocol::prefixFrames() const { return impl->prefixFrames; }

BhSocketInterface& RealtimeProtocol::socket() const { return *impl->socket; }

const BtDArray<int>& RealtimeProtocol::cameras() const { return impl->cameras; }

void RealtimeProtocol::setOptionsAndStream(const Options& options) {
    // Replaces all the options, verbose included, while the rate keeps the value it had.
    impl->options = options;
    impl->state = kGoAhead;
}

void RealtimeProtocol::setVerbose(bool verbose) { impl->options.verbose = verbose; }

void RealtimeProtocol::startStreaming() { impl->state = kGoAhead; }

bool RealtimeProtocol::sendFrame(const AbstractGlobFrame& frame, const BtTimecode& timecode,
                                 const FrameMaskData& masks) {
    // Relies on the numeric order of State: the three states from kGoAhead to kReadingMessage all
    // allow frames, so a half-received command does not hold up the stream.
    if (impl->state < kGoAhead || impl->state > kReadingMessage)
        return false;
    const ClientGlobs client(frame, impl->cameras);
    if (sendRealtimeFrame(*impl->socket, client, timecode, impl->options.compact, impl->options.timecodeSource,
                          masks, impl->prefixFrames))
        return true;
    // Part of the frame may already be out, and the client could not find the start of the next
    // one, so the stream cannot go on.
    impl->fail();
    return false;
}

void RealtimeProtocol::sendReady() {
    if (impl->state == kExited || impl->readyRequested)
        return;
    impl->readyRequested = true;
    // In any earlier step the flag alone is enough: advanceStage2() writes the ready byte once the
    // answer is in.
    if (impl->state == kStage2 && impl->timecodeWanted && impl->stage2 == kAwaitReadyCall)
        impl->writeReady();
}

void RealtimeProtocol::abort() {
    if (impl->state == kExited)
        return;
    // Written directly, not through Impl::write(), which would set the error flag on failure. The
    // result does not matter since the protocol ends either way, and unlike fail() this leaves the
    // socket open.
    writeByte(*impl->socket, kAbortByte);
    impl->state = kExited;
}

}  // namespace BhDovraProtocol
