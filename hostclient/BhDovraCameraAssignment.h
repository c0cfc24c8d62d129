// BhDovraCameraAssignment: which cameras each host is asked to serve, and the default-cameras command.
#pragma once

#include "toolkit/BtDArray.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtNullable.h"
#include "toolkit/BtStr.h"

namespace BhDovraProtocol {

/// One entry per host: null leaves the host as it is, a list asks it for exactly these cameras.
typedef BtDArray<BtNullable<BtDArray<BtStr> > > HostCameraLists;

/// The hosts of a connection, as the assignment sees them.
class HostsInterface {
public:
    virtual int hostCount() = 0;
    /// The host's camera count; 0 when it is not known.
    virtual int cameraCount(int host) = 0;
    /// The names of the host's cameras in camera order; failures go onto status.
    virtual BtDArray<BtStr> cameraNames(int host, BtExceptionHandler& status) = 0;
    /// Whether the host speaks the client-config protocol.
    virtual bool speaksConfigProtocol(int host) = 0;
    /// The host's wanted-camera support flag of mode (0 to 2); false for any other mode.
    virtual bool supportsWantedCameras(int mode, int host) = 0;
    virtual BtStr hostName(int host) = 0;
    /// Gives every host its entry of lists.
    virtual void applyCameraLists(const HostCameraLists& lists, BtExceptionHandler& status) = 0;

protected:
    ~HostsInterface() = default;
};

/// ["change_default_cameras",["a","b"]] for the names a and b (["change_default_cameras",[]] for
/// none), built as a JSON value and written without blanks. A name holding a double quote is
/// refused before anything is built: null, with the error on status.
BtStr changeDefaultCamerasMessage(const BtDArray<BtStr>& names, BtExceptionHandler& status);

/// assignCamerasToHosts, then, unless status has an error on top, applyCameraLists with the result.
void configureHostsForCameras(int mode, HostsInterface& hosts, const BtDArray<BtStr>& wanted,
                              BtExceptionHandler& status);
/// configureHostsForCameras for mode 0 (realtime).
void configureHostsForCameras(HostsInterface& hosts, const BtDArray<BtStr>& wanted, BtExceptionHandler& status);

/// Decides which of the wanted names (a null or empty entry stands for any camera) each host is to
/// serve. One host takes all names; several hosts take consecutive slices of their camera counts,
/// which must add up to the number of names ("The camera hosts are not configured for the
/// requested cameras." otherwise); the first host that fails ends the assignment. The result holds
/// one entry per host, or none when status has an error on top at the end.
HostCameraLists assignCamerasToHosts(int mode, HostsInterface& hosts, const BtDArray<BtStr>& wanted,
                                     BtExceptionHandler& status);

/// Decides entry for host h from the names wanted of it: leaves entry alone when the host already
/// serves them (or they fill the host with a duplicate); otherwise sets it to the names, each open
/// entry (null or empty) given, in order, a camera of the host that is not asked for by name.
/// Failures push "Unable to request specific cameras from <host> because the host has <m>
/// configured cameras, we need <o> cameras from that host, and some cameras have no name.",
/// "Duplicate camera names." or "The camera hosts are not configured for the requested cameras."
void configureHost(int mode, HostsInterface& hosts, const BtDArray<BtStr>& wanted,
                   BtNullable<BtDArray<BtStr> >& entry, int h, BtExceptionHandler& status);

/// The sum of the camera counts of all hosts.
int totalCameraCount(HostsInterface& hosts);
/// The entries of names that are neither null nor empty, in order.
BtDArray<BtStr> namedEntries(const BtDArray<BtStr>& names);

}  // namespace BhDovraProtocol
