// SimConnection: one client connection of a simulated host: its commands, its stream and its misbehaviour.
#pragma once

#include <deque>
#include <memory>
#include <random>
#include <string>

#include "hostclient/server/BhDovraByteCommandServer.h"
#include "hostclient/server/BhDovraConfigServer.h"
#include "hostclient/server/BhDovraInputFramer.h"
#include "hostclient/server/BhDovraLiveFeatClientState.h"
#include "hostclient/server/BhDovraRealtimeProtocol.h"
#include "toolkit/BtTimecode.h"
#include "tools/simhost/SimBufferSocket.h"
#include "tools/simhost/SimHost.h"

/// The longest message or mask block a client may send, and what a connection may hold for a
/// client that does not read.
constexpr size_t kMaxSimMessageBytes = 1 << 20;
constexpr size_t kMaxSimHeldBytes = 16 << 20;
/// Frames are skipped for a client while this much is still waiting to go out to it.
constexpr size_t kSimFrameBacklogBytes = 1 << 20;
/// A nonstop flood makes this many bytes of frames at a time, whenever what it made has gone out.
constexpr size_t kSimNonstopFloodBytes = 64 << 10;

/// A client connection. The descriptor is non-blocking; the connection reads what arrives, hands
/// whole commands to the protocol code over a SimBufferSocket and sends what it writes as the
/// client takes it, so that no client can make the host wait.
class SimConnection final : public BhDovraProtocol::LiveFeatClientStateInterface {
public:
    /// Takes over fd (closed on destruction). peer is "<address>:<port>" for the messages.
    SimConnection(int fd, SimHost& host, const std::string& peer);
    ~SimConnection();

    SimConnection(const SimConnection&) = delete;
    SimConnection& operator=(const SimConnection&) = delete;

    int descriptor() const { return fd; }
    SimHost& owner() const { return *host; }
    /// Reads what has arrived and carries out every complete command; once the connection is
    /// ending, what arrives is dropped.
    void readInput(double now);
    /// Sends what the client is to get for the new frame.
    void frameTick(int frame, const BtTimecode& timecode, double now);
    /// Reports a setting or threshold change of the host to a client that follows them.
    void reportChange(const SimChange& change, double now);
    /// Releases replies held back and answers a camera search that has finished.
    void tick(double now);
    /// Sends what the client can take now; with --trickle at most the one byte that is due.
    void flush(double now);
    /// Whether bytes wait to go out.
    bool wantsWrite() const { return out.size() > sent; }
    /// Whether bytes wait to go out and may go now (not held back by --trickle), or a nonstop
    /// flood has more to send.
    bool wantsWriteAt(double now) const { return (wantsWrite() && now >= nextTrickle) || floodsNonstop(now); }
    /// Whether more input may be read.
    bool wantsRead() const { return !ending && input.size() - consumed < kMaxSimMessageBytes + 16; }
    /// The time at which held-back replies, or the next trickled byte, are due; a large value when
    /// none are.
    double nextRelease() const;
    /// True once the connection is to be dropped.
    bool finished() const { return done; }

    void enableRectangularMasksMonitor() override;
    void enableOnlineStatesMonitor() override;
    void enableGlobCountsMonitor() override;
    void selectNoCamera() override;
    void selectCamera(int clientCamera) override;
    bool sendThisFrame() override;
    int& unacknowledgedImages() override;
    void setSendImages(bool on) override;
    bool imagesOn() override;

private:
    enum Mode { kCommands, kRealtime, kLiveFeat };

    /// Reports realtime messages that are neither monitor requests nor camera messages.
    class Unrecognised : public BhDovraProtocol::RealtimeProtocol::MessageHandlerInterface {
    public:
        explicit Unrecognised(SimConnection& owner) : owner(&owner) {}
        void handleMessage(const BtStr& text) override;

    private:
        SimConnection* owner;
    };

    /// Where the byte commands of the connection lead.
    class Commands : public BhDovraProtocol::ByteCommandConnectionInterface {
    public:
        explicit Commands(SimConnection& owner) : owner(&owner) {}
        const BtDArray<int>& cameras() override;
        void reply(const std::string& bytes) override;
        void selectCamera(int position) override;
        void configCommand(const std::string& text) override;
        void startStream(BhDovraProtocol::ByteCommand command) override;
        void note(const std::string& text) override;
        void fail(const std::string& reason) override;

        double now = 0;

    private:
        SimConnection* owner;
    };

    const BtDArray<int>& cameras() const;
    BhDovraProtocol::InputMode inputMode() const;
    void handle(const std::string& command, double now);
    void handleCommand(const std::string& command, double now);
    void configCommand(const std::string& text, double now);
    bool refuses(const std::string& name);
    void sendRealtimeFrame(const BtTimecode& timecode);
    /// The realtime frame of the current frame time, copy copy of floodFrames (0 the first), with
    /// --goes-offline applied in the middle of them.
    void sendRealtimeCopy(int copy);
    /// Whether --flood nonstop has frames to send now: the stream runs and nothing holds it back.
    bool floodsNonstop(double now) const;
    /// Fills what goes out with frames of the current frame time, for --flood nonstop.
    void refillNonstopFlood(double now);
    void sendLiveFeatFrame(int frame, const BtTimecode& timecode);
    void sendMonitorUpdates(BhDovraProtocol::MessageSenderInterface& sender);
    /// Bytes of a frame the misbehaviour options put in place of the real one; empty for none.
    std::string misbehavingFrame();
    /// Whether --oversized applies to the frame being sent.
    bool oversizing() const;
    /// Sends what the protocol code wrote, delayMs late.
    void emit(const std::string& bytes, double now, int delayMs = 0);
    void emitSocketOutput(double now, int delayMs = 0);
    /// A reply to a byte command, held back by --slow-replies.
    void emitReply(const std::string& bytes, double now);
    /// A config reply as a framed message.
    void emitConfigReply(const BtStr& text, double now);
    size_t heldBytes() const;
    void prepareSocket();
    void fail(const std::string& reason);
    void report(const std::string& text) const;

    struct Delayed {
        double release;
        std::string bytes;
    };

    int fd;
    SimHost* host;
    std::string peer;
    Mode mode = kCommands;
    SimBufferSocket socket;
    Unrecognised unrecognised;
    Commands commands;
    std::string input;
    size_t consumed = 0;
    std::string out;
    size_t sent = 0;
    std::deque<Delayed> delayed;
    bool ending = false;
    bool done = false;
    BhDovraProtocol::ConfigClientState config;
    std::unique_ptr<BhDovraProtocol::RealtimeProtocol> realtime;
    std::string pendingSearch;
    int streamFrames = 0;
    bool stalled = false;
    // Until when everything to the client is held back (--pause); 0 while nothing is.
    double pausedUntil = 0;
    int selected = -1;
    bool masksMonitor = false;
    bool statesMonitor = false;
    bool countsMonitor = false;
    int masksSeen = 0;
    int statesSeen = 0;
    int unacknowledged = 0;
    bool images = false;
    double nextTrickle = 0;
    // The timecode of the current frame time, which every frame sent in it carries.
    BtTimecode frameTimecode{};
    std::mt19937 garbage;
};
