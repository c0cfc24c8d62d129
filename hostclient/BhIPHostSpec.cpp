// BhIPHost::parseHostSpec: a host text [N#]name[:port] taken apart.
#include "hostclient/BhIPHost.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "hostclient/BhDovraCameraCount.h"

namespace {

// Separates the camera count of a placeholder host from its name.
constexpr char kCameraCountSeparator = '#';
// Separates the port from the name.
constexpr char kPortSeparator = ':';
constexpr long kMinPort = 1;
constexpr long kMaxPort = 65535;

// Whether text is a whole decimal number as strtol reads it in base 10 (at least one digit,
// nothing left over) within min..max; the number goes to value.
bool wholeNumberIn(const BtStr& text, long min, long max, long& value) {
    const char* start = text.cStr();
    char* end = nullptr;
    errno = 0;
    const long number = strtol(start, &end, 10);
    if (end == start || *end != '\0' || errno == ERANGE)
        return false;
    if (number < min || number > max)
        return false;
    value = number;
    return true;
}

} // namespace

bool BhIPHost::parseHostSpec(const Host& record, BtExceptionHandler& handler, HostSpec& spec) {
    const BtStr& text = record.name;
    // The text may come from a file: its messages quote it escaped.
    const BtStr quoted = text.printable();
    spec.name = text.isNull() ? BtStr("") : text;
    spec.disabled = false;
    spec.cameraCount = 0;
    spec.port = BtNullable<int>();
    bool ok = true;

    int at = 0;
    const bool hasCount = spec.name.findChar(kCameraCountSeparator, &at);
    long count = 0;
    if (hasCount) {
        if (!wholeNumberIn(spec.name.substr(0, at), 0, LONG_MAX, count)) {
            handler.reportError("Invalid format for disabled host %s.", quoted.cStr());
            ok = false;
        } else if (count > BhDovraProtocol::kMaxCamerasPerHost) {
            handler.reportError("Too many cameras for disabled host %s: at most %d are supported.", quoted.cStr(),
                                BhDovraProtocol::kMaxCamerasPerHost);
            ok = false;
        }
        spec.name = spec.name.substr(at + 1, spec.name.length() - at - 1);
    }

    if (spec.name.findChar(kPortSeparator, &at)) {
        long port = 0;
        if (wholeNumberIn(spec.name.substr(at + 1, spec.name.length() - at - 1), kMinPort, kMaxPort, port)) {
            spec.port = static_cast<int>(port);
        } else if (!hasCount) {
            // A placeholder never connects, so its port does not matter.
            handler.reportError("Invalid port number for host %s.", quoted.cStr());
            ok = false;
        }
        spec.name = spec.name.substr(0, at);
    }

    // A text that names no host is no host, not even a placeholder.
    if (ok && spec.name.length() == 0) {
        if (hasCount) {
            handler.reportError("Invalid format for disabled host %s.", quoted.cStr());
        } else {
            handler.reportError("No host name in host text %s.", quoted.cStr());
        }
        ok = false;
    }
    if (ok && hasCount) {
        spec.cameraCount = static_cast<int>(count);
        spec.disabled = true;
    }
    return ok;
}

bool BhIPHost::checkHostText(const BtStr& text, BtExceptionHandler& handler) {
    BhIPHost hosts;
    hosts.setHosts(text, 0);
    if (hosts.hosts.size == 0) {
        handler.addError("No hosts specified");
        return false;
    }
    bool ok = true;
    for (int i = 0; i < hosts.hosts.size; ++i) {
        HostSpec spec;
        ok = parseHostSpec(hosts.hosts[i], handler, spec) && ok;
    }
    return ok;
}
