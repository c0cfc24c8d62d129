// BhAvailableCameraFinder: the step-by-step search for the cameras that a set of hosts can see.
#include "hostclient/BhAvailableCameraFinder.h"

#include "hostclient/BhDovraCommands.h"
#include "hostclient/BhDovraReplies.h"

namespace {

// The microsecond difference may be negative and still adds up: from 3 s 800000 to 5 s 100000 is
// 2000000 - 700000 = 1300000.
int64_t microsecondsBetween(BtWallTime from, BtWallTime to) {
    return (to.seconds - from.seconds) * 1000000 + (to.microseconds - from.microseconds);
}

BtStr hostMessage(const char* prefix, const BtStr& name) {
    BtStr text(prefix);
    text.append(name.printable().cStr());
    text.append(".");
    return text;
}

} // namespace

BhAvailableCameraFinder::Finder::Finder(HostSetInterface& hosts) : hosts(&hosts) {
    // Index i means the same host in the set and in hostStates, and the records are sized only
    // here, so the set must keep its count and order while the search lives.
    hostStates.resize(hosts.hostCount());
}

void BhAvailableCameraFinder::Finder::step(BtClockInterface& clock) {
    switch (state) {
    case kNotStarted:
        sendRequests(clock);
        break;
    case kWaitingForReplies:
        readReplies(clock);
        break;
    case kCollectingSettings:
        collectSettings();
        break;
    default:
        break;
    }
}

bool BhAvailableCameraFinder::Finder::hostIsWaiting(int i) const {
    return hostStates[i].state == Host::kSent || hostStates[i].state == Host::kSearching;
}

bool BhAvailableCameraFinder::Finder::anyHostWaiting() const {
    for (int i = 0; i < hostStates.size; ++i) {
        if (hostIsWaiting(i))
            return true;
    }
    return false;
}

void BhAvailableCameraFinder::Finder::markSearching(int i) { hostStates[i].state = Host::kSearching; }

void BhAvailableCameraFinder::Finder::closeForSettings(int i) {
    hosts->closeHostSocket(i);
    hostStates[i].state = Host::kClosedForSettings;
}

BtDArray<BtStr> BhAvailableCameraFinder::Finder::cameraNames() const {
    BtDArray<BtStr> names;
    for (int i = 0; i < hostStates.size; ++i) {
        const Host& host = hostStates[i];
        // A null list means the names are not known; an empty list is a known answer that adds
        // nothing.
        if (hosts->hostIsDisabled(i) || host.cameraNames.isNull)
            continue;
        for (int k = 0; k < host.cameraNames.value.size; ++k)
            names.append(host.cameraNames.value[k]);
    }
    return names;
}

void BhAvailableCameraFinder::Finder::sendRequests(BtClockInterface& clock) {
    for (int i = 0; i < hostStates.size; ++i) {
        if (!isEnabled(i) || hostStates[i].state != Host::kNotContacted)
            continue;
        if (!hosts->connectHost(i)) {
            // The host that failed to connect is still kNotContacted, so closeActiveHosts passes
            // over it and closes only the hosts reached before it.
            error = hostMessage("Failed to connect to host ", hosts->hostName(i));
            closeActiveHosts();
            state = kFinished;
            return;
        }
        // Set before the send, so that a host whose send fails counts as in contact and
        // closeActiveHosts closes it.
        hostStates[i].state = Host::kSending;
        // Asked only once the host is connected. A host without the protocol needs no connection
        // any more and waits for collectSettings.
        if (!hosts->hostSpeaksConfigProtocol(i)) {
            closeForSettings(i);
            continue;
        }
        if (!hosts->sendCommand(i, BhDovraProtocol::findAvailableCamerasCommand())) {
            closeActiveHosts();
            error = hostMessage("Failed to send to host ", hosts->hostName(i));
            state = kFinished;
            return;
        }
        // Each send overwrites the time, so the limits in readReplies count from the last request
        // for every host. With sends at 0 s and 0.4 s, the first host also has until 1.4 s to
        // answer.
        requestTime = clock.now();
        requestTimeSet = true;
        hostStates[i].state = Host::kSent;
    }
    // When no host was sent a request, there is nothing to wait for and the next step goes
    // straight to the settings.
    state = anyHostWaiting() ? kWaitingForReplies : kCollectingSettings;
}

void BhAvailableCameraFinder::Finder::readReplies(BtClockInterface& clock) {
    // This limit holds for the whole search and is tested before any input is read, so an answer
    // that is already waiting no longer counts once it has passed.
    if (requestTimeSet && microsecondsBetween(requestTime, clock.now()) > kSearchLimitMicroseconds) {
        fail("No response.");
        return;
    }
    for (int i = 0; i < hostStates.size; ++i) {
        if (!isEnabled(i) || !hostIsWaiting(i))
            continue;
        // Testing for input first keeps a step from blocking on a silent host: receiveReply is
        // called only when there is something to read.
        if (hosts->hostHasNoInput(i)) {
            // Only the first answer is timed; a host that is still searching may take its time.
            if (hostStates[i].state == Host::kSent && requestTimeSet &&
                microsecondsBetween(requestTime, clock.now()) > kFirstAnswerMicroseconds) {
                fail("No response.");
                return;
            }
            continue;
        }
        const BtStr reply = hosts->receiveReply(i, kReplySeconds);
        // One lost host fails the whole search; names already taken from other hosts stay in their
        // records.
        if (reply.isNull()) {
            fail("Host disconnected.");
            return;
        }
        const BtNullable<BhDovraProtocol::FinderReply> parsed = BhDovraProtocol::parseFinderReply(reply);
        if (parsed.isNull) {
            // An answer that does not parse is no failure: the host is treated like one without
            // the protocol, and its names come from the settings.
            closeForSettings(i);
        } else if (parsed.value.final) {
            Host& host = hostStates[i];
            // The list is made non-null even when the final answer holds no names, so the host
            // counts as known with zero cameras.
            if (host.cameraNames.isNull)
                host.cameraNames = BtDArray<BtStr>();
            for (int k = 0; k < parsed.value.names.size; ++k)
                host.cameraNames.value.append(parsed.value.names[k]);
            hosts->closeHostSocket(i);
            host.state = Host::kNamesKnown;
        } else {
            // From here on the host is exempt from the first-answer limit, and only the limit on
            // the whole search bounds it.
            markSearching(i);
        }
    }
    // The state stays kWaitingForReplies, so the next step polls the remaining hosts again.
    if (anyHostWaiting())
        return;
    state = kCollectingSettings;
    // The settings are collected within the same step, so the search is finished when this
    // returns.
    collectSettings();
}

void BhAvailableCameraFinder::Finder::collectSettings() {
    for (int i = 0; i < hostStates.size; ++i) {
        if (!isEnabled(i) || hostStates[i].state != Host::kClosedForSettings)
            continue;
        const BtNullable<BtDArray<BtStr> > names = hosts->cameraNamesFromSettings(i);
        if (names.isNull) {
            error = hostMessage("Can't get available cameras from host ", hosts->hostName(i));
            // Unlike a failed connection, this does not end the search: the remaining hosts are
            // still asked. A finished search can therefore have both an error and names, and the
            // error is that of the last host that failed here.
            continue;
        }
        hostStates[i].cameraNames = names;
        hostStates[i].state = Host::kNamesKnown;
    }
    state = kFinished;
}

void BhAvailableCameraFinder::Finder::closeActiveHosts() {
    for (int i = 0; i < hostStates.size; ++i) {
        const int hostState = hostStates[i].state;
        // Hosts in the other states have no open connection left to close, or were never reached,
        // and they keep their state and names.
        if (!isEnabled(i) || (hostState != Host::kSending && hostState != Host::kSent && hostState != Host::kSearching))
            continue;
        hosts->closeHostSocket(i);
        hostStates[i].state = Host::kClosedFailed;
    }
}

void BhAvailableCameraFinder::Finder::fail(const char* text) {
    closeActiveHosts();
    error = text;
    state = kFinished;
}

// The new search contacts no host until the first step, yet isRunning is true from here on.
void BhAvailableCameraFinder::start() { search = std::make_unique<Finder>(*hosts); }

void BhAvailableCameraFinder::step(BtClockInterface& clock) {
    if (search)
        search->step(clock);
}

bool BhAvailableCameraFinder::isRunning() const { return search && search->isUnfinished(); }

BtStr BhAvailableCameraFinder::errorMessage() const { return search ? search->errorText() : BtStr(); }

BtDArray<BtStr> BhAvailableCameraFinder::cameraNames() const {
    return search ? search->cameraNames() : BtDArray<BtStr>();
}
