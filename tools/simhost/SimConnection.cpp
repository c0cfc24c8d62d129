// SimConnection: one client connection of a simulated host: its commands, its stream and its misbehaviour.
#include "tools/simhost/SimConnection.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <limits>
#include <sstream>

#include <sys/socket.h>
#include <unistd.h>

#include "hostclient/BhDovraBytes.h"
#include "hostclient/BhDovraCircularMasks.h"
#include "hostclient/BhDovraCommands.h"
#include "hostclient/BhDovraSocketIO.h"
#include "hostclient/BhDovraStreamMessages.h"
#include "hostclient/server/BhDovraCameraMessages.h"
#include "hostclient/server/BhDovraHostMessages.h"
#include "hostclient/server/BhDovraLiveFeatServer.h"
#include "hostclient/server/BhDovraMessageSenders.h"
#include "hostclient/server/BhDovraServerIO.h"
#include "hostclient/server/BhDovraWholeMessage.h"

using namespace BhDovraProtocol;

namespace {

/// Glob counts go out this many times a second.
constexpr int kGlobCountsPerSecond = 10;
/// What the misbehaviour options send.
constexpr int kOversizedGlobs = kMaxGlobsPerCamera + 1;
constexpr int kGarbageBytes = 64;
constexpr int kOversizedReplyLength = 0x7FFFFFFF;
constexpr size_t kReadChunk = 65536;

std::string u16(int value) {
    unsigned char bytes[2];
    unsigned char* p = bytes;
    putUShort(p, value);
    return std::string(reinterpret_cast<char*>(bytes), 2);
}

std::string u32(int value) {
    unsigned char bytes[4];
    unsigned char* p = bytes;
    putInt32(p, value);
    return std::string(reinterpret_cast<char*>(bytes), 4);
}

/// "0x" and the byte in hexadecimal.
std::string hexByte(char byte) {
    std::ostringstream text;
    // Going through unsigned char keeps a byte such as 0xFF from being sign-extended and printed
    // as 0xffffffff.
    text << "0x" << std::hex << int(static_cast<unsigned char>(byte));
    return text.str();
}

/// The name of a config command: the string, or the leading string of the array; "" otherwise.
std::string commandName(const std::string& text) {
    BtJSonValue value;
    // Text that does not parse has no name, so it matches no refused command and still reaches
    // handleConfigCommand.
    if (!parseWholeMessage(text.c_str(), value))
        return "";
    if (value.type == BtJSonValue::String)
        return *value.string;
    const BtJSonValue* first = arrayElement(value, 0);
    return first != nullptr && first->type == BtJSonValue::String ? *first->string : "";
}

}  // namespace

void SimConnection::Unrecognised::handleMessage(const BtStr& text) {
    owner->report(std::string("unknown message: ") + text.cStr());
}

SimConnection::SimConnection(int fd, SimHost& host, const std::string& peer)
    : fd(fd), host(&host), peer(peer), socket(fd, kMaxSimHeldBytes), unrecognised(*this), commands(*this),
      garbage(static_cast<unsigned>(fd)) {}

// The connection owns the descriptor; closing the buffer socket does not close it.
SimConnection::~SimConnection() { ::close(fd); }

// Receives at most one chunk a call, then handles every complete command in the buffer. An
// incomplete one stays in input for the next call.
void SimConnection::readInput(double now) {
    char chunk[kReadChunk];
    const ssize_t got = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return;
    // Zero means the client has finished sending. No more commands are taken, but output already
    // queued still goes out, so done waits until out and delayed are empty; tick or flush sets it
    // later.
    if (got <= 0) {
        if (got < 0)
            report(std::string("read error: ") + std::strerror(errno));
        ending = true;
        done = !wantsWrite() && delayed.empty();
        return;
    }
    if (ending)
        return;
    input.append(chunk, static_cast<size_t>(got));
    while (!ending) {
        // The input mode is asked for again before each command, because handling one can start a
        // stream, and the bytes after it must then be cut by the stream's rules.
        const long length =
            inputCommandLength(inputMode(), reinterpret_cast<const unsigned char*>(input.data()) + consumed,
                           input.size() - consumed, kMaxSimMessageBytes);
        // Zero means the command is not complete yet; its bytes wait for the next receive.
        if (length == 0)
            break;
        if (length < 0) {
            fail("announces more than " + std::to_string(kMaxSimMessageBytes) + " bytes");
            break;
        }
        const std::string command = input.substr(consumed, static_cast<size_t>(length));
        consumed += static_cast<size_t>(length);
        handle(command, now);
    }
    // Handled commands are erased together after the loop: with 10 bytes buffered and two commands
    // of 4, consumed is 8 and 2 bytes stay.
    input.erase(0, consumed);
    consumed = 0;
}

void SimConnection::handle(const std::string& command, double now) {
    switch (mode) {
    case kCommands:
        handleCommand(command, now);
        return;
    case kRealtime:
        host->logLine("realtime " + SimLog::printable(command));
        // The order matters: the held count must be current before the protocol writes, and the
        // command must be in the socket before step() reads it.
        prepareSocket();
        socket.give(command);
        realtime->step();
        emitSocketOutput(now);
        if (!realtime->running())
            fail(realtime->endedWithoutError() ? "realtime stream ended" : "realtime stream failed");
        return;
    case kLiveFeat: {
        host->logLine("livefeat " + SimLog::printable(command));
        prepareSocket();
        socket.give(command);
        std::ostringstream diagnostics;
        const bool ok = checkLiveFeatInputFromClient(socket, cameras(), *host, *this, diagnostics);
        emitSocketOutput(now);
        // Each diagnostic line is reported separately, so that each carries the peer's name.
        std::istringstream lines(diagnostics.str());
        for (std::string line; std::getline(lines, line);)
            report(line);
        // The first byte exists because readInput passes on only commands of positive length.
        if (!ok)
            fail("unexpected live-feature command byte " + hexByte(command[0]));
        return;
    }
    }
}

void SimConnection::handleCommand(const std::string& command, double now) {
    const unsigned char* begin = reinterpret_cast<const unsigned char*>(command.data());
    size_t needed = 0;
    const ByteCommand which = identifyByteCommand(begin, command.size(), needed);
    // Selections, thresholds and config commands are never refused as a whole.
    if (which != kSelectCameraByteCommand && which != kSetThresholdByteCommand && which != kConfigCommandByteCommand &&
        which != kUnknownByteCommand && refuses(byteCommandLetters(which)))
        return;
    // configCommand logs its own text, so a line here would log the command twice.
    if (which != kConfigCommandByteCommand)
        host->logLine(std::string("command ") + byteCommandLetters(which) + " " + SimLog::printable(command));
    // The callbacks of commands get no time argument, so the time is stored before
    // serveByteCommand can call them.
    commands.now = now;
    serveByteCommand(begin, begin + command.size(), *host, *host, commands);
}

void SimConnection::configCommand(const std::string& text, double now) {
    host->logLine("config " + SimLog::printable(text));
    const std::string name = commandName(text);
    if (!name.empty() && host->options().refused.count(name) != 0) {
        report("refusing " + name);
        // The client gets an error reply and the connection goes on, unlike in refuses().
        emitConfigReply(errorReply(kUnsupportedReason), now);
        return;
    }
    const ConfigReply reply =
        handleConfigCommand(text.c_str(), *host, config, true, true, true, socket.peerName(), host->port);
    // The command is kept so that tick can run it again until its final reply; the progress reply
    // still goes out now.
    if (reply.kind == kProgressReply)
        pendingSearch = text;
    emitConfigReply(reply.text, now);
}

const BtDArray<int>& SimConnection::Commands::cameras() { return owner->cameras(); }

void SimConnection::Commands::reply(const std::string& bytes) { owner->emitReply(bytes, now); }

// The position is stored unchecked; sendThisFrame tests its range before any frame uses it.
void SimConnection::Commands::selectCamera(int position) { owner->selected = position; }

void SimConnection::Commands::configCommand(const std::string& text) { owner->configCommand(text, now); }

void SimConnection::Commands::startStream(ByteCommand command) {
    if (command == kStartRealtimeByteCommand) {
        // Created before the mode changes, since the code for realtime mode uses the pointer
        // without a null test.
        owner->realtime.reset(new RealtimeProtocol(owner->socket, *owner->host, owner->cameras(),
                                                   owner->config.realtimeMessages, &owner->unrecognised));
        owner->mode = kRealtime;
    } else {
        owner->mode = kLiveFeat;
    }
}

void SimConnection::Commands::note(const std::string& text) { owner->report(text); }

void SimConnection::Commands::fail(const std::string& reason) { owner->fail(reason); }

// More than a query: when the name is refused it also fails the connection, so the caller must
// stop handling the command.
bool SimConnection::refuses(const std::string& name) {
    if (host->options().refused.count(name) == 0)
        return false;
    fail("refusing " + name);
    return true;
}

void SimConnection::frameTick(int frame, const BtTimecode& timecode, double now) {
    if (ending)
        return;
    // Ready is sent on a frame tick, before the test for streaming below, which therefore sees the
    // state that sendReady leaves behind.
    if (mode == kRealtime && realtime->waitingForReady()) {
        prepareSocket();
        realtime->sendReady();
        emitSocketOutput(now);
    }
    const bool streaming = (mode == kRealtime && realtime->state() >= RealtimeProtocol::kGoAhead &&
                            realtime->running()) ||
                           (mode == kLiveFeat && sendThisFrame());
    // A frame that a slow client has no room for is skipped, not queued, and does not count in
    // streamFrames. The frame numbers in the options therefore count only frames that got past
    // this test.
    if (!streaming || stalled || heldBytes() > kSimFrameBacklogBytes)
        return;
    ++streamFrames;
    const SimHostOptions& options = host->options();
    // With stallFrame 5, five frames go out and the sixth sets stalled, after which no frame
    // follows; 0 stalls at the first frame and a negative value turns this off.
    if (options.stallFrame >= 0 && streamFrames > options.stallFrame) {
        stalled = true;
        return;
    }
    // With pauseFrame 3 and pauseMs 500, the fourth frame sets the pause to end half a second from
    // now. That frame is still built, but emit holds it in delayed until then.
    if (streamFrames == options.pauseFrame + 1) {
        pausedUntil = now + options.pauseMs / 1000.0;
        report("pausing after frame " + std::to_string(options.pauseFrame));
    }
    // Kept for the flood copies and the nonstop flood, which send more frames with the same
    // timecode.
    frameTimecode = timecode;
    const std::string replaced = misbehavingFrame();
    if (!replaced.empty()) {
        emit(replaced, now);
    } else {
        prepareSocket();
        if (mode == kRealtime)
            sendRealtimeCopy(0);
        else
            sendLiveFeatFrame(frame, timecode);
        const std::string bytes = socket.take();
        // Half the frame is queued, so 101 bytes give 50. Setting ending rather than calling fail
        // keeps that half in the queue, and the connection is done only once it has gone out.
        if (streamFrames == options.closeMidFrame) {
            emit(bytes.substr(0, bytes.size() / 2), now);
            report("closing in the middle of frame " + std::to_string(streamFrames));
            ending = true;
            return;
        }
        emit(bytes, now);
        // The frame above was copy 0, so floodFrames 4 adds copies 1 to 3. The backlog is tested
        // before each copy, which cuts the burst short when the client is slow.
        for (int copy = 1; mode == kRealtime && copy < options.floodFrames && heldBytes() <= kSimFrameBacklogBytes;
             ++copy) {
            prepareSocket();
            sendRealtimeCopy(copy);
            emit(socket.take(), now);
        }
    }
    // The overflow flag stays set, so one test here covers the frame and all its copies.
    if (socket.overflowed())
        fail("the client does not read; " + std::to_string(kMaxSimHeldBytes) + " bytes are waiting");
}

void SimConnection::sendRealtimeFrame(const BtTimecode& timecode) {
    // Monitor messages travel inside the stream only when frames are prefixed, and go ahead of the
    // frame; reportChange keeps the same condition.
    if (realtime->prefixFrames()) {
        InStreamMessageSender sender(socket);
        sendMonitorUpdates(sender);
    }
    realtime->sendFrame(host->globFrame(), timecode, host->maskData());
}

void SimConnection::sendRealtimeCopy(int copy) {
    const SimHostOptions& options = host->options();
    // With floodFrames 10 the camera goes offline at copy 5, in the middle of the burst; with 0 or
    // 1 it happens at copy 0. The change is made before the frame is built, so this copy already
    // reflects it.
    if (streamFrames == options.goesOfflineFrame && copy == options.floodFrames / 2)
        host->setOffline(options.goesOfflineCamera);
    sendRealtimeFrame(frameTimecode);
}

bool SimConnection::floodsNonstop(double now) const {
    // The mode is tested before realtime is used, as the pointer is set only when a realtime
    // stream starts. Requiring streamFrames above 0 ensures that frameTick has stored a timecode
    // to repeat.
    return host->options().floodNonstop && mode == kRealtime && realtime->state() >= RealtimeProtocol::kGoAhead &&
           realtime->running() && streamFrames > 0 && !stalled && !ending && now >= pausedUntil;
}

void SimConnection::refillNonstopFlood(double now) {
    if (sent == out.size()) {
        out.clear();
        sent = 0;
    }
    // heldBytes also counts delayed bytes, so frames that emit holds back still count towards the
    // target.
    while (heldBytes() < kSimNonstopFloodBytes) {
        prepareSocket();
        sendRealtimeFrame(frameTimecode);
        emit(socket.take(), now);
    }
}

void SimConnection::sendLiveFeatFrame(int frame, const BtTimecode& timecode) {
    LiveFeatMessageSender sender(socket);
    sendMonitorUpdates(sender);
    // A rate of 60 gives every sixth frame, and 25 gives every second one. A rate below 10 gives
    // 0, which is replaced by 1 below to avoid a division by zero.
    const int every = host->frameRate().value / kGlobCountsPerSecond;
    if (countsMonitor && frame % (every > 0 ? every : 1) == 0)
        sender.send(globCountsMessage(host->maskData(), host->globFrame(), cameras()));
    // The index is in range because frameTick gets here only after sendThisFrame has checked it.
    // It is a position in the client's list, which cameras() turns into the host's camera number.
    const SimCameraImage& image = host->image(cameras()[selected]);
    const LiveFeatImage pixels{image.pixels.data(), image.width, image.height};
    // A copy, so that the protocol function cannot change the caller's timecode.
    BtTimecode once = timecode;
    const BtDArray<Segment>* segments = &image.segments;
    // Declared outside the branch because segments may point to it until the send below.
    BtDArray<Segment> oversized;
    if (oversizing()) {
        // The scene's runs come first, so a client that keeps the front of the list keeps them; the
        // padding runs are empty.
        oversized.resize(kMaxSegmentsPerFrame);
        for (int i = 0; i < oversized.size; ++i)
            oversized[i] = i < image.segments.size ? image.segments[i] : Segment{0, 0, 0};
        segments = &oversized;
    }
    // The qualified name selects the protocol's function instead of this method. A camera without
    // pixels passes a null image, but its segments are still sent.
    BhDovraProtocol::sendLiveFeatFrame(socket, *this, once, image.pixels.empty() ? nullptr : &pixels, *segments);
}

void SimConnection::sendMonitorUpdates(MessageSenderInterface& sender) {
    // In realtime mode the protocol object knows which monitors were requested; in live-feature
    // mode the flags set by the enable methods decide.
    const bool masksWanted = mode == kRealtime ? realtime->monitorRequested(kRectangularMasksMonitor) : masksMonitor;
    const bool statesWanted = mode == kRealtime ? realtime->monitorRequested(kOnlineStatesMonitor) : statesMonitor;
    // Comparing versions merges several changes between two frames into one message with the
    // current masks. Each connection keeps its own version seen, so one client's update does not
    // use up another's.
    if (masksWanted && masksSeen != host->masksVersion()) {
        masksSeen = host->masksVersion();
        sender.send(rectangularMasksMessage(host->currentRectangularMasks(), cameras()));
    }
    if (statesWanted && statesSeen != host->statesVersion()) {
        statesSeen = host->statesVersion();
        sender.send(onlineStatesMessage(host->currentOnlineStates(), cameras()));
    }
}

// Returns the bytes that replace the whole frame, or an empty string when the ordinary frame is to
// be sent. Garbage is tested first and so wins over an oversized frame.
std::string SimConnection::misbehavingFrame() {
    const SimHostOptions& options = host->options();
    if (options.garbageFrame >= 0 && streamFrames >= options.garbageFrame) {
        std::string bytes(kGarbageBytes, '\0');
        for (char& byte : bytes)
            byte = static_cast<char>(garbage());
        return bytes;
    }
    // An oversized live-feature frame is the ordinary frame with a longer list (sendLiveFeatFrame).
    if (!oversizing() || mode == kLiveFeat)
        return "";
    std::string body;
    // The tag and the hours byte are two of the kTimecodeBytes, so two fewer zeros follow.
    if (realtime->options().timecodeSource)
        body += std::string(1, static_cast<char>(kTimecodeTag)) + static_cast<char>(kNoTimecodeHours) +
                std::string(kTimecodeBytes - 2, '\0');
    const int globBytes = realtime->options().compact ? kCompactGlobBytes : kFullGlobBytes;
    // The first camera announces one glob more than kMaxGlobsPerCamera, and the zeros really
    // supply that many globs, so the count and the data agree.
    body += u16(kOversizedGlobs) + std::string(static_cast<size_t>(kOversizedGlobs) * globBytes, '\0');
    // Starts at 1 because the first camera's entry is written above; the other cameras each get a
    // count of zero.
    for (int i = 1; i < cameras().size; ++i)
        body += u16(0);
    // The length covers the body alone, not the prefix byte or the length field itself.
    return realtime->prefixFrames()
               ? std::string(1, static_cast<char>(kFramePrefix)) + u32(static_cast<int>(body.size())) + body
               : body;
}

bool SimConnection::oversizing() const {
    const int from = host->options().oversizedFrame;
    // Holds for this frame and all later ones; a negative setting turns it off.
    return from >= 0 && streamFrames >= from;
}

// Passes a change on at once, without waiting for a frame. A client still in command mode gets
// nothing, and changes during a stall are dropped, not saved.
void SimConnection::reportChange(const SimChange& change, double now) {
    if (ending || stalled)
        return;
    prepareSocket();
    if (mode == kRealtime && realtime->prefixFrames() && realtime->state() >= RealtimeProtocol::kGoAhead &&
        realtime->running()) {
        InStreamMessageSender sender(socket);
        // Uses the camera list held by the realtime protocol, while the live-feature branch uses
        // the connection's own.
        sendCameraMessageToClient(change.camera, &realtime->cameras(), change.message, sender);
    } else if (mode == kLiveFeat && config.liveFeatMessages) {
        LiveFeatMessageSender sender(socket);
        sendCameraMessageToClient(change.camera, &cameras(), change.message, sender);
    }
    emitSocketOutput(now);
}

void SimConnection::tick(double now) {
    // Looking at the front is enough, because emit never queues an entry with an earlier release
    // than the one before it.
    while (!delayed.empty() && delayed.front().release <= now) {
        out += delayed.front().bytes;
        delayed.pop_front();
    }
    if (!pendingSearch.empty() && !ending) {
        const ConfigReply reply =
            handleConfigCommand(pendingSearch.c_str(), *host, config, true, true, true, socket.peerName(), host->port);
        // Further progress replies are not sent, as the client has already had one; clearing the
        // text ends the repetition.
        if (reply.kind == kFinalReply) {
            pendingSearch.clear();
            emitConfigReply(reply.text, now);
        }
    }
    // With nothing left to write, flush may have no work to do, so the end is also tested here.
    if (ending && !wantsWrite() && delayed.empty())
        done = true;
}

void SimConnection::flush(double now) {
    const int trickleMs = host->options().trickleMs;
    // A nonstop flood is refilled once a call, so that the program's other clients are served
    // between its bursts.
    bool refilled = false;
    for (;;) {
        if (!wantsWrite() && !refilled && floodsNonstop(now)) {
            refillNonstopFlood(now);
            refilled = true;
        }
        if (!wantsWrite() || now < nextTrickle)
            break;
        // Trickling sends one byte, and the new nextTrickle then stops the loop: with trickleMs 20
        // at most 50 bytes go out a second.
        const size_t piece = trickleMs > 0 ? 1 : out.size() - sent;
        // Without MSG_NOSIGNAL, writing to a connection the client has closed would raise SIGPIPE,
        // which by default ends the whole process.
        const ssize_t count = ::send(fd, out.data() + sent, piece, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            break;
        if (count <= 0) {
            report(std::string("write error: ") + std::strerror(errno));
            done = true;
            return;
        }
        sent += static_cast<size_t>(count);
        if (trickleMs > 0)
            nextTrickle = now + trickleMs / 1000.0;
    }
    if (sent == out.size()) {
        out.clear();
        sent = 0;
    } else if (sent > kSimFrameBacklogBytes) {
        // Erasing the front moves all the bytes behind it, so it waits until enough have been
        // sent; until then sent marks where the unsent bytes begin.
        out.erase(0, sent);
        sent = 0;
    }
    if (ending && !wantsWrite() && delayed.empty())
        done = true;
}

// The earliest time at which output can go on: with a reply due at 12.0 and the next trickled byte
// at 10.5 it gives 10.5. With nothing waiting it is the largest double.
double SimConnection::nextRelease() const {
    const double reply = delayed.empty() ? std::numeric_limits<double>::max() : delayed.front().release;
    return wantsWrite() && nextTrickle < reply ? nextTrickle : reply;
}

void SimConnection::emit(const std::string& bytes, double now, int delayMs) {
    if (bytes.empty() || done)
        return;
    // Once something is delayed, later bytes must queue behind it even without a delay of their
    // own, or they would overtake it and break the order of the stream.
    if (delayMs > 0 || !delayed.empty() || now < pausedUntil) {
        double release = std::max(now + delayMs / 1000.0, pausedUntil);
        // A reply queued at 10.0 with a delay of 500 ms is due at 10.5; bytes emitted at 10.1
        // without a delay are then also due at 10.5, not earlier.
        if (!delayed.empty() && delayed.back().release > release)
            release = delayed.back().release;
        delayed.push_back(Delayed{release, bytes});
        return;
    }
    out += bytes;
}

void SimConnection::emitSocketOutput(double now, int delayMs) {
    emit(socket.take(), now, delayMs);
    if (socket.overflowed())
        fail("the client does not read; " + std::to_string(kMaxSimHeldBytes) + " bytes are waiting");
}

void SimConnection::emitConfigReply(const BtStr& text, double now) {
    const std::string reply(text.cStr(), static_cast<size_t>(text.length()));
    // Only the announced length changes; the bytes that follow are still the real reply.
    const int length = host->options().oversizedReplies ? kOversizedReplyLength : static_cast<int>(reply.size());
    emitReply(u32(length) + reply, now);
}

void SimConnection::emitReply(const std::string& reply, double now) {
    // Replies do not pass through the socket, so its limit has to be applied here as well.
    if (heldBytes() + reply.size() > kMaxSimHeldBytes) {
        fail("the client does not read; " + std::to_string(kMaxSimHeldBytes) + " bytes are waiting");
        return;
    }
    // The delay is meant for replies, but stream bytes emitted while a reply waits are held behind
    // it too.
    emit(reply, now, host->options().slowRepliesMs);
}

size_t SimConnection::heldBytes() const {
    // With 1000 bytes in out, 400 of them sent, and delayed entries of 200 and 300, 1100 bytes are
    // held.
    size_t held = out.size() - sent;
    for (const Delayed& entry : delayed)
        held += entry.bytes.size();
    return held;
}

// Needed before anything writes to the socket: bytes move between it, out and delayed, and the
// socket counts only its own.
void SimConnection::prepareSocket() { socket.setHeldElsewhere(heldBytes()); }

// Ends the connection at once and discards all waiting output, whereas setting ending alone lets
// it drain. It returns normally, so callers may run on: emit then ignores new bytes, and readInput
// leaves its loop.
void SimConnection::fail(const std::string& reason) {
    report(reason);
    ending = true;
    out.clear();
    sent = 0;
    delayed.clear();
    done = true;
}

void SimConnection::report(const std::string& text) const { host->report(peer + ": " + text); }

const BtDArray<int>& SimConnection::cameras() const {
    // An empty wish list means the host's default cameras, not none.
    return config.wantedCameras.size > 0 ? config.wantedCameras : host->defaultCameras();
}

InputMode SimConnection::inputMode() const {
    if (mode == kCommands)
        return kCommandInput;
    if (mode == kLiveFeat)
        return kLiveFeatInput;
    // The initial state is tested before the handshake stage, since each selects a different way
    // for readInput to cut commands.
    if (realtime->state() == RealtimeProtocol::kInitial)
        return kRealtimeStartInput;
    return realtime->inStage2() ? kRealtimeHandshakeInput : kRealtimeStreamInput;
}

void SimConnection::enableRectangularMasksMonitor() {
    masksMonitor = true;
    // Marks the current masks as seen, so sendMonitorUpdates sends only changes made after this
    // call.
    masksSeen = host->masksVersion();
}

void SimConnection::enableOnlineStatesMonitor() {
    statesMonitor = true;
    statesSeen = host->statesVersion();
}

void SimConnection::enableGlobCountsMonitor() { countsMonitor = true; }

void SimConnection::selectNoCamera() {
    // With -1, sendThisFrame is false and live frames stop until a camera is selected.
    selected = -1;
    host->logLine("live camera none");
}

void SimConnection::selectCamera(int clientCamera) {
    // A position outside the list is stored too and logged as unknown; no frames are sent while it
    // stays out of range.
    selected = clientCamera;
    const BtDArray<int>& list = cameras();
    const bool known = clientCamera >= 0 && clientCamera < list.size;
    host->logLine(std::string("live camera ") + (known ? host->cameraName(list[clientCamera]).cStr() : "unknown"));
}

bool SimConnection::sendThisFrame() { return !stalled && selected >= 0 && selected < cameras().size; }

// Returned by reference, so the caller can change the connection's count directly.
int& SimConnection::unacknowledgedImages() { return unacknowledged; }

void SimConnection::setSendImages(bool on) { images = on; }

bool SimConnection::imagesOn() { return images; }
