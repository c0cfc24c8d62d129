// BhAvailableCameraFinder: the step-by-step search for the cameras that a set of hosts can see.
#pragma once

#include <cstdint>
#include <memory>

#include "toolkit/BtClockInterface.h"
#include "toolkit/BtDArray.h"
#include "toolkit/BtNullable.h"
#include "toolkit/BtStr.h"

/// Asks every host of a host set which cameras it can see: hosts that speak the client-config
/// protocol get "find_available_cameras" and may answer that they are still searching before they
/// give their names; the names of the other hosts come from their camera settings. The user starts
/// a search and calls step with a clock until isRunning is false, then reads errorMessage and,
/// when it is null, cameraNames.
class BhAvailableCameraFinder {
public:
    /// The hosts searched, addressed by their index in the set.
    class HostSetInterface {
    public:
        virtual int hostCount() = 0;
        /// A disabled host is skipped everywhere.
        virtual bool hostIsDisabled(int host) = 0;
        /// Opens the host's connection; false on failure.
        virtual bool connectHost(int host) = 0;
        virtual void closeHostSocket(int host) = 0;
        /// The host announced the client-config protocol.
        virtual bool hostSpeaksConfigProtocol(int host) = 0;
        /// The host's name, for messages.
        virtual BtStr hostName(int host) = 0;
        /// Sends message as a client-config command on the host's connection; false on failure.
        virtual bool sendCommand(int host, const BtStr& message) = 0;
        /// One reply, each receive waiting at most seconds and the whole reply arriving within
        /// seconds of its first byte; null on failure, time-out or end of the connection.
        virtual BtStr receiveReply(int host, float seconds) = 0;
        /// Nothing is waiting to be read on the host's connection now (no waiting).
        virtual bool hostHasNoInput(int host) = 0;
        /// The names of the host's cameras from its camera settings; null when they cannot be had.
        virtual BtNullable<BtDArray<BtStr> > cameraNamesFromSettings(int host) = 0;
        /// Closes the set's connections; the finder does not use it.
        virtual void closeSockets() = 0;

    protected:
        ~HostSetInterface() = default;
    };

    /// One search over a host set.
    class Finder {
    public:
        /// Search states.
        enum State { kNotStarted = 0, kWaitingForReplies = 1, kCollectingSettings = 2, kFinished = 3 };

        /// One host of the search.
        struct Host {
            /// Host states.
            enum State {
                kNotContacted = 0,
                kSending = 1,
                kSent = 2,
                kSearching = 3,
                kClosedFailed = 4,
                kClosedForSettings = 5,
                kNamesKnown = 6
            };
            int state = kNotContacted;
            /// The host's camera names; null until known.
            BtNullable<BtDArray<BtStr> > cameraNames;
        };

        /// A host that sent its request this long ago without any answer makes the search fail.
        static constexpr int64_t kFirstAnswerMicroseconds = 1000000;
        /// A search still waiting for answers this long after the last request fails like a host
        /// that does not answer, so a host that keeps answering that it is still searching cannot
        /// hold its caller forever.
        static constexpr int64_t kSearchLimitMicroseconds = 60 * 1000000LL;
        /// How long one reply is read once input is waiting.
        static constexpr float kReplySeconds = 1.0f;

        /// State kNotStarted, one host record per host of the set (hosts must outlive the search).
        explicit Finder(HostSetInterface& hosts);
        Finder(const Finder&) = delete;
        Finder& operator=(const Finder&) = delete;

        /// Advances the search as far as it can: kNotStarted connects every host and sends the
        /// requests; kWaitingForReplies reads the answers that are waiting; kCollectingSettings
        /// takes the names of the hosts without an answer from their settings. A failure sets the
        /// error, closes the hosts still in contact and finishes the search.
        void step(BtClockInterface& clock);

        /// The number of host records.
        int hostCount() const { return hostStates.size; }
        /// Whether host i is waiting for an answer (kSent or kSearching).
        bool hostIsWaiting(int i) const;
        /// Whether any host is waiting for an answer.
        bool anyHostWaiting() const;
        /// Host i has answered that it is still searching.
        void markSearching(int i);
        /// Closes host i's connection; its names are to come from its settings.
        void closeForSettings(int i);
        /// The state is not kFinished.
        bool isUnfinished() const { return state != kFinished; }
        /// A copy of the error text; null while there is none.
        BtStr errorText() const { return error; }
        /// The names of the hosts that are not disabled and whose names are known, host by host.
        BtDArray<BtStr> cameraNames() const;

        int state = kNotStarted;
        BtDArray<Host> hostStates;

    private:
        void sendRequests(BtClockInterface& clock);
        void readReplies(BtClockInterface& clock);
        void collectSettings();
        // Every host in contact (kSending, kSent, kSearching) is closed and goes to kClosedFailed.
        void closeActiveHosts();
        void fail(const char* text);
        bool isEnabled(int i) { return !hosts->hostIsDisabled(i); }

        HostSetInterface* hosts;
        BtStr error;
        // When the last request was sent; unset until then.
        BtWallTime requestTime = {0, 0};
        bool requestTimeSet = false;
    };

    /// No search; hosts (not owned) must outlive the finder.
    explicit BhAvailableCameraFinder(HostSetInterface* hosts) : hosts(hosts) {}
    BhAvailableCameraFinder(const BhAvailableCameraFinder&) = delete;
    BhAvailableCameraFinder& operator=(const BhAvailableCameraFinder&) = delete;

    /// A new search over the host set, replacing (and deleting) the previous one.
    void start();
    /// Advances the search; nothing without one.
    void step(BtClockInterface& clock);
    /// A search exists and has not finished.
    bool isRunning() const;
    /// The search's error text; null when there is none or no search exists.
    BtStr errorMessage() const;
    /// The names of all hosts that are not disabled and whose names are known, host by host in host
    /// order; empty without a search.
    BtDArray<BtStr> cameraNames() const;
    /// Deletes the search.
    void reset() { search.reset(); }
    /// Called when the host set's list is about to be replaced; nothing to do.
    void hostsChanged() {}
    /// A search exists.
    bool hasSearch() const { return search != nullptr; }

private:
    HostSetInterface* hosts;
    std::unique_ptr<Finder> search;
};
