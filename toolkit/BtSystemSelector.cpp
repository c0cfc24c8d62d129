// BtSystemSelector: the selector that waits with the system's select().
#include "toolkit/BtSystemSelector.h"

#include "toolkit/BtOS.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sys/time.h>

BtSystemSelector::BtSystemSelector() : params(std::make_unique<BtSelectParams<SystemSelectSet>>()) {}

BtSystemSelector::~BtSystemSelector() = default;

void BtSystemSelector::reset() { params->reset(); }

BtPreSelectInterface& BtSystemSelector::preSelect() { return *params; }

BtPostSelectInterface& BtSystemSelector::postSelect() { return *params; }

bool BtSystemSelector::wait() {
    timeval timeout;
    timeout.tv_sec = params->timeoutSeconds;
    timeout.tv_usec = params->timeoutMicroseconds;
    if (timeout.tv_sec < 0 || timeout.tv_usec < 0) {
        timeout.tv_sec = 0;
        timeout.tv_usec = 0;
    }
    const int result = select(params->count, &params->readSet, &params->writeSet, &params->exceptionSet, &timeout);
    if (result >= 0) {
        params->count = result;
        return true;
    }
    const int error = errno;
    params->clearSets();
    if (error == EINTR)
        return true;
    // A failure that is not an interruption (a closed descriptor, a bad argument) would repeat on
    // every retry, so the cycle ends and the caller decides.
    char* text = BtErrorText(error);
    fprintf(stderr, "select failed: %s\n", text);
    free(text);
    return false;
}
