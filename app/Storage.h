// Storage: where the controller loads the acquisition-host lists from.
#pragma once

#include "hostclient/BhAbstractAcquireHosts.h"
#include "toolkit/BtExceptionHandler.h"

/// The source of the acquisition-host lists.
class Storage {
public:
    /// Fills hosts from the stored lists; an error on the process-wide handler when they cannot
    /// be read.
    virtual void load(BhAbstractAcquireHosts& hosts, BtExceptionHandler& status) = 0;
    /// Whether stored lists exist at all, so that a missing file can be told from a broken one.
    virtual bool exists() = 0;

protected:
    ~Storage() = default;
};

/// The acquisition-host file of the configuration directory.
class SystemStorage final : public Storage {
public:
    /// The file's problems go to the process-wide handler; status is not used.
    void load(BhAbstractAcquireHosts& hosts, BtExceptionHandler& status) override;
    /// Something, readable or not, stands at the file's path.
    bool exists() override;
};
