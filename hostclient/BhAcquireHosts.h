// BhAcquireHosts: the acquisition-host lists of the running process.
#pragma once

#include "hostclient/BhAbstractAcquireHosts.h"
#include "toolkit/BtSystemEnv.h"

/// The lists with the process environment and this machine's host name, which is taken once at
/// construction (gethostname, at most 80 bytes).
class BhAcquireHosts : public BhAbstractAcquireHosts {
public:
    BhAcquireHosts();

    /// The process environment.
    BtAbstractEnv& env() override;
    /// The host name taken at construction.
    const BtStr& localHostName() const override;

private:
    BtSystemEnv systemEnv;
    BtStr hostName;
};
