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
    spec.name = text.isNull() ? BtStr("") : text;
    spec.disabled = false;
    spec.cameraCount = 0;
    spec.port = BtNullable<int>();
    bool ok = true;

    int at = 0;
    const bool hasCount = spec.name.findChar(kCameraCountSeparator, &at);
    if (hasCount) {
        long count = 0;
        if (!wholeNumberIn(spec.name.substr(0, at), 0, LONG_MAX, count)) {
            handler.reportError("Invalid format for disabled host %s.", text.cStr());
            ok = false;
        } else if (count > BhDovraProtocol::kMaxCamerasPerHost) {
            handler.reportError("Too many cameras for disabled host %s: at most %d are supported.", text.cStr(),
                                BhDovraProtocol::kMaxCamerasPerHost);
            ok = false;
        } else {
            spec.cameraCount = static_cast<int>(count);
            spec.disabled = true;
        }
        spec.name = spec.name.substr(at + 1, spec.name.length() - at - 1);
    }

    if (spec.name.findChar(kPortSeparator, &at)) {
        long port = 0;
        if (wholeNumberIn(spec.name.substr(at + 1, spec.name.length() - at - 1), kMinPort, kMaxPort, port)) {
            spec.port = static_cast<int>(port);
        } else if (!hasCount) {
            // A placeholder never connects, so its port does not matter.
            handler.reportError("Invalid port number for host %s.", text.cStr());
            ok = false;
        }
        spec.name = spec.name.substr(0, at);
    }
    return ok;
}
