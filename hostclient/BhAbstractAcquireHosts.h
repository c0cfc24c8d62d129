// BhAbstractAcquireHosts: the remembered lists of acquisition hosts and their file "acquirehosts.dat".
#pragma once

#include <istream>
#include <map>
#include <ostream>

#include "toolkit/BtAbstractEnv.h"
#include "toolkit/BtArray.h"
#include "toolkit/BtDArray.h"
#include "toolkit/BtDLList.h"
#include "toolkit/BtStr.h"

// The file is a tagged text file in the configuration directory. The old format has no header:
// a HOSTS block of host texts, one per line, and a CURRENT entry naming the current one. The new
// format begins with the data-file header "Orvik Lumarin Acquire Hosts File", version 2.00, holds
// the same HOSTS block and CURRENT entry for the list in use and then one ACQUIRE_HOSTS block per
// machine (HOSTNAME, HOSTS, CURRENT_HOST). A file whose first character is that of the header id
// is read as the new format.

/// The path of the file: BtConfigDir() followed by "acquirehosts.dat".
BtStr BhAcquireHostsFilePath();

// ORVIK_ACQUIRE_HOSTS_NEW_FORMAT asks for two things, each by its own rule, both kept here.
/// Whether env asks for the new format of the file: the variable's value begins with "yes" (case
/// matters, so "yesterday" asks and "Yes" does not); false when the variable is unset.
bool BhNewFormatRequested(BtAbstractEnv& env);
/// Whether env asks for threshold presets kept per machine: the variable's value is exactly "yes";
/// false when the variable is unset or holds anything else.
bool BhPerMachinePresetsRequested(BtAbstractEnv& env);

/// A default list of host texts and one list per machine; the list in use is the local machine's
/// when there is one, else the default list, and every list operation works on it. Failures are
/// reported to the process-wide handler; callers test whether its newest message is an error
/// (the operations that can fail also return false).
class BhAbstractAcquireHosts {
public:
    /// One list of host texts.
    struct HostList {
        /// The host texts in the operator's order.
        BtDArray<BtStr> hosts;
        /// The index of the current host in hosts; -1 for none.
        int current = -1;

        /// Writes the HOSTS block and the current-host entry at nesting level level (two blanks
        /// of indent per level): "CURRENT" at level 0, "CURRENT_HOST" deeper. A list without a
        /// valid current index names its first host as current, and an empty list names none.
        void write(std::ostream& out, int level) const;
    };

    /// The default list is empty with no current host; there are no machine lists.
    BhAbstractAcquireHosts() = default;

    /// The environment in which ORVIK_ACQUIRE_HOSTS_NEW_FORMAT is looked up.
    virtual BtAbstractEnv& env() = 0;
    /// This machine's host name, the key of its list in machineLists.
    virtual const BtStr& localHostName() const = 0;

    /// The list in use.
    HostList& hostList() { return _hostList(); }
    /// The list in use's hosts.
    BtDArray<BtStr>& hosts() { return _hostList().hosts; }
    /// Their number.
    int hostCount() { return _hostList().hosts.size; }
    /// The list in use's current index; -1 for none.
    int currentIndex() { return _hostList().current; }
    /// The current index is not -1.
    bool hasCurrentHost() { return currentIndex() != -1; }
    /// The host at the current index, which must lie from 0 to hostCount() - 1.
    BtStr& currentHost();
    /// True when a host equals name exactly; *index (when index is not null) then receives the
    /// position of the first such host and is left alone otherwise.
    bool findHost(const BtStr& name, int* index);
    /// Appends name to the list in use.
    void addHost(const BtStr& name);
    /// Sets the current index (-1 for none); the index is not checked.
    void setCurrentIndex(int index);
    /// Makes the first host equal to name current; a name not in the list makes index 0 current,
    /// and on an empty list no host is current (-1).
    void setCurrentHost(const BtStr& name);
    /// Replaces the hosts by the names of list in order; the current index is not changed.
    void setHostList(const BtDLList<BtStr>& list);
    /// Replaces the hosts by a copy of hosts; the current index is not changed.
    void setHosts(const BtArray<BtStr>& hosts);
    /// BhNewFormatRequested of env().
    bool newFormatRequested();

    /// Writes the file's contents: the new format when a machine list exists or the new format is
    /// requested, else the old one. The top-level list is the list in use; in the new format every
    /// machine list follows in key order, and when the local machine has no list, the default
    /// list follows once more under the local machine's name. Writes nothing and returns false,
    /// with a reason on the process-wide handler, when a list holds a host text that would read
    /// back as something else (empty or null, containing white space, beginning with "#" or "}",
    /// ending in "{" or "\", or holding "{" directly before "#") or a machine name that would
    /// (null, containing a line feed, beginning or ending in white space, or ending in "\").
    bool write(std::ostream& out);
    /// Saves the file at BhAcquireHostsFilePath() through a temporary file that replaces the old
    /// one only once it is complete; true on success. A file that cannot be written gives the
    /// reasons of BtCheckWritable; contents that write refuses push its reason and "Unable to
    /// write \"<path>\"."; a temporary file that cannot be created beside it gives "Unable to
    /// open \"<path>\"."; a failure to write, flush, close or rename it gives "Unable to write
    /// \"<path>\".". After a failure the old file is unchanged.
    bool save();
    /// Reads a file's contents: the default list is replaced by the top-level list and each
    /// ACQUIRE_HOSTS block adds or replaces the list of its machine. Unrecognised tags are noted
    /// on notes ("Unknown tag in acquirehosts file: <tag>" and a line feed); failures push their
    /// messages and give false, possibly with the lists partly filled.
    bool read(std::istream& in, std::ostream& notes);
    /// Reads the file at path, creating its directory when missing; reasons of BtCheckReadable,
    /// "Unable to open \"<path>\"." or, above the reader's messages, "Unable to read \"<path>\"."
    /// on failure. Notes go to the error stream.
    bool readFile(const BtStr& path);
    /// readFile(BhAcquireHostsFilePath()).
    bool load();

    /// The list for machines without a list of their own.
    HostList defaultList;
    /// The per-machine lists by machine name.
    std::map<BtStr, HostList> machineLists;

protected:
    ~BhAbstractAcquireHosts() = default;
    BhAbstractAcquireHosts(const BhAbstractAcquireHosts&) = default;
    BhAbstractAcquireHosts& operator=(const BhAbstractAcquireHosts&) = default;

    /// The list in use: the machine list of localHostName(), else defaultList.
    HostList& _hostList();
};
