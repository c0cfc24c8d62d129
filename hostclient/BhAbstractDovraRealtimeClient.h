// BhAbstractDovraRealtimeClient: scan mode on the wire: the realtime stream's start handshake and its glob frames.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "hostclient/BhDovraDecoded.h"
#include "hostclient/BhDovraWire.h"
#include "hostclient/BhIPHost.h"
#include "toolkit/BtClockInterface.h"
#include "toolkit/BtDArray.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtNullable.h"
#include "toolkit/BtStr.h"
#include "toolkit/BtTimecode.h"

/// Starts the realtime stream on all hosts that hostInterface gives and reads it one frame at a
/// time: the in-stream messages of each host, the frame's timecode and every camera's glob list.
/// For the first kTimedFrames frames after each start it times how long a whole frame takes to
/// arrive and, with several hosts, refuses to go on when they are too far apart to be in step.
///
/// The protocol logic lives here; the hosts, the clock and the debug stream are reached only through
/// the three accessors. Single-threaded; every read blocks on a host's socket.
class BhAbstractDovraRealtimeClient {
public:
    /// The most globs one camera may report in one frame.
    static constexpr int kMaxGlobsPerCamera = BhDovraProtocol::kMaxGlobsPerCamera;
    /// The frames after a start whose arrival is timed.
    static constexpr int kTimedFrames = 10;
    /// Whole seconds the hosts have to answer the start; the wait ends from one second more on.
    static constexpr float kReadyWaitSeconds = 10.0f;

    /// The globs of one camera in one frame: the first count points are valid, in glob coordinates
    /// as the host sent them.
    struct GlobList {
        struct Point {
            float x;
            float y;
        };
        Point points[kMaxGlobsPerCamera];
        int count;
    };

    /// The operations on the hosts that the client needs. Host indices run from 0 in host order;
    /// camera numbers from 1 over all hosts.
    class RealtimeClientIPHostInterface {
    public:
        /// Connects every host; on failure the reasons are on status and every host is closed.
        virtual bool connectSockets(BtExceptionHandler& status) = 0;
        virtual int totalCameraCount() = 0;
        /// Blocks until an enabled host has something to read.
        virtual void waitForInput() = 0;
        /// Reads the frame prefix of every enabled host that sends in-stream messages, handing each
        /// message to receiver with its host index; false ("Error reading frame prefix." on status,
        /// failedHost the index of the host) when one cannot be read.
        virtual bool readFramePrefix(BhIPHost::RealtimeMessageHandlerInterface& receiver, BtExceptionHandler& status,
                                     int& failedHost) = 0;
        /// Reads exactly n bytes from the host: n, a short count, or -1; pushes the host's read error
        /// onto status when the count is not n.
        virtual int read(int hostIndex, void* buffer, int n, BtExceptionHandler& status) = 0;
        /// A big-endian 16-bit value from the host: 0..65535, or -1 on failure.
        virtual int readUShort(int hostIndex) = 0;
        /// The index of the host holding camera number camera, and through local (when given) its
        /// number within that host.
        virtual int hostIndexForCamera(int camera, int* local) = 0;
        /// Asks the hosts that speak the client-config protocol for in-stream messages; false when
        /// one did not answer.
        virtual bool checkRealtimeSupport() = 0;
        virtual bool requestWantedCameras(BtExceptionHandler& status) = 0;
        /// The number of host records, disabled ones included.
        virtual int hostCount() = 0;
        virtual bool hostHasWantedCameraNames(int hostIndex) = 0;
        virtual bool requestThresholds(int hostIndex) = 0;
        /// One byte to every enabled host; false at the first failure (failedHost its index).
        virtual bool writeCharToHosts(int byte, BtExceptionHandler& status, int& failedHost) = 0;
        virtual BhIPHost::Host& host(int hostIndex) = 0;
        virtual bool hostIsDisabled(int hostIndex) = 0;
        /// Whether the host has something to read now, without waiting.
        virtual bool hostHasInput(int hostIndex) = 0;
        /// One byte from the host: 0..255, or -1 (with the read error on status).
        virtual int readByte(int hostIndex, BtExceptionHandler& status) = 0;
        /// One byte to the host; true when it was written (otherwise the write error is on status).
        virtual bool writeByte(int hostIndex, int byte, BtExceptionHandler& status) = 0;
        /// Each false when a host could not be sent to (failedHost the index of the first).
        virtual bool enableRectangularMasksMonitor(int& failedHost) = 0;
        virtual bool sendMessageToRealtimeHosts(const BtStr& text, int& failedHost) = 0;
        virtual void closeSockets() = 0;
        /// Sends the wanted cameras and fetches their thresholds on the connected hosts.
        virtual bool setupWantedCameras(BtExceptionHandler& status) = 0;
        /// Makes the host record's received bytes hold at least needed bytes of its stream, each
        /// piece waited for at most kBhStreamReceiveSeconds and the whole frame within its limit
        /// from its first byte: the bytes held; fewer when the stream ended first; -1 on a failure.
        virtual int receiveFrameBytes(int hostIndex, int needed) = 0;
        /// The reads of one frame are over (also after a failure). Called at the end of every
        /// readFrame.
        virtual void finishFrame() = 0;
        /// The frame prefix of the one host, as readFramePrefix reads it (true without a read for a
        /// host without in-stream messages).
        virtual bool readHostFramePrefix(int hostIndex, BhIPHost::RealtimeMessageHandlerInterface& receiver,
                                         BtExceptionHandler& status) = 0;
        /// Takes into the host record's received bytes what its socket holds now, without waiting:
        /// the bytes held afterwards (a plain-file host reads nothing).
        virtual int receiveWaiting(int hostIndex) = 0;

    protected:
        ~RealtimeClientIPHostInterface() = default;
    };

    /// Tells readFrame when to stop catching up with the hosts: how long a reader may go on.
    class ReadingTimeInterface {
    public:
        /// Whether the reader's time is over.
        virtual bool over() = 0;

    protected:
        ~ReadingTimeInterface() = default;
    };

    /// The hosts to drive.
    virtual RealtimeClientIPHostInterface& hostInterface() = 0;
    /// The clock that times the start wait and the frames' arrival (the monotonic system clock).
    virtual BtClockInterface& clock() = 0;
    /// Where progress and debug lines go.
    virtual std::ostream& debugStream() = 0;

    /// The index of the host that supplies the timecode; null while stopped and when no host
    /// offered a timecode.
    BtNullable<int> timecodeHost;
    /// The frame rate asked for at start: 30 sends kRate30Byte, anything else kRate60Byte. It also
    /// sets the receipt-gap tolerance.
    int requestedRate = 60;
    /// Sum of the receipt gaps (seconds) of the frames timed since the last start.
    double receiptGapTotal = 0;
    /// Number of frames timed since the last start; timing stops at kTimedFrames.
    int receiptGapFrames = 0;
    /// Per host (from 0), how long the frames timed since the last start waited for its bytes, in
    /// microseconds on the monotonic clock: the hosts whose waits pass the receipt-gap tolerance
    /// are the ones that fell out of step.
    BtDArray<int64_t> receiptGapWaits;
    /// Frames dropped without decoding since the client was made, because a newer frame of the
    /// same host waited behind them (readFrame with a reading time).
    long droppedFrames = 0;
    /// The same per host (from 0), since the last start.
    BtDArray<long> hostDroppedFrames;
    /// Per host (from 0), the frame reads since the last start whose catch-up on that host ran
    /// out of reading time before it reached the host's newest frame.
    BtDArray<long> hostCatchUpsOutOfTime;

    /// Starts the realtime stream on every enabled host (startConnection); true when it runs. On
    /// failure every host is closed and timecodeHost is null. A failure that one host caused after
    /// the wanted cameras were set up (a byte that cannot be written to it, its ready answer that
    /// cannot be read, a monitor request after the go-ahead that cannot be sent, which adds "Socket
    /// write error") ends with "Unable to start realtime connection." and, on top, "Error starting
    /// realtime connection on host <text>.".
    bool start(BtExceptionHandler& status);

    /// Reads one frame into globs (element n - 1 for camera n; an array shorter than the total
    /// camera count is first lengthened with empty lists) and, when a timecode host exists, timecode
    /// (hour -1 for a frame without timecode; left as it was without a timecode host). Every
    /// in-stream message of the frame's prefixes goes to messages with its host index. A failure
    /// leaves an error on top of status and ends the frame at once: the hosts' streams are then no
    /// longer at a frame boundary and the client must be stopped and started again. A read that
    /// fails on one host has "Error reading from host <text>." on top of its reasons. A host that
    /// stays silent for kBhStreamReceiveSeconds in the middle of a frame fails it. printGlobCounts
    /// writes each camera's count and a blank, then a line feed, to the debug stream.
    ///
    /// With a reading time the frame read is each host's newest: first every enabled socket host
    /// catches up on its own, taking what its socket holds without waiting and dropping by its
    /// length, undecoded, every frame that a whole frame of the same host follows (droppedFrames
    /// counts them); the in-stream messages of their prefixes still go to messages. A host that
    /// floods is so kept at its newest frame, however far its pace is from the others'. Catching up
    /// stops once the reading time is over; a host whose turn comes after it ran out on another
    /// host still drops what its record holds and takes one look at its socket, so that a flood
    /// before it cannot leave it behind. A host's frame that its length does not vouch for (the byte after it begins no
    /// frame) is decoded, not dropped.
    void readFrame(BtDArray<GlobList>& globs, BtNullable<BtTimecode>& timecode,
                   BhIPHost::RealtimeMessageHandlerInterface& messages, BtExceptionHandler& status,
                   bool printGlobCounts, ReadingTimeInterface* readingTime = nullptr);

    /// The frame prefixes of all hosts, then the timecode host's timecode into timecode. False
    /// ("Error reading frame prefix." or "Error reading timecode." on status) when either fails;
    /// failedHost is then the index of the host that failed.
    bool readTimecode(BtNullable<BtTimecode>& timecode, BhIPHost::RealtimeMessageHandlerInterface& messages,
                      BtExceptionHandler& status, int& failedHost);
    /// Reads camera number camera's glob list into globs: a camera of a disabled host gets count 0
    /// without any read. The whole list is always read off the stream; a list of more than
    /// kMaxGlobsPerCamera globs pushes "Got <n> globs." and "Glob limit exceeded in camera <camera>
    /// of host <text>." and leaves count as it was, as does a failed read (its error on status).
    void readGlobList(GlobList& globs, int camera, BtExceptionHandler& status);

    /// The glob list at the front of [begin, end): a 16-bit count, then that many records of
    /// BhDovraProtocol::kFullGlobBytes (big-endian float x and y, a 16-bit value that is skipped).
    /// Complete: the first count points and count are set. A count above kMaxGlobsPerCamera is
    /// refused, with the list's length on the stream, before its records are there; globs is then
    /// untouched.
    static BhDovraProtocol::Decoded decodeGlobList(const unsigned char* begin, const unsigned char* end, GlobList& globs);

    /// The bytes of the whole frame at the front of [begin, end) of one host, found by lengths
    /// alone: with in-stream messages (prefixed) its prefix items and the frame word's count after
    /// kFramePrefix; without, the timecode (when the host sends it) and the glob lists of its
    /// cameras by their counts. Refused for a message or frame word that reads as out of range and
    /// for a glob count above kMaxGlobsPerCamera.
    static BhDovraProtocol::Decoded measureFrame(const unsigned char* begin, const unsigned char* end, bool prefixed,
                                                 bool timecode, int cameras);

    /// Closes every host; timecodeHost becomes null.
    void stop();

    /// The receipt gap (seconds) beyond which several hosts count as out of step: 0.6 / requestedRate.
    float receiptGapTolerance() const;

protected:
    BhAbstractDovraRealtimeClient() = default;
    ~BhAbstractDovraRealtimeClient() = default;
    BhAbstractDovraRealtimeClient(const BhAbstractDovraRealtimeClient&) = delete;
    BhAbstractDovraRealtimeClient& operator=(const BhAbstractDovraRealtimeClient&) = delete;

    /// connectSockets, then _initialProtocol; when that fails, writes
    /// "Realtime::startConnection: _initialProtocol failed\n" to debug, makes timecodeHost null and
    /// closes every host.
    bool startConnection(RealtimeClientIPHostInterface& hosts, BtClockInterface& wallClock,
                         BtExceptionHandler& status, std::ostream& debug);
    /// The handshake on connected hosts: realtime-message support, wanted cameras, 'R', 't' and
    /// the rate byte, the answers to every 't' and the wait for every host's 'r', the go-ahead
    /// byte and the monitor requests.
    bool _initialProtocol(RealtimeClientIPHostInterface& hosts, BtClockInterface& wallClock,
                          BtExceptionHandler& status, std::ostream& debug);

private:
    // The frame prefixes, the timecode and every camera's glob list; false at the first failure,
    // failedHost then the index of the host whose read failed.
    bool readFrameData(BtDArray<GlobList>& globs, int cameras, BtNullable<BtTimecode>& timecode,
                       BhIPHost::RealtimeMessageHandlerInterface& messages, BtExceptionHandler& status,
                       bool printGlobCounts, int& failedHost);
    // Every enabled socket host drops the frames a whole frame of its own follows; false at the
    // first failure, failedHost then the host's index.
    bool catchUp(BhIPHost::RealtimeMessageHandlerInterface& messages, BtExceptionHandler& status,
                 ReadingTimeInterface& readingTime, int& failedHost);
    // How one host's catch-up ended: at its newest frame (or at bytes that begin no frame), with
    // the reading time over, or with a read failure.
    enum CatchUp { kCaughtUp, kCatchUpOutOfTime, kCatchUpFailed };
    // The same for one host. A late host, whose turn came after the reading time ran out on a
    // host before it, still drops the frames its record holds and takes one look at its socket,
    // so that a flood cannot leave the others behind.
    CatchUp dropStaleFrames(int hostIndex, BhIPHost::RealtimeMessageHandlerInterface& messages,
                            BtExceptionHandler& status, ReadingTimeInterface& readingTime, bool late);
    // The hosts whose bytes the timed frames waited for beyond tolerance on average, as a list of
    // names; every host when none did.
    BtStr outOfStepHostNames(RealtimeClientIPHostInterface& hosts, float tolerance);
    // Adds sign times each host's stream wait so far to its receiptGapWaits: -1 before a timed
    // frame and 1 after it leave what the frame waited for each host.
    void countReceiptWaits(RealtimeClientIPHostInterface& hosts, int sign);
    // The receipt-gap bookkeeping of one frame that began arriving at t0; false when the hosts
    // failed to synchronise.
    bool timeFrame(const BtWallTime& t0, RealtimeClientIPHostInterface& hosts, BtExceptionHandler& status,
                   std::ostream& debug);
};
