// BhAbstractDovraRealtimeClient: scan mode on the wire: the realtime stream's start handshake and its glob frames.
#include "hostclient/BhAbstractDovraRealtimeClient.h"

#include <cstdint>
#include <cstring>
#include <ostream>

#include "hostclient/BhDovraCameraCount.h"
#include "hostclient/BhDovraEcho.h"
#include "hostclient/BhDovraFramePrefix.h"
#include "hostclient/BhDovraReadWrite.h"
#include "hostclient/BhDovraStreamMessages.h"
#include "hostclient/BhDovraTimecode.h"
#include "hostclient/BhStreamReceive.h"
#include "toolkit/BtArray.h"
#include "toolkit/BtOS.h"

namespace {

// A refused glob list is dropped at least this many bytes at a time.
constexpr int kDiscardChunkBytes = 1024;
constexpr double kMicrosecondsPerSecond = 1000000.0;
// The receipt-gap tolerance is this many seconds at one frame per second.
constexpr float kReceiptGapFactor = 0.6f;

constexpr const char* kStartFailed = "Unable to start realtime connection.";

// A start that failed on the host of index failedHost names it above the start's sentence; the
// sentence alone when no host was found at fault.
void reportStartFailedOn(BhAbstractDovraRealtimeClient::RealtimeClientIPHostInterface& hosts, int failedHost,
                         BtExceptionHandler& status) {
    // failedHost is -1 when the caller found no host at fault. The range check keeps such an index
    // from reaching hosts.host.
    if (failedHost < 0 || failedHost >= hosts.hostCount()) {
        status.addError(kStartFailed);
        return;
    }
    BhReportStartFailedOn(status, kStartFailed, "realtime", hosts.host(failedHost).name);
}

// Wall time as a count of clock ticks, rounded down: at 100 ticks per second, 2 s and 500000 µs
// give 200 + 50 = 250. The microseconds are widened before the multiplication, whose product can
// exceed 32 bits.
int64_t clockTicks(BtClockInterface& wallClock, long ticksPerSecond) {
    const BtWallTime now = wallClock.now();
    return now.seconds * ticksPerSecond + static_cast<int64_t>(now.microseconds) * ticksPerSecond / 1000000;
}

// Builds the value from its most significant byte down, so the result does not depend on this
// machine's byte order: 3F 80 00 00 gives 1.0.
float bigEndianFloat(const unsigned char* p) {
    const uint32_t bits = (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
                          (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
    float value;
    // The bits are copied because reading a uint32_t through a float pointer is undefined
    // behaviour.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

typedef BhDovraProtocol::Decoded Decoded;

// The host's read error as the host record reads it.
const char* readErrorText(BhIPHost::Host& record) {
    return record.isPlainFile() ? "File read error" : "Socket read error";
}

// receiveFrameBytes for an item of length bytes; false with the host's read error on status when
// the item did not arrive whole.
bool receiveWhole(BhAbstractDovraRealtimeClient::RealtimeClientIPHostInterface& hosts, int hostIndex, size_t length,
                  BtExceptionHandler& status) {
    // length counts from the start of the receive buffer, bytes already held included. It is the
    // total the item needs, not the number still to come.
    if (hosts.receiveFrameBytes(hostIndex, static_cast<int>(length)) >= static_cast<int>(length))
        return true;
    status.addError(readErrorText(hosts.host(hostIndex)));
    return false;
}

// Drops length bytes of the host's stream, receiving them in pieces of what the buffer holds; false
// with the host's read error on status when they do not all arrive.
bool skipStream(BhAbstractDovraRealtimeClient::RealtimeClientIPHostInterface& hosts, int hostIndex, size_t length,
                BtExceptionHandler& status) {
    // Each round takes what is held off the buffer and asks for the next piece. For 3000 bytes
    // with 500 held, 500 go first, then pieces of 1024, 1024 and 452.
    BhStreamBuffer& in = hosts.host(hostIndex).received;
    for (;;) {
        const size_t held = static_cast<size_t>(in.size());
        if (held >= length) {
            // Only the remaining length is taken here, so bytes of whatever follows the dropped
            // item stay in the buffer.
            in.consume(static_cast<int>(length));
            return true;
        }
        in.consume(static_cast<int>(held));
        length -= held;
        // Never more than what is left to drop, or the call would wait for bytes the host may not
        // send until later.
        const int piece = length < kDiscardChunkBytes ? static_cast<int>(length) : kDiscardChunkBytes;
        if (hosts.receiveFrameBytes(hostIndex, piece) < piece) {
            status.addError(readErrorText(hosts.host(hostIndex)));
            return false;
        }
    }
}

// The largest frame a host can send: every camera with the most globs, and the timecode.
constexpr size_t kMaxFrameBytes =
    BhDovraProtocol::kTimecodeBytes +
    size_t(BhDovraProtocol::kMaxCamerasPerHost) *
        (BhDovraProtocol::kGlobCountBytes + size_t(BhDovraProtocol::kMaxGlobsPerCamera) * BhDovraProtocol::kFullGlobBytes);

// Dropping frames held costs little: the reading time is looked at once for this many.
constexpr int kDropsPerLook = 64;

// Whether byte can begin the next frame of a host with in-stream messages.
bool beginsPrefixedFrame(unsigned char byte) {
    return byte == BhDovraProtocol::kMessagePrefix || byte == BhDovraProtocol::kFramePrefix;
}

} // namespace

// Runs the handshake with the object's own host interface, clock and debug stream; startConnection
// takes them as parameters.
bool BhAbstractDovraRealtimeClient::start(BtExceptionHandler& status) {
    return startConnection(hostInterface(), clock(), status, debugStream());
}

bool BhAbstractDovraRealtimeClient::startConnection(RealtimeClientIPHostInterface& hosts, BtClockInterface& wallClock,
                                                    BtExceptionHandler& status, std::ostream& debug) {
    if (!hosts.connectSockets(status)) {
        debug << "Couldn't connect sockets\n";
        return false;
    }
    if (_initialProtocol(hosts, wallClock, status, debug))
        return true;
    debug << "Realtime::startConnection: _initialProtocol failed\n";
    // The handshake may have chosen a timecode supplier before it failed. Left set, it would make
    // the next start answer every host's timecode question with a no.
    timecodeHost = BtNullable<int>();
    hosts.closeSockets();
    return false;
}

bool BhAbstractDovraRealtimeClient::_initialProtocol(RealtimeClientIPHostInterface& hosts, BtClockInterface& wallClock,
                                                     BtExceptionHandler& status, std::ostream& debug) {
    // Only an error the support check adds counts: an older one on the process-wide handler, such
    // as the reason masks could not be read, must not stop the stream.
    const BtExceptionHandler::Message* before = BtGlobalExceptionHandler.top();
    if (!hosts.checkRealtimeSupport()) {
        status.addError(kStartFailed);
        return false;
    }
    // The check passed but left an error on the process-wide handler. That error is the reason for
    // the failure, so the start sentence is not added.
    if (BtGlobalExceptionHandler.errorAddedSince(before))
        return false;
    if (!hosts.setupWantedCameras(status))
        return false;
    // A host that refuses the start closes its connection, which the next write or read to it
    // finds: whichever step that is, the failure names the host under the sentence.
    int failedHost = -1;
    if (!hosts.writeCharToHosts(BhDovraProtocol::kStartRealtimeByte, status, failedHost) ||
        !hosts.writeCharToHosts(BhDovraProtocol::kTimecodeWantedByte, status, failedHost)) {
        reportStartFailedOn(hosts, failedHost, status);
        return false;
    }
    // A requested rate other than 30 is sent as 60.
    const int rateByte = requestedRate == 30 ? BhDovraProtocol::kRate30Byte : BhDovraProtocol::kRate60Byte;
    if (!hosts.writeCharToHosts(rateByte, status, failedHost)) {
        debug << "Write error\n";
        reportStartFailedOn(hosts, failedHost, status);
        return false;
    }

    const int count = hosts.hostCount();
    // A host is marked here once it has sent its ready byte or is found disabled. The wait ends
    // when all are marked.
    BtArray<bool> answered;
    answered.setSize(count);
    for (int i = 0; i < count; ++i)
        answered[i] = false;
    int answeredCount = 0;
    const long ticksPerSecond = BtClockTicksPerSecond();
    const int64_t startTicks = clockTicks(wallClock, ticksPerSecond);
    // The hosts answer in any order; every pass takes at most one byte from each host that has one.
    while (answeredCount < count) {
        // The division is done on integers, so elapsed moves in whole seconds: 5.9 seconds count
        // as 5. With the strict comparison below, a limit of 10 would run out at 11 seconds.
        const float elapsed = static_cast<float>((clockTicks(wallClock, ticksPerSecond) - startTicks) / ticksPerSecond);
        if (elapsed > kReadyWaitSeconds) {
            debug << "No response for " << elapsed << " seconds.\n";
            // Finds the silent host with the highest index. Index 0 needs no test: the loop runs
            // only while some host is unanswered, so if all the others have answered it is host 0.
            int silent = count - 1;
            while (silent > 0 && answered[silent])
                --silent;
            status.addError("No response from " + hosts.host(silent).name.printable() + ".");
            return false;
        }
        for (int i = 0; i < count; ++i) {
            if (answered[i])
                continue;
            // A disabled host will send no ready byte, so it counts as answered. Otherwise it
            // would hold the start until the time ran out.
            if (hosts.hostIsDisabled(i)) {
                answered[i] = true;
                ++answeredCount;
                continue;
            }
            if (!hosts.hostHasInput(i))
                continue;
            const int byte = hosts.readByte(i, status);
            if (byte < 0) {
                status.addError("Error reading ready response.");
                reportStartFailedOn(hosts, i, status);
                return false;
            }
            // The question does not mark the host as answered; its ready byte must still come, in
            // a later pass.
            if (byte == BhDovraProtocol::kTimecodeQuestion) {
                const BtExceptionHandler::Message* before = status.top();
                const bool supplier = timecodeHost.isNull;
                // The first host to ask is told to supply the timecode and later ones are told not
                // to, so one host at most puts a timecode in its frames.
                hosts.writeByte(i, supplier ? BhDovraProtocol::kSupplyTimecodeByte : BhDovraProtocol::kNoTimecodeByte,
                                status);
                if (status.errorAddedSince(before)) {
                    reportStartFailedOn(hosts, i, status);
                    return false;
                }
                // Recorded only after the answer was written without error, since readTimecode and
                // dropStaleFrames expect a timecode in the frames of the host recorded here.
                if (supplier)
                    timecodeHost = i;
            } else if (byte == BhDovraProtocol::kReadyByte) {
                answered[i] = true;
                ++answeredCount;
            } else if (byte == BhDovraProtocol::kAbortByte) {
                // One host's abort ends the start for all of them; startConnection then closes
                // every socket.
                status.addError("Host " + hosts.host(i).name.printable() + " aborted.");
                return false;
            } else {
                // A stray byte is dropped and the wait goes on. It does not extend the time
                // allowed, which is measured from startTicks.
                debug << "Unexpected character '" << BhDovraProtocol::echoedByte(static_cast<unsigned char>(byte))
                      << "' received while waiting for ready response.\n";
            }
        }
    }

    debug << "Sent go ahead\n";
    // Sent only after every host is ready or disabled, so that no host begins its stream while
    // another is still in the handshake.
    if (!hosts.writeCharToHosts(BhDovraProtocol::kGoAheadByte, status, failedHost)) {
        reportStartFailedOn(hosts, failedHost, status);
        return false;
    }
    // A host that has gone away often takes the go-ahead byte into its socket's buffer and only
    // the next send finds the connection broken.
    if (!hosts.enableRectangularMasksMonitor(failedHost) ||
        !hosts.sendMessageToRealtimeHosts(BhDovraProtocol::monitorMessage(BhDovraProtocol::kOnlineStatesMonitor),
                                          failedHost)) {
        status.addError("Socket write error");
        reportStartFailedOn(hosts, failedHost, status);
        return false;
    }
    // Clearing the totals makes readFrame time the first kTimedFrames frames of this connection,
    // and repeat the synchronization check after every start.
    receiptGapTotal = 0;
    receiptGapFrames = 0;
    receiptGapWaits.resize(count);
    hostDroppedFrames.resize(count);
    hostCatchUpsOutOfTime.resize(count);
    for (int i = 0; i < count; ++i) {
        receiptGapWaits[i] = 0;
        hostDroppedFrames[i] = 0;
        hostCatchUpsOutOfTime[i] = 0;
    }
    return true;
}

// Reads one frame from all hosts: waits for input, drops old frames if readingTime is given, then
// reads the timecode and one glob list per camera. Failures show only as errors on status; globs
// may then hold lists of this frame beside older ones.
void BhAbstractDovraRealtimeClient::readFrame(BtDArray<GlobList>& globs, BtNullable<BtTimecode>& timecode,
                                              BhIPHost::RealtimeMessageHandlerInterface& messages,
                                              BtExceptionHandler& status, bool printGlobCounts,
                                              ReadingTimeInterface* readingTime) {
    RealtimeClientIPHostInterface& hosts = hostInterface();
    const int cameras = hosts.totalCameraCount();
    // The array grows but is never shrunk here, so entries beyond the current camera count may be
    // left from earlier and must not be taken as part of this frame.
    if (globs.size < cameras)
        globs.resize(cameras);
    // Waiting comes before the clock is read, so the idle time between two frames does not count
    // as receipt gap.
    hosts.waitForInput();
    int failedHost = -1;
    // Frames dropped are not timed: the receipt gap is the arrival of the frame read.
    bool read = readingTime == nullptr || catchUp(messages, status, *readingTime, failedHost);
    const bool timed = read && receiptGapFrames < kTimedFrames;
    BtWallTime t0 = {0, 0};
    if (timed) {
        t0 = clock().now();
        // Subtracting each host's running wait now and adding it after the frame leaves the
        // frame's own share: 5000 µs before and 8000 µs after add 3000.
        countReceiptWaits(hosts, -1);
    }
    if (read)
        read = readFrameData(globs, cameras, timecode, messages, status, printGlobCounts, failedHost);
    // Called whether or not the read succeeded, and before the waits are added back, so that each
    // subtraction above is matched by an addition even for a failed frame.
    hosts.finishFrame();
    if (timed)
        countReceiptWaits(hosts, 1);
    if (!read) {
        if (failedHost >= 0 && failedHost < hosts.hostCount())
            BhReportStreamHost(status, hosts.host(failedHost).name);
        return;
    }
    // timeFrame fails only on the last timed frame, when the hosts are out of step. The globs and
    // the timecode have been filled in by then; the error on status is what tells the caller.
    if (timed && !timeFrame(t0, hosts, status, debugStream()))
        return;
    if (printGlobCounts)
        debugStream() << "\n";
}

// Brings each enabled live host up to its newest whole frame before the real read. False only when
// a message or prefix could not be read, with failedHost set; running out of time is not a
// failure.
bool BhAbstractDovraRealtimeClient::catchUp(BhIPHost::RealtimeMessageHandlerInterface& messages,
                                            BtExceptionHandler& status, ReadingTimeInterface& readingTime,
                                            int& failedHost) {
    RealtimeClientIPHostInterface& hosts = hostInterface();
    bool late = false;
    for (int i = 0; i < hosts.hostCount(); ++i) {
        if (hosts.hostIsDisabled(i) || hosts.host(i).isPlainFile())
            continue;
        const CatchUp outcome = dropStaleFrames(i, messages, status, readingTime, late);
        if (outcome == kCatchUpFailed) {
            failedHost = i;
            return false;
        }
        // Once late is set, dropStaleFrames no longer returns kCatchUpOutOfTime, so at most one
        // host is counted per call: the one on which the time ran out.
        if (outcome == kCatchUpOutOfTime && i < hostCatchUpsOutOfTime.size)
            ++hostCatchUpsOutOfTime[i];
        // The remaining hosts are still visited with late set. They get a short catch-up, so that
        // they do not stay further behind than the hosts before them.
        late = late || outcome == kCatchUpOutOfTime;
    }
    return true;
}

// Drops frames from the front of one host's buffer as long as something follows them, which leaves
// the newest for the normal read. With late set the clock is ignored, and the socket is looked at
// once at most.
BhAbstractDovraRealtimeClient::CatchUp BhAbstractDovraRealtimeClient::dropStaleFrames(
    int hostIndex, BhIPHost::RealtimeMessageHandlerInterface& messages, BtExceptionHandler& status,
    ReadingTimeInterface& readingTime, bool late) {
    RealtimeClientIPHostInterface& hosts = hostInterface();
    BhIPHost::Host& record = hosts.host(hostIndex);
    BhStreamBuffer& in = record.received;
    const bool prefixed = record.realtimeMessages;
    const bool timecode = !timecodeHost.isNull && timecodeHost.value == hostIndex;
    const int cameras = record.cameraCount();
    bool looked = false;
    int drops = 0;
    for (;;) {
        const Decoded frame = measureFrame(in.begin(), in.end(), prefixed, timecode, cameras);
        // Nothing is consumed for a frame that cannot be measured. The normal read meets the same
        // bytes and reports what is wrong with them.
        if (frame.outcome == Decoded::kRefused)
            return kCaughtUp;
        // A frame is old only if at least one byte follows it: a 100-byte frame is kept with 100
        // bytes held and may be dropped with 101.
        const bool followed = frame.outcome == Decoded::kComplete && static_cast<size_t>(in.size()) > frame.length;
        if (!followed) {
            // What the socket holds may show this frame to be old.
            const int held = in.size();
            // Before time is up the socket may be looked at again and again. A late host gets a
            // single look, then keeps what it has.
            if (late ? looked : readingTime.over())
                return late ? kCaughtUp : kCatchUpOutOfTime;
            // No growth means the socket had nothing more waiting, so the frame at the front,
            // whole or not, is the newest one.
            if (hosts.receiveWaiting(hostIndex) <= held)
                return kCaughtUp;
            looked = true;
            continue;
        }
        // If the next byte cannot begin a frame, the measured length and the stream do not agree.
        // The frame is then kept for the normal read, not skipped on that length.
        if (prefixed && !beginsPrefixedFrame(in.begin()[frame.length]))
            return kCaughtUp;
        // The clock is asked at drops 0, 64, 128 and so on, and not at all for a late host.
        if (!late && drops % kDropsPerLook == 0 && readingTime.over())
            return kCatchUpOutOfTime;
        // The prefix is read, not skipped, so that messages in front of a dropped frame still
        // reach the handler.
        const int before = in.size();
        if (!hosts.readHostFramePrefix(hostIndex, messages, status))
            return kCatchUpFailed;
        // The prefix read has already taken its own bytes, so only the rest of the frame goes.
        // With a frame of 500 and 800 held, a prefix of 20 leaves 780; 500 - 20 = 480 more are
        // consumed and 320 - 20 = 300 remain.
        in.consume(static_cast<int>(frame.length) - (before - in.size()));
        ++drops;
        ++droppedFrames;
        if (hostIndex < hostDroppedFrames.size)
            ++hostDroppedFrames[hostIndex];
    }
}

// Finds the length of the frame at begin without consuming or storing anything. A needs-more
// result carries the total wanted from begin, not the missing part. With a prefix the length comes
// from the frame word; without one it is added up camera by camera.
BhDovraProtocol::Decoded BhAbstractDovraRealtimeClient::measureFrame(const unsigned char* begin,
                                                                     const unsigned char* end, bool prefixed,
                                                                     bool timecode, int cameras) {
    const size_t given = static_cast<size_t>(end - begin);
    size_t offset = 0;
    if (prefixed) {
        for (;;) {
            BhDovraProtocol::PrefixItem item;
            const Decoded decoded = BhDovraProtocol::decodePrefixItem(begin + offset, end, item);
            if (decoded.outcome == Decoded::kNeedsMore)
                return Decoded::needsMore(offset + decoded.length);
            if (decoded.outcome == Decoded::kRefused)
                return Decoded::refused(0);
            offset += decoded.length;
            // Messages may stand in front of the frame start. Their lengths stay in offset, so
            // they count as part of the frame they precede.
            if (item.kind != BhDovraProtocol::PrefixItem::kFrameStart)
                continue;
            // A length no host can reach is refused at once, so the caller does not go on
            // collecting bytes for it.
            if (item.frameWord > kMaxFrameBytes)
                return Decoded::refused(0);
            const size_t total = offset + item.frameWord;
            return given < total ? Decoded::needsMore(total) : Decoded::complete(total);
        }
    }
    if (timecode) {
        // A wrong tag is refused as soon as the first byte is there; with nothing held yet, the
        // checks below ask for more.
        if (given > 0 && begin[0] != BhDovraProtocol::kTimecodeTag)
            return Decoded::refused(0);
        // Added even if these bytes are not all held: the next count check, or the last line when
        // there are no cameras, compares offset with what was given.
        offset += BhDovraProtocol::kTimecodeBytes;
    }
    for (int camera = 0; camera < cameras; ++camera) {
        if (given < offset + BhDovraProtocol::kGlobCountBytes)
            return Decoded::needsMore(offset + BhDovraProtocol::kGlobCountBytes);
        // The count is big-endian: bytes 01 and 2C give 256 + 44 = 300.
        const int n = begin[offset] << 8 | begin[offset + 1];
        if (n > kMaxGlobsPerCamera)
            return Decoded::refused(0);
        offset += BhDovraProtocol::kGlobCountBytes + static_cast<size_t>(n) * BhDovraProtocol::kFullGlobBytes;
    }
    // A list cut short before the last camera is caught by the next camera's count check; this
    // comparison catches a cut in the last list.
    return given < offset ? Decoded::needsMore(offset) : Decoded::complete(offset);
}

// The order is that of the wire: prefixes and timecode first, then the lists by rising camera
// number. A failure leaves the lists after it unread.
bool BhAbstractDovraRealtimeClient::readFrameData(BtDArray<GlobList>& globs, int cameras,
                                                  BtNullable<BtTimecode>& timecode,
                                                  BhIPHost::RealtimeMessageHandlerInterface& messages,
                                                  BtExceptionHandler& status, bool printGlobCounts, int& failedHost) {
    if (!readTimecode(timecode, messages, status, failedHost))
        return false;
    for (int camera = 1; camera <= cameras; ++camera) {
        GlobList& list = globs[camera - 1];
        // readGlobList returns nothing, so an error newer than this mark is the only sign that it
        // failed.
        const BtExceptionHandler::Message* before = status.top();
        readGlobList(list, camera, status);
        if (status.errorAddedSince(before)) {
            status.addError("Unable to read globlist.");
            failedHost = hostInterface().hostIndexForCamera(camera, nullptr);
            return false;
        }
        if (printGlobCounts)
            debugStream() << list.count << ' ';
    }
    return true;
}

bool BhAbstractDovraRealtimeClient::timeFrame(const BtWallTime& t0, RealtimeClientIPHostInterface& hosts,
                                              BtExceptionHandler& status, std::ostream& debug) {
    const BtWallTime t1 = clock().now();
    // The microsecond difference may be negative and still gives the right sum: from 10.9 s to
    // 11.1 s is 1 - 0.8 = 0.2 s.
    const double gap = static_cast<double>(t1.seconds - t0.seconds) +
                       static_cast<double>(t1.microseconds - t0.microseconds) / kMicrosecondsPerSecond;
    debug << "receipt gap: " << gap << "\n";
    receiptGapTotal += gap;
    ++receiptGapFrames;
    // The average is judged once, on the frame that completes kTimedFrames; after that readFrame
    // stops timing.
    if (receiptGapFrames < kTimedFrames)
        return true;
    const float average = static_cast<float>(receiptGapTotal / receiptGapFrames);
    const float tolerance = receiptGapTolerance();
    debug << "receipt_gap_avg=" << static_cast<double>(average) << "\n";
    debug << "receipt_gap_tolerance=" << static_cast<double>(tolerance) << "\n";
    // A single host has no other to be out of step with, so its average is printed but never
    // refused.
    if (hosts.hostCount() > 1 && average > tolerance) {
        status.addError("Cameras failed to synchronize.");
        status.reportError("Error synchronizing hosts %s.", outOfStepHostNames(hosts, tolerance).cStr());
        return false;
    }
    return true;
}

// Names the hosts whose own waits exceed the tolerance over the timed frames, or every host when
// none does.
BtStr BhAbstractDovraRealtimeClient::outOfStepHostNames(RealtimeClientIPHostInterface& hosts, float tolerance) {
    // The waits are sums in microseconds, so the tolerance per frame is scaled to match: 0.01 s
    // over 10 frames gives 100000.
    const double limit = static_cast<double>(tolerance) * kMicrosecondsPerSecond * receiptGapFrames;
    BtStr late("");
    BtStr all("");
    for (int i = 0; i < hosts.hostCount(); ++i) {
        const BtStr name = hosts.host(i).name.printable();
        all.append(i == 0 ? "" : ", ");
        all.append(name.cStr());
        if (i < receiptGapWaits.size && static_cast<double>(receiptGapWaits[i]) > limit) {
            late.append(late.length() == 0 ? "" : ", ");
            late.append(name.cStr());
        }
    }
    // A gap that no host's wait explains is the whole frame's.
    return late.length() > 0 ? late : all;
}

// Adds each host's running wait to its total with the given sign; readFrame calls it with -1
// before a frame and 1 after it.
void BhAbstractDovraRealtimeClient::countReceiptWaits(RealtimeClientIPHostInterface& hosts, int sign) {
    for (int i = 0; i < hosts.hostCount() && i < receiptGapWaits.size; ++i)
        receiptGapWaits[i] += sign * hosts.host(i).streamWaitMicroseconds;
}

// Reads the frame prefixes of the hosts and then the supplier's timecode. The prefixes must go
// first even when no host supplies one, since the glob lists follow them. Without a supplier the
// caller's timecode is left as it was.
bool BhAbstractDovraRealtimeClient::readTimecode(BtNullable<BtTimecode>& timecode,
                                                 BhIPHost::RealtimeMessageHandlerInterface& messages,
                                                 BtExceptionHandler& status, int& failedHost) {
    RealtimeClientIPHostInterface& hosts = hostInterface();
    if (!hosts.readFramePrefix(messages, status, failedHost))
        return false;
    if (timecodeHost.isNull)
        return true;
    BhStreamBuffer& in = hosts.host(timecodeHost.value).received;
    BtNullable<BtTimecode> parsed;
    // Each round decodes from the start of the buffer; if bytes are missing, it receives up to the
    // length the decoder asked for and tries again.
    for (;;) {
        const Decoded decoded = BhDovraProtocol::decodeTimecode(in.begin(), in.end(), parsed, debugStream());
        if (decoded.outcome == Decoded::kComplete) {
            in.consume(static_cast<int>(decoded.length));
            break;
        }
        if (!receiveWhole(hosts, timecodeHost.value, decoded.length, status))
            break;
    }
    // The loop's exits all lead here, and parsed tells them apart: it is null after a failed
    // receive as well as after bytes that gave no timecode.
    if (parsed.isNull) {
        status.addError("Error reading timecode.");
        failedHost = timecodeHost.value;
        return false;
    }
    timecode = parsed;
    return true;
}

// Reads one camera's list from the front of its host's buffer, so the cameras of a host must be
// read in order. On an error globs keeps its previous count and points.
void BhAbstractDovraRealtimeClient::readGlobList(GlobList& globs, int camera, BtExceptionHandler& status) {
    RealtimeClientIPHostInterface& hosts = hostInterface();
    const int hostIndex = hosts.hostIndexForCamera(camera, nullptr);
    // A camera without an enabled host gives an empty list and no error, so the other cameras'
    // frame can still be read.
    if (hostIndex < 0 || hosts.hostIsDisabled(hostIndex)) {
        globs.count = 0;
        return;
    }
    BhStreamBuffer& in = hosts.host(hostIndex).received;
    // The count is fetched apart from the list so that a stream ending here is reported with the
    // camera's number.
    if (in.size() < BhDovraProtocol::kGlobCountBytes) {
        const int held = hosts.receiveFrameBytes(hostIndex, BhDovraProtocol::kGlobCountBytes);
        if (held < BhDovraProtocol::kGlobCountBytes) {
            BhDovraProtocol::reportShortRead(BhDovraProtocol::kGlobCountBytes, held);
            status.reportError("Unable to read number of globs for camera %d.", camera);
            return;
        }
    }
    for (;;) {
        const Decoded decoded = decodeGlobList(in.begin(), in.end(), globs);
        if (decoded.outcome == Decoded::kComplete) {
            in.consume(static_cast<int>(decoded.length));
            return;
        }
        if (decoded.outcome == Decoded::kRefused) {
            // The whole list is taken off the stream even when it is refused, so the host's stream
            // stays at the end of the list.
            if (!skipStream(hosts, hostIndex, decoded.length, status))
                return;
            // Turns the length back into the count the host sent: the total less the count field,
            // divided by the size of one glob.
            const int n = static_cast<int>((decoded.length - BhDovraProtocol::kGlobCountBytes) /
                                           BhDovraProtocol::kFullGlobBytes);
            status.reportError("Got %d globs.", n);
            status.reportError("Glob limit exceeded in camera %d of host %s.", camera,
                               hosts.host(hostIndex).name.printable().cStr());
            return;
        }
        if (!receiveWhole(hosts, hostIndex, decoded.length, status))
            return;
    }
}

// Decodes a list only when all of it is held; before that globs is untouched. Unlike measureFrame,
// a refusal carries the list's full length, which readGlobList needs to skip it.
BhDovraProtocol::Decoded BhAbstractDovraRealtimeClient::decodeGlobList(const unsigned char* begin,
                                                                       const unsigned char* end, GlobList& globs) {
    const size_t given = static_cast<size_t>(end - begin);
    if (given < BhDovraProtocol::kGlobCountBytes)
        return Decoded::needsMore(BhDovraProtocol::kGlobCountBytes);
    const int n = begin[0] << 8 | begin[1];
    const size_t total =
        BhDovraProtocol::kGlobCountBytes + static_cast<size_t>(n) * BhDovraProtocol::kFullGlobBytes;
    // Tested before the bytes held, so an oversized list is refused from its count alone and never
    // reaches the loop that writes points.
    if (n > kMaxGlobsPerCamera)
        return Decoded::refused(total);
    if (given < total)
        return Decoded::needsMore(total);
    const unsigned char* record = begin + BhDovraProtocol::kGlobCountBytes;
    for (int i = 0; i < n; ++i, record += BhDovraProtocol::kFullGlobBytes) {
        // x and y are the first two floats of a record. The loop advances by the full record size,
        // so whatever follows them is passed over.
        globs.points[i].x = bigEndianFloat(record);
        globs.points[i].y = bigEndianFloat(record + 4);
    }
    globs.count = n;
    return Decoded::complete(total);
}

// Forgets the timecode supplier with the connection, so that the next start can choose one afresh.
void BhAbstractDovraRealtimeClient::stop() {
    hostInterface().closeSockets();
    timecodeHost = BtNullable<int>();
}

// The tolerance in seconds per frame, which shrinks as the rate rises: 0.6 / 30 = 0.02 and 0.6 /
// 60 = 0.01.
float BhAbstractDovraRealtimeClient::receiptGapTolerance() const {
    return kReceiptGapFactor / static_cast<float>(requestedRate);
}
