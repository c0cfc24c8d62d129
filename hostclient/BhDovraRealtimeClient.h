// BhDovraRealtimeClient: the realtime client over its own host set, the system clock and the error stream.
#pragma once

#include <optional>

#include "hostclient/BhAbstractDovraRealtimeClient.h"
#include "hostclient/BhIPHost.h"
#include "toolkit/BtSystemClock.h"

/// The realtime client of scan mode. The camera system copies the hosts of its connection into
/// ipHost, starts the client, reads frames while every enabled host has data waiting, and stops it.
class BhDovraRealtimeClient final : public BhAbstractDovraRealtimeClient {
public:
    /// Forwards every host operation to a BhIPHost (not owned). The bytes of a frame are received
    /// into the host record's received buffer, from which the client decodes them in place, and
    /// what a receive takes beyond the frame stays there for the next one; a receive gives up when
    /// the host stays silent for kBhStreamReceiveSeconds, and read then pushes the host record's
    /// read error "Socket read error". A plain-file host reads as its record does. A frame begins
    /// when waitForInput finds input and ends with finishFrame: its frame prefixes and its reads
    /// from socket hosts must all be done within kBhStreamReceiveSeconds of that moment, so a host
    /// that trickles its bytes cannot hold the frame any longer than a silent one.
    class IPHostWrapper final : public RealtimeClientIPHostInterface {
    public:
        explicit IPHostWrapper(BhIPHost* ipHost) : ipHost(ipHost) {}

        bool connectSockets(BtExceptionHandler& status) override;
        int totalCameraCount() override;
        void waitForInput() override;
        bool readFramePrefix(BhIPHost::RealtimeMessageHandlerInterface& receiver, BtExceptionHandler& status,
                             int& failedHost) override;
        int read(int hostIndex, void* buffer, int n, BtExceptionHandler& status) override;
        /// Two bytes read as read does; a short read also writes readExactly's diagnostic to the
        /// error stream.
        int readUShort(int hostIndex) override;
        int hostIndexForCamera(int camera, int* local) override;
        bool checkRealtimeSupport() override;
        bool requestWantedCameras(BtExceptionHandler& status) override;
        int hostCount() override;
        bool hostHasWantedCameraNames(int hostIndex) override;
        bool requestThresholds(int hostIndex) override;
        bool writeCharToHosts(int byte, BtExceptionHandler& status, int& failedHost) override;
        BhIPHost::Host& host(int hostIndex) override;
        bool hostIsDisabled(int hostIndex) override;
        bool hostHasInput(int hostIndex) override;
        int readByte(int hostIndex, BtExceptionHandler& status) override;
        bool writeByte(int hostIndex, int byte, BtExceptionHandler& status) override;
        bool enableRectangularMasksMonitor(int& failedHost) override;
        bool sendMessageToRealtimeHosts(const BtStr& text, int& failedHost) override;
        void closeSockets() override;
        bool setupWantedCameras(BtExceptionHandler& status) override;
        int receiveFrameBytes(int hostIndex, int needed) override;
        void finishFrame() override;
        bool readHostFramePrefix(int hostIndex, BhIPHost::RealtimeMessageHandlerInterface& receiver,
                                 BtExceptionHandler& status) override;
        int receiveWaiting(int hostIndex) override;

    private:
        BhArrivalDeadline* frameDeadline();

        BhIPHost* ipHost;
        // The limit of the frame being read; empty between frames.
        std::optional<BhArrivalDeadline> frame;
    };

    /// Stopped: timecodeHost null, rate 60, no frame timed.
    BhDovraRealtimeClient() = default;
    /// The host set closes its sockets.
    ~BhDovraRealtimeClient() = default;

    /// The wrapper over ipHost.
    RealtimeClientIPHostInterface& hostInterface() override { return wrapper; }
    /// The system clock.
    BtClockInterface& clock() override { return systemClock; }
    /// The process error stream.
    std::ostream& debugStream() override;

    /// The hosts of scan mode, each with its socket and realtime-messages flag.
    BhIPHost ipHost;

private:
    IPHostWrapper wrapper{&ipHost};
    BtSystemClock systemClock;
};
