// BhAcquireHosts: the process environment and the machine's name behind the host lists.
#include "hostclient/BhAcquireHosts.h"

#include "toolkit/BtProcess.h"

BhAcquireHosts::BhAcquireHosts() {
    BtHostName(hostName);
}

BtAbstractEnv& BhAcquireHosts::env() {
    return systemEnv;
}

const BtStr& BhAcquireHosts::localHostName() const {
    return hostName;
}
