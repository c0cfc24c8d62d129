// BhIPHost: the acquisition hosts of one connection, their records, connecting and initialising.
#pragma once

#include <cstdint>
#include <memory>

#include "hostclient/BhArrivalDeadline.h"
#include "hostclient/BhAvailableCameraFinder.h"
#include "hostclient/BhCircularMask.h"
#include "hostclient/BhDovraCameraBuilders.h"
#include "hostclient/BhDovraFramePrefix.h"
#include "hostclient/BhDovraReadWrite.h"
#include "hostclient/BhDovraStreamEvents.h"
#include "hostclient/BhDovraWire.h"
#include "hostclient/BhStreamBuffer.h"
#include "toolkit/BtArray.h"
#include "toolkit/BtDArray.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtNullable.h"
#include "toolkit/BtStr.h"

class BtClockInterface;
class BtPostSelectInterface;
class BtPreSelectInterface;
class BtSelector;

/// An ordered list of host records, each standing for a TCP connection to a camera server (port not
/// 0) or for a plain file or other descriptor read and written with the system's read and write
/// (port 0). Cameras are numbered from 1 across the hosts in list order; a host whose camera count
/// is not known yet holds no numbers.
///
/// The records own their descriptors: each open descriptor is held by exactly one record, which
/// closes it when it is closed or destroyed. Every connect and initialisation runs to completion
/// inside the call that starts it; the host list must not change while one runs.
class BhIPHost {
public:
    /// Index results that name no host.
    static constexpr int kNoHost = -1;

    /// A host text [N#]name[:port] taken apart (parseHostSpec).
    struct HostSpec {
        /// The name to connect to, without camera count and port.
        BtStr name;
        /// The text gave a valid camera count before "#": a placeholder host without a socket.
        bool disabled = false;
        /// The count before "#"; 0 without one.
        int cameraCount = 0;
        /// The port after ":"; null when the text names none (or names an invalid one).
        BtNullable<int> port;
    };

    /// One acquisition host.
    class Host {
    public:
        /// The host text as given, including a leading camera count with "#" and a trailing ":"
        /// with a port when present.
        BtStr name;
        /// The port used unless the host text names one; 0 makes the record a plain-file host:
        /// reads and writes use the system's read and write on fd, closing the system's close, and
        /// it always counts as readable.
        int port = 0;
        /// The open descriptor; -1 = closed.
        int fd = -1;
        /// The host's camera count; null while not yet received.
        BtNullable<int> numCameras;
        /// Set while the host takes part in a connection as a placeholder without a socket;
        /// cleared when it is closed by closeSockets or closeHostSocket.
        bool disabled = false;
        /// Bits announced in the camera-count reply: kAnswersSettings, kSupportsCircularMasks,
        /// kSpeaksConfigProtocol.
        int capabilityFlags = 0;
        /// The host accepted "enable_realtime_messages".
        bool realtimeMessages = false;
        /// The host accepted "enable_livefeat_messages".
        bool liveFeatMessages = false;
        /// One threshold per camera of the host; index = camera number within the host minus 1.
        BtDArray<int> thresholds;
        /// Answers to "check_realtime_want_cameras", "check_acquire_want_cameras" and
        /// "check_config_want_cameras"; null = not asked.
        BtNullable<bool> realtimeWantCamerasSupported;
        BtNullable<bool> acquireWantCamerasSupported;
        BtNullable<bool> configWantCamerasSupported;
        /// Names of the cameras this host is asked to serve; null = no request.
        BtNullable<BtDArray<BtStr> > wantedCameraNames;
        /// The limit on the reply being read (BhHostReplyTimeout), not owned; null while none is.
        BhArrivalDeadline* replyDeadline = nullptr;

        /// Capability bits of capabilityFlags.
        static constexpr int kAnswersSettings = BhDovraProtocol::kAnswersSettings;
        static constexpr int kSupportsCircularMasks = BhDovraProtocol::kSupportsCircularMasks;
        static constexpr int kSpeaksConfigProtocol = BhDovraProtocol::kSpeaksConfigProtocol;
        /// The threshold a placeholder host gives each of its cameras.
        static constexpr int kPlaceholderThreshold = 170;
        /// How long each read of a cgt reply waits for its bytes.
        static constexpr float kThresholdsReplySeconds = 10.0f;

        // BhIPHostRecord.cpp: construction, reads, writes, closing and the kept thresholds.
        /// What a stream read (receiveStream) received of the descriptor's stream ahead of its
        /// decoding; every read of the record takes these bytes first. Empty while the record is
        /// closed.
        BhStreamBuffer received;
        /// How long receiveStream has waited, in all, for bytes of the stream that had not arrived
        /// (microseconds on the monotonic clock): what the readers of the stream lost to this host's
        /// pace. A copy starts at 0.
        int64_t streamWaitMicroseconds = 0;

        /// Null name, port 0, every other field at its default.
        Host() = default;
        /// The host text and port, every other field at its default.
        Host(const BtStr& text, int port);
        /// Copies every field except the descriptor: the copy is closed (fd -1), so no descriptor
        /// is ever held by two records.
        Host(const Host& other);
        Host& operator=(const Host&) = delete;
        /// Closes the descriptor when one is open.
        ~Host();

        /// numCameras, or 0 while it is null.
        int cameraCount() const;
        /// Port 0.
        bool isPlainFile() const { return port == 0; }

        /// The bytes held in received first; for the rest, socket host: BtSocketReadAll of exactly
        /// what is missing, or under replyDeadline BhStreamReceive with it and its limit for each
        /// receive; plain-file host: one system read. When the count is not n, pushes "Socket read
        /// error" or "File read error" onto handler (when given). The count, or -1; n below 0 reads
        /// nothing and gives -1.
        int read(void* buffer, int n, BtExceptionHandler* handler = nullptr);
        /// read of one byte: 0..255, or -1.
        int readByte(BtExceptionHandler* handler = nullptr);
        /// Two bytes through BhDovraProtocol::readExactly over the record, big-endian: 0..65535, or
        /// -1 (a short read also writes readExactly's diagnostic to the error stream).
        int readUShort();
        /// Four bytes the same way, as a signed value; -1 on failure.
        int readInt32();
        /// BhDovraProtocol::readExactly of n bytes over the record.
        bool readExactly(void* buffer, int n);
        /// Bytes held in received, or, socket host: whether something (data, end of stream or an
        /// error) can be read now, without waiting; plain-file host: always true.
        bool hasInput() const;
        /// Makes received hold at least needed bytes of the stream. Socket host: as
        /// BhStreamBuffer::receive, each piece waited for at most seconds and within the deadline
        /// (when given); plain-file host: one system read of what is missing. The bytes held (needed
        /// or more); fewer when the stream ended first; -1 on a failure.
        int receiveStream(int needed, float seconds, BhArrivalDeadline* deadline = nullptr);
        /// Socket host with something to read now: one receive into received of as much as its room
        /// holds, without waiting. The bytes held afterwards; a plain-file host reads nothing.
        int receiveWaiting();
        /// Socket host: BtSocketSendAll; plain-file host: one system write. When the count is not n,
        /// pushes "Socket write error" or "File write error" onto handler (when given). The count;
        /// n below 0 writes nothing and gives -1.
        int write(const void* data, int n, BtExceptionHandler* handler = nullptr);
        /// One byte (the low 8 bits of v); true when it was written.
        bool writeByte(int v, BtExceptionHandler* handler = nullptr);
        /// The characters of text without the terminator, each by a write of its own; false at the
        /// first byte not written (later bytes are not sent). A null text writes nothing (true).
        bool writeString(const char* text, BtExceptionHandler* handler = nullptr);
        /// The low 16 bits of v, most significant byte first, in one write.
        bool writeUShort(int v, BtExceptionHandler* handler = nullptr);
        /// The 32 bits of v, most significant byte first, in one write.
        bool writeInt32(int v, BtExceptionHandler* handler = nullptr);
        /// Nothing when fd is -1; otherwise BtSocketClose (socket host) or the system's close
        /// (plain-file host), and fd becomes -1; received is emptied.
        void close();
        /// Element camera - 1 of thresholds becomes v; a camera outside 1..thresholds.size is
        /// ignored.
        void setThreshold(int camera, int v);
        /// thresholds becomes a copy of values.
        void setThresholds(const BtArray<int>& values);

        // BhIPHostThresholds.cpp: thresholds and wanted cameras.
        /// The byte command cgt on the connected host: writes the three letters (handler), reads
        /// the u16 camera count and sets numCameras to it, then reads that many u16 thresholds.
        /// The reply of a socket host must come within kThresholdsReplySeconds, and whole within
        /// as long from its first byte (BhHostReplyTimeout). False when a write fails, the count
        /// can't be read or a value can't be read; thresholds is replaced only when all values
        /// arrived. A count above BhDovraProtocol::kMaxCamerasPerHost is refused (with an error on
        /// handler) before numCameras changes.
        bool readThresholds(BtExceptionHandler* handler);
        /// The client-config command ["get_thresholds"] (reply awaited 10 seconds); thresholds
        /// becomes the values of its result reply. False on a null reply or one that is not a
        /// thresholds result. numCameras is not changed.
        bool requestThresholds();
        /// Without wanted camera names: readThresholds, pushing "Unable to init host." when it
        /// fails. With them: "want_cameras" with the names (false after pushing "Unable to use
        /// named cameras." when it fails), then requestThresholds.
        bool initThresholds(BtExceptionHandler& handler);
        /// A disabled record (placeholder) gets kPlaceholderThreshold for each of its cameras (none
        /// while numCameras is null) without any exchange and gives true; any other record
        /// initThresholds.
        bool retrieveThresholds(BtExceptionHandler& handler);
        /// Empties thresholds, makes wantedCameraNames a copy of names and numCameras their number;
        /// returns that number.
        int setWantedCameraNames(const BtDArray<BtStr>& names);

        // BhIPHostMessages.cpp: in-stream messages and realtime frame prefixes.
        /// How long each receive of a realtime frame prefix waits for its bytes.
        static constexpr float kFramePrefixSeconds = 1.0f;
        /// True without sending for a disabled record and for one without liveFeatMessages;
        /// otherwise text goes out as an in-stream message on the descriptor, and the result is
        /// whether it was sent.
        bool sendLiveFeatMessage(const BtStr& text);
        /// Reads the prefix of the host's next realtime frame: every in-stream message before the
        /// frame goes to handler, then the frame word is read. Each receive waits at most
        /// kFramePrefixSeconds (the descriptor's receive time-out is put back afterwards), and within
        /// the deadline when one is given (BhDovraProtocol::readSocketBytes). False when the prefix
        /// could not be read.
        bool readFramePrefixes(BhDovraProtocol::RealtimeMessageHandlerInterface& handler,
                               BhArrivalDeadline* deadline = nullptr);

        // BhIPHostCameraSettings.cpp: camera settings.
        /// The camera settings of the connected host into builder, the wanted-camera support
        /// queries and wanted cameras going through the client-config protocol when the host
        /// speaks it. On success the record's three wanted-camera support answers are replaced by
        /// the ones received (null where nothing was asked); on failure "Could not get settings
        /// from host <text>" is pushed. The legacy reply is bounded as BhHostReplyTimeout says.
        bool readSettings(BhDovraProtocol::CameraArrayBuilder& builder, BtExceptionHandler& handler);

        // BhIPHostCircularMasks.cpp: circular masks.
        /// The most circles per camera a circular-mask block from a host is expected to carry; it
        /// bounds the size of the block that getCircularMasks accepts.
        static constexpr int kMaxCirclesPerCamera = 10000;
        /// The circular masks of the connected host (cgm): the list of its camera i goes to
        /// masks[base + i]. True without any exchange for a disabled record and one without
        /// kSupportsCircularMasks. Wanted camera names are sent first when the host supports them
        /// for its configuration (false when that fails). A reply of size below 1 means no masks.
        /// A block larger than the host's cameras can need with kMaxCirclesPerCamera circles each,
        /// or one that does not arrive whole, pushes an error and gives false. A block whose number
        /// of cameras differs from the host's camera count, or that does not decode, pushes a
        /// warning ("... Ignoring masks.") and leaves masks alone (true); lists that would lie
        /// beyond the end of masks are dropped. The reply is bounded as BhHostReplyTimeout says.
        bool getCircularMasks(BtDArray<BtDArray<BhCircularMask> >& masks, int base, BtExceptionHandler& handler);

    private:
        bool readThresholdValues(BtExceptionHandler* handler);
    };

    /// BhDovraProtocol::ReadWriteInterface over one record: the record's read and write, both
    /// without a handler. The record must outlive it.
    class HostReadWrite final : public BhDovraProtocol::ReadWriteInterface {
    public:
        explicit HostReadWrite(Host& record) : record(&record), received(record) {}
        int read(void* buffer, int n) override;
        int write(const void* buffer, int n) override;
        /// The record's received bytes, filled by receiveStream with the reply deadline and its
        /// limit, for a plain-file record or one under a reply deadline (BhHostReplyTimeout); null
        /// for any other record, whose reads stay unbounded.
        BhDovraProtocol::ReceiveBufferInterface* receiveBuffer() override;

    private:
        class Received final : public BhDovraProtocol::ReceiveBufferInterface {
        public:
            explicit Received(Host& record) : record(&record) {}
            int receive(int needed) override;
            const unsigned char* begin() override { return record->received.begin(); }
            const unsigned char* end() override { return record->received.end(); }
            void consume(int n) override { record->received.consume(n); }

        private:
            Host* record;
        };

        Host* record;
        Received received;
    };

    /// The pieces of connecting and initialising, each replaceable; defined in BhIPHostWait.h,
    /// BhIPHostConnect.h, BhIPHostInit.h and BhIPHostClientConfig.h.
    struct Impl {
        struct SocketWait;
        class SocketsInterface;
        class SystemSockets;
        class CloseSocketsFunctionInterface;
        class IPHostCloseSocketsFunction;
        class ConnectSocketCoroutine;
        class ConnectHostCoroutine;

        class RetrieveCameraCountsTaskInterface;
        class GetCameraCountFromHostTaskInterface;
        class HostInitTaskInterface;
        class ReadCameraCountFromHostFunctionInterface;
        class WriteCharToHostFunctionInterface;
        class CloseHostSocketFunctionInterface;
        class RetrieveThresholdsFunctionInterface;
        class ReadCameraCountFromHostFunction;
        class WriteCharToHostFunction;
        class IPHostCloseHostSocketFunction;
        class IPHostRetrieveThresholdsFunction;
        class GetCameraCountCoroutine;
        class IPHostGetCameraCountFromHostTask;
        struct RetrieveCameraCountsParams;
        struct RetrieveCameraCountsResources;
        class RetrieveCameraCountsCoroutine;
        class IPHostRetrieveCameraCountsTask;
        class HostInitTask;
        class AbstractInitCoroutine;

        class ClientConfigProtocolInterface;
        class NormalClientConfigProtocol;
        class HostClientConfigProtocolWrapper;
    };

    /// The host initialisation in progress, with everything it uses (BhIPHostInit.h).
    class InitCoroutine;

    /// The host records in list order.
    BtDArray<Host> hosts;
    /// Scratch of the waits over the host descriptors, as long as hosts after every change of the
    /// list, so that a wait allocates nothing: descriptors handed to a wait for readability, the
    /// host index of each, and the ready flag returned for each.
    BtDArray<int> selectDescriptors;
    BtDArray<int> selectHostIndices;
    BtDArray<int> selectReady;

    /// The kinds of in-stream messages a host can be asked to send.
    enum MessageKind { kRealtimeMessageKind = 0, kLiveFeatMessageKind = 1 };

    /// The receiver of the messages that arrive in the hosts' realtime streams (implemented by the
    /// camera system). hostIndex is the index of the host whose stream carried the message; camera
    /// indices are as the host sent them (within the host, from 0). The lists belong to the caller
    /// for the duration of the call.
    class RealtimeMessageHandlerInterface {
    public:
        virtual void rectangularMasks(int hostIndex, const BhDovraProtocol::RectangularMaskLists& masks) = 0;
        virtual void onlineStates(int hostIndex, const BhDovraProtocol::OnlineStates& states) = 0;
        virtual void settingChanged(int hostIndex, int camera, const BtStr& name, double value) = 0;
        virtual void thresholdChanged(int hostIndex, int camera, int value) = 0;

    protected:
        ~RealtimeMessageHandlerInterface() = default;
    };

    // BhIPHostFinderHostSet.cpp: the hosts as the camera finder sees them.
    /// The camera finder's view of the hosts of one BhIPHost, and the finder that searches them.
    class AvailableCameraFindingTaskHostSet final : public BhAvailableCameraFinder::HostSetInterface {
    public:
        /// Over owner's hosts, the finder idle.
        explicit AvailableCameraFindingTaskHostSet(BhIPHost* owner) : finder(this), owner(owner) {}
        AvailableCameraFindingTaskHostSet(const AvailableCameraFindingTaskHostSet&) = delete;
        AvailableCameraFindingTaskHostSet& operator=(const AvailableCameraFindingTaskHostSet&) = delete;

        /// The number of records.
        int hostCount() override;
        /// The record's disabled flag, or whether its host text names a placeholder (a camera
        /// count before "#"), which is disabled only while connected and has nothing to search.
        bool hostIsDisabled(int host) override;
        /// connectHost with the process-wide status handler.
        bool connectHost(int host) override;
        /// The closeHostSocket rule.
        void closeHostSocket(int host) override;
        /// Capability bit kSpeaksConfigProtocol.
        bool hostSpeaksConfigProtocol(int host) override;
        /// A copy of the record's host text.
        BtStr hostName(int host) override;
        /// message as a client-config command on the record's descriptor.
        bool sendCommand(int host, const BtStr& message) override;
        /// One bare message with that receive time-out, arriving whole within that time of its
        /// first byte; null on failure.
        BtStr receiveReply(int host, float seconds) override;
        /// Nothing can be read on the record's descriptor now.
        bool hostHasNoInput(int host) override;
        /// hostSettings for the record, its messages dropped: the names of its cameras in order;
        /// null when hostSettings fails (a record without kAnswersSettings gives null).
        BtNullable<BtDArray<BtStr> > cameraNamesFromSettings(int host) override;
        /// closeSockets.
        void closeSockets() override;

        BhAvailableCameraFinder finder;

    private:
        BhIPHost* owner;
    };

    /// The host set of the camera finder over this object, holding the finder that searches these
    /// hosts; bound to this object also in a copy.
    AvailableCameraFindingTaskHostSet hostSet{this};

    // BhIPHost.cpp: construction, the host list, camera numbers, closing and the descriptors.
    /// No hosts, no pending initialisation.
    BhIPHost();
    /// Copies of the other's records (each closed: descriptors stay with the other object);
    /// scratch arrays sized; no pending initialisation.
    BhIPHost(const BhIPHost& other);
    BhIPHost& operator=(const BhIPHost&) = delete;
    /// closeSockets, then the records and scratch arrays are freed and a pending initialisation
    /// is deleted.
    virtual ~BhIPHost();

    /// Replaces the host list (the old records are closed) by one record per piece of text split
    /// at "," (empty pieces skipped, blanks kept), each with port, leaving out pieces for which
    /// hasHost is already true. A null text gives an empty list.
    void setHosts(const BtStr& text, int port);
    /// Whether a record's name equals text ignoring case.
    bool hasHost(const BtStr& text) const;
    /// Replaces the host list (the old records are closed) by fresh records with the other's names
    /// and ports (closed, counts null).
    void copyHosts(const BhIPHost& other);
    /// copyHosts, then every record takes the other record's camera count (0 when it was null;
    /// never null afterwards) and capability flags.
    void copyHostsWithCounts(const BhIPHost& other);
    /// Replaces the host list (the old records are closed) by copies of records (each closed).
    void assignHosts(const BtArray<Host>& records);
    /// Record i takes the camera count (0 when null; known afterwards) and capability flags of
    /// records[i]; records beyond the shorter of the two lists are left alone.
    void copyCountsAndFlags(const BtArray<Host>& records);
    /// Replaces the host list (the old records are closed) by one plain-file host (port 0) named
    /// name over fd, which the record then owns.
    void useDescriptorAsHost(const BtStr& name, int fd);

    /// The sum of the known camera counts.
    int totalCameraCount() const;
    /// The index of the host holding camera number n and, through local, n's number within that
    /// host (from 1). kNoHost (local 0) when n is below 1 or past the last camera.
    int hostIndexForCamera(int n, int* local = nullptr) const;
    /// The record of hostIndexForCamera and the local number; null (local 0) for no host.
    Host* hostForCamera(int n, int& local);
    /// n plus the known counts of all hosts before record; with the local number as n it gives the
    /// global camera number. A record that is not one of this set's counts all hosts.
    int firstCameraNumber(const Host& record, int n) const;

    /// closeHostSocket for every record in order; afterwards every record is closed and enabled.
    void closeSockets();
    /// A disabled record only has disabled cleared (it has no descriptor of its own); any other
    /// record is closed.
    static void closeHostSocket(Host& record);

    /// The descriptors of the enabled records, in order.
    BtDArray<int> hostDescriptors() const;
    /// out becomes the descriptors of the enabled records, in order; their number.
    static int collectHostDescriptors(const BtArray<Host>& records, BtDArray<int>& out);
    /// descriptors and indices become the descriptor and index of every record whose flag is not
    /// 0 (flags beyond the records, and records beyond the flags, count as 0); their number.
    static int collectFlaggedHosts(const BtArray<Host>& records, BtDArray<int>& descriptors,
                                   BtDArray<int>& indices, const BtArray<int>& flags);
    /// Waits without time limit until a record whose flag is not 0 is readable or holds received
    /// bytes (then it does not wait), then each of those records' entry of ready gets its ready
    /// flag (other entries, and entries beyond ready's size, untouched). Nothing happens when no
    /// record is flagged.
    void waitForFlaggedHosts(const BtArray<int>& flags, BtArray<int>& ready);

    // BhIPHostSpec.cpp: host texts.
    /// Takes record's host text apart into spec (from scratch). A text with "#" must have a whole
    /// decimal camera count before it, else the error "Invalid format for disabled host <text>." is
    /// pushed, and a count above BhDovraProtocol::kMaxCamerasPerHost pushes "Too many cameras for
    /// disabled host <text>: at most <limit> are supported."; a text without "#" whose part after
    /// ":" is not a whole decimal port 1..65535 pushes "Invalid port number for host <text>.". A
    /// text whose name is empty once count and port are taken off (2#, 2#:4000, :4000) names no
    /// host: with "#" it pushes the invalid-format error, without "No host name in host text
    /// <text>.". At most one error is pushed; the messages quote the text escaped and cut
    /// (BtStr::printable). False when an error was pushed; the camera count and the disabled flag
    /// are set only for a text that parsed.
    static bool parseHostSpec(const Host& record, BtExceptionHandler& handler, HostSpec& spec);
    /// Whether a host text, split at "," as setHosts splits it, names at least one host and every
    /// one of them parses (parseHostSpec). The reasons go onto handler: each refused host's error,
    /// in order, or "No hosts specified" for a text without hosts ("", ",", null).
    static bool checkHostText(const BtStr& text, BtExceptionHandler& handler);

    // BhIPHostConnect.cpp: connecting.
    /// Connects record, on a private select loop with the system's selector and clock, the set's
    /// socket calls and a 10-second deadline: a placeholder host only takes its camera count and is
    /// disabled; any other host gets a connected, blocking, TCP_NODELAY descriptor. On failure the
    /// reasons are pushed onto handler and every record of the set is closed. Older messages on
    /// handler do not matter.
    bool connectHost(Host& record, BtExceptionHandler& handler);
    /// connectHost for every record in order; false at the first failure (everything closed then).
    /// With no hosts pushes "No hosts specified" and gives false.
    bool connectSockets(BtExceptionHandler& handler);
    /// The socket calls that connecting and initialising make: the system's, unless useSocketCalls
    /// has replaced them.
    Impl::SocketsInterface& socketCalls();
    /// Connecting and initialising make their socket calls through calls (not owned; it must
    /// outlive their use) instead of the system's; null gives the system's back. A copy of the set
    /// makes the system's calls.
    void useSocketCalls(Impl::SocketsInterface* calls) { replacedSocketCalls = calls; }
    /// Pushes the error text of a connect error code: 0 "Host not found.", ENETDOWN "Network
    /// down.", ENETUNREACH "Network unreachable.", ETIMEDOUT "Timeout occurred.", ECONNREFUSED
    /// "Connection refused.", EHOSTUNREACH "Host unreachable.", any other "Unknown error (<code>).".
    static void connectErrorText(int code, BtExceptionHandler& handler);
    // BhIPHostWait.cpp: the waits of connecting and initialising.
    /// One select cycle for the one waiter wait: registers its descriptor and the time left to its
    /// deadline, waits, and sets its ready and timedOut flags. A wait that the selector reports as
    /// failed counts as the deadline passing, so a waiter never spins on a failing select.
    static void selectOnce(BtSelector& selector, Impl::SocketWait& wait, BtClockInterface& clock);

    // BhIPHostInit.cpp: initialisation and camera counts.
    /// Initialises the hosts on a private select loop: each host in turn is connected, asked for
    /// its camera count and capability flags (cgc) and closed, then the thresholds of every host
    /// are fetched. True when every host answered; the records then hold counts, flags and
    /// thresholds, and every descriptor is closed. The first failure ends it with false, its
    /// reasons on handler, and no record keeps a camera count (totalCameraCount is 0).
    bool initialise(BtExceptionHandler& handler);
    /// Creates an initialisation (deleting a pending one), takes its first step and keeps it
    /// pending. handler must outlive it.
    void startInitialise(BtExceptionHandler& handler);
    /// Select cycles on selector and steps of the pending initialisation until it has finished;
    /// nothing without one.
    void runPendingInit(BtSelector& selector);
    /// True when no initialisation is pending or the pending one has finished.
    bool initialiseDone() const;
    /// Registers the pending initialisation's descriptor and proposes the time left to its
    /// deadline; nothing without one.
    void initialisePreSelect(BtPreSelectInterface& pre);
    /// Takes the outcome of a wait for the pending initialisation and steps it; nothing without
    /// one. A failed wait is passed as waitFailed and counts as the deadline passing.
    void initialisePostSelect(BtPostSelectInterface& post, bool waitFailed = false);
    /// The pending initialisation's result, which is then deleted; false without one.
    bool finishInitialise();
    /// The camera-count pass alone (connect, cgc, close for each host) on a private select loop.
    bool retrieveCameraCounts(BtExceptionHandler& handler);
    /// The camera-count pass, then, when doThresholds is set, retrieveThresholds.
    bool initialiseHosts(bool doThresholds, BtExceptionHandler& handler);
    /// Asks the connected record for its camera count (cgc) on a private select loop.
    bool getCameraCountFromHost(Host& record, BtExceptionHandler& handler);

    // BhIPHostThresholds.cpp: thresholds and wanted cameras.
    /// connectHost, the record's retrieveThresholds, then closeHostSocket; false when either fails.
    bool retrieveHostThresholds(Host& record, BtExceptionHandler& handler);
    /// retrieveHostThresholds for every record in order; false at the first failure. With no hosts
    /// pushes "No hosts specified" and gives false.
    bool retrieveThresholds(BtExceptionHandler& handler);
    /// lists holds one entry per host in host order; every record whose entry is not null takes
    /// those names (Host::setWantedCameraNames); the others keep theirs. Entries beyond the hosts
    /// are ignored, hosts beyond the entries are left alone.
    void setWantedCameraNames(const BtArray<BtNullable<BtDArray<BtStr> > >& lists);
    /// setWantedCameraNames; true.
    bool applyHostCameraLists(const BtArray<BtNullable<BtDArray<BtStr> > >& lists, BtExceptionHandler& handler);
    /// "want_cameras" to every enabled record with wanted camera names, in order, on its connected
    /// descriptor; at the first failure pushes "Error requesting cameras from <text>" and gives
    /// false.
    bool requestWantedCameras(BtExceptionHandler& handler);
    /// requestWantedCameras, then requestThresholds for every record with wanted camera names
    /// (pushing "Failed to get thresholds.", "Error getting thresholds from host <text>." on top, and
    /// giving false when one fails). When
    /// requestWantedCameras fails, "setupWantedCameras: failed to request wanted cameras\n", two
    /// blanks, the newest message of handler and "\n" go to the error stream. The records must be
    /// connected.
    bool setupWantedCameras(BtExceptionHandler& handler);

    /// The finder inside hostSet.
    BhAvailableCameraFinder& availableCameraFinder() { return hostSet.finder; }

    // BhIPHostBroadcast.cpp: writes and reads over all hosts, and questions about them.
    /// write of the n bytes to every enabled record in order; false at the first record that did
    /// not take all n bytes (later records get nothing).
    bool writeToHosts(const void* data, int n, BtExceptionHandler* handler = nullptr);
    /// One byte (the low 8 bits of byte) to every enabled record; false at the first failure, whose
    /// record index goes to failedHost when given.
    bool writeCharToHosts(int byte, BtExceptionHandler* handler = nullptr, int* failedHost = nullptr);
    /// writeUShort to every enabled record; false at the first failure.
    bool writeUShortToHosts(int v, BtExceptionHandler* handler = nullptr);
    /// readUShort from every enabled record: the common value; -1 at the first failed read, when
    /// no record is enabled, or when a value differs from the one before (then "Host data
    /// mismatch.  <new> vs. <earlier>\n" goes onto the process-wide status handler).
    int readAgreeingUShort();
    /// The sum of one readUShort from every enabled record; -1 at the first failed read.
    int readUShortSum();
    /// One readByte from every enabled record: the common byte; -1 at a failed read, a byte that
    /// differs from the ones before (no message), or when no record is enabled.
    int readAgreeingByte(BtExceptionHandler* handler = nullptr);

    /// False when there are no records or an enabled record is closed.
    bool allSocketsOpen() const;
    /// Every enabled socket record has something to read now (no waiting); plain-file records
    /// always count as having input; true when there are no records.
    bool allHostsHaveInput() const;
    /// Some enabled record is a plain-file record or has something to read now.
    bool anyHostHasInput() const;
    /// True when there are no records or every record is disabled.
    bool allHostsDisabled() const;
    /// The disabled flag of the camera's record; false for a camera number that no host holds.
    bool cameraHostIsDisabled(int camera) const;
    /// Capability bit kAnswersSettings of the camera's record; false for a camera number that no
    /// host holds.
    bool cameraHostAnswersSettings(int camera) const;
    /// Every record announces kSupportsCircularMasks; true when there are no records.
    bool allHostsSupportMasks() const;
    /// Every record announces kSpeaksConfigProtocol; true when there are no records.
    bool allHostsSpeakConfigProtocol() const;
    /// Waits without time limit until the descriptor of an enabled record is readable; returns at
    /// once when no record is enabled or an enabled record holds received bytes. The enabled
    /// records must be connected.
    void waitForInput();

    // BhIPHostThresholds.cpp: the kept thresholds and the threshold command.
    /// The threshold kept for camera number camera (from 1); 0 when no host holds the camera or
    /// its record keeps no value for it.
    int cameraThreshold(int camera) const;
    /// Keeps value for the camera without sending anything; nothing for a camera that no host
    /// holds or whose record keeps no value for it.
    void setLocalCameraThreshold(int camera, int value);
    /// Keeps value for the camera and, unless its record is disabled, sends 't', the camera's index
    /// within the host and the low 16 bits of value to it. With a handler the sending stops at the
    /// first part that is not written (its error pushed onto handler); an older error does not.
    /// Nothing for a camera that no host holds or whose record keeps no value for it.
    void setCameraThreshold(int camera, int value, BtExceptionHandler* handler = nullptr);
    /// values becomes the total camera count long and receives, host after host, each record's
    /// thresholds; entries that a record keeps no value for are 0.
    void allThresholds(BtDArray<int>& values) const;

    // BhIPHostByteCommands.cpp: camera selection and aspect.
    /// Sends 'c' to every enabled record in order: the camera's record gets the camera's index
    /// within it, every other record 0xFFFF (all of them for a camera number below 1 or past the
    /// last camera). False at the first failed write.
    bool selectCamera(int camera);

    /// The aspect values of the hosts: for each record in order, connectHost, queryHostAspect and
    /// closeHostSocket, stopping at the first failure; the last host that answered decides. When
    /// none did (or the last one asked failed), first and second are 0.5 and 2.0. With no records
    /// "No hosts specified" is pushed. True when every record was asked and answered. Without a
    /// handler connect failures are not reported.
    bool getAspect(float& first, float& second, BtExceptionHandler* handler, int seconds);
    /// cga on the connected record, then waits up to seconds for the reply and reads its two u16
    /// values; first and second become each value / 256. True without any exchange (outputs
    /// untouched) for a disabled record. With a handler the sending stops (false, outputs
    /// untouched) at the first byte that is not written (its error pushed onto handler); an older
    /// error does not stop it. No reply in time (seconds below 0 count as 0), or one that does not
    /// arrive whole (bounded as BhHostReplyTimeout says), pushes "Received nothing for aspect from
    /// <text>" (with a handler), sets both outputs to -1.0 and gives false.
    bool queryHostAspect(Host& record, float& first, float& second, BtExceptionHandler* handler, int seconds);

    // BhIPHostCircularMasks.cpp: circular masks.
    /// The circular masks of all cameras, indexed by camera number - 1: masks gets the total camera
    /// count as length with every list empty, then each record in order is connected, read
    /// (Host::getCircularMasks) and closed. False at the first failure (the cameras of the hosts not
    /// yet read have no masks); with no records pushes "No hosts specified" and gives false.
    bool getCircularMasks(BtDArray<BtDArray<BhCircularMask> >& masks, BtExceptionHandler& handler);
    /// connectSockets, setCircularMasksOnHosts, closeSockets, all reporting to handler; the result
    /// of setCircularMasksOnHosts (false when connecting fails).
    bool setCircularMasks(const BtDArray<BtDArray<BhCircularMask> >& masks, BtExceptionHandler& handler);
    /// setCircularMasks with the process-wide status handler.
    bool setCircularMasks(const BtDArray<BtDArray<BhCircularMask> >& masks);
    /// Sends every enabled record with kSupportsCircularMasks its cameras' slice of masks (indexed
    /// by camera number - 1; missing entries count as empty) with csm, the block's size and the
    /// block, on connected records. A write that fails, or a slice that cannot be encoded, pushes
    /// an error onto handler and gives false at once. True otherwise (also with no records).
    bool setCircularMasksOnHosts(const BtDArray<BtDArray<BhCircularMask> >& masks, BtExceptionHandler& handler);
    /// setCircularMasksOnHosts with the process-wide status handler.
    bool setCircularMasksOnHosts(const BtDArray<BtDArray<BhCircularMask> >& masks);

    // BhIPHostMessages.cpp: in-stream messages.
    /// Asks every record that is not disabled, is connected and speaks the client-config protocol
    /// to send the in-stream messages of kind ("enable_realtime_messages" or
    /// "enable_livefeat_messages", reply awaited 10 seconds); "ok" sets the record's
    /// realtimeMessages or liveFeatMessages. Any other reply writes "Host: <text> does not support
    /// realtime messages.\n" (or livefeat) to the error stream, after "Unknown response: <reply>\n"
    /// unless it is the unsupported reply (the reply as BhDovraProtocol::echoedText gives it). No reply writes "Socket error reading response\n" and
    /// gives false at once. True when every record asked replied.
    bool checkMessageSupport(MessageKind kind);
    /// checkMessageSupport for realtime messages.
    bool checkRealtimeSupport();
    /// checkMessageSupport for live-feature messages.
    bool checkLiveFeatSupport();
    /// text as an in-stream message to every record that is not disabled and has
    /// realtimeMessages; false when one of them failed (the records after it are still sent to), the
    /// index of the first that failed going to failedHost when given.
    bool sendMessageToRealtimeHosts(const BtStr& text, int* failedHost = nullptr);
    /// sendMessageToRealtimeHosts with the rectangular-masks monitor request.
    bool enableRectangularMasksMonitor(int* failedHost = nullptr);
    /// Host::sendLiveFeatMessage of text on every record; false when one of them failed (the
    /// records after it are still sent to), the index of the first that failed going to failedHost
    /// when given.
    bool sendMessageToLiveFeatHosts(const BtStr& text, int* failedHost = nullptr);
    /// ["camera",<index within the host>,text] as an in-stream message to the camera's record,
    /// whatever its flags; whether it was sent. False for a camera that no host holds.
    bool sendCameraMessage(int camera, const BtStr& text);
    /// The same through the record's sendLiveFeatMessage (true without sending for a record
    /// without liveFeatMessages).
    bool sendLiveFeatCameraMessage(int camera, const BtStr& text);
    /// Host::readFramePrefixes on every record that is not disabled and has realtimeMessages, in
    /// index order, each message going to receiver with the record's index; a message that is not
    /// recognised writes "Got unknown message: <text>\n" to the error stream, the text as
    /// BhDovraProtocol::echoedText gives it. At the first failure pushes "Error reading frame
    /// prefix.", sets failedHost (when given) to the record's index and gives false; later records
    /// are not read. The deadline (not owned) bounds the reads of every record's prefix together.
    bool readFramePrefix(RealtimeMessageHandlerInterface& receiver, BtExceptionHandler& handler,
                         BhArrivalDeadline* deadline = nullptr, int* failedHost = nullptr);
    /// The same for the one record at index: true without reading for a disabled record and one
    /// without realtimeMessages; "Error reading frame prefix." on handler when it fails.
    bool readHostFramePrefix(int index, RealtimeMessageHandlerInterface& receiver, BtExceptionHandler& handler,
                             BhArrivalDeadline* deadline = nullptr);

    // BhIPHostCameraSettings.cpp: camera settings and config commands.
    /// The camera settings of record into builder: false at once, without a message, for a record
    /// without kAnswersSettings; otherwise connectHost, Host::readSettings and closeHostSocket, and
    /// the result of readSettings.
    bool hostSettings(Host& record, BhDovraProtocol::CameraArrayBuilder& builder, BtExceptionHandler& handler);
    /// The cameras of every host, one vector per record in order: a record with kAnswersSettings
    /// is asked (hostSettings; when that fails the whole result is null); an enabled record without
    /// it gets default cameras named "camera_<n>" (n from 1) for its known count; a disabled record
    /// default cameras named "disabled"; a record without a known count none.
    BtNullable<BtDArray<BtVec<BhCameraSettings> > > getCameraSettings(BtExceptionHandler& handler);
    /// getCameraSettings with the process-wide status handler; false when it is null, otherwise
    /// cameras becomes the cameras of all hosts in host order (true).
    bool getCameraSettingsFlat(BtVec<BhCameraSettings>& cameras);
    /// Sends commands in order to record as client-config commands (reply awaited 10 seconds each)
    /// between connectHost and closeHostSocket: the replies in order, ending at the first missing
    /// one. A record without kSpeaksConfigProtocol pushes "Not supported."; empty then and when
    /// connecting fails.
    BtDArray<BtStr> sendConfigCommands(Host& record, const BtArray<BtStr>& commands, BtExceptionHandler& handler);

    // BhChangeDefaultCameras.cpp: default cameras.
    /// Makes names the default cameras of the set's only host: initialise, connectSockets, the
    /// change_default_cameras command with its reply awaited BhDovraProtocol::kReplyWaitSeconds,
    /// closeSockets. Pushes "Can't change defaults for mulltiple hosts." without any connection
    /// when the set has not exactly one host. False also when initialising or connecting fails,
    /// when initialising left a new error on top of the process-wide status handler (an older one
    /// does not count), and when the
    /// host does not confirm (see BhChangeDefaultCameras).
    bool changeDefaultCameras(const BtDArray<BtStr>& names, BtExceptionHandler& handler);

protected:
    // BhIPHost.cpp.
    /// Gives each scratch array the length of hosts (new entries undefined).
    void _resizeHostArrays();

private:
    // Closes and frees every record.
    void _clearHosts();

    std::unique_ptr<InitCoroutine> pendingInit;
    Impl::SocketsInterface* replacedSocketCalls = nullptr;
};
