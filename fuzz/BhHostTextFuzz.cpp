// Fuzz target: host list texts go through setHosts and parseHostSpec; parsed counts and ports stay in range.
#include "hostclient/BhIPHost.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Host texts come from a command line or a file line; longer inputs add nothing.
constexpr size_t kMaxTextBytes = 4096;

void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "host text check failed: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxTextBytes)
        return 0;
    std::string text(reinterpret_cast<const char*>(data), size);
    // A BtStr ends at the first NUL, as every text read from a line does.
    text = text.c_str();
    BhIPHost set;
    set.setHosts(text.c_str(), 4000);
    require(set.selectDescriptors.size == set.hosts.size, "scratch arrays follow the host list");
    int total = 0;
    for (int i = 0; i < set.hosts.size; ++i) {
        const BhIPHost::Host& record = set.hosts[i];
        require(record.name.length() > 0, "no empty host texts");
        require(!record.name.findChar(','), "no separator inside a host text");
        BtExceptionHandler handler;
        BhIPHost::HostSpec spec;
        const bool ok = BhIPHost::parseHostSpec(record, handler, spec);
        require(ok == !handler.hasMessages(), "failure exactly when a message was pushed");
        require(!spec.name.findChar(':'), "the name stops before the port");
        require(spec.port.isNull || (spec.port.value >= 1 && spec.port.value <= 65535), "port in range");
        require(!spec.disabled || (spec.cameraCount >= 0 && spec.cameraCount <= 65535), "count in range");
        if (spec.disabled) {
            set.hosts[i].numCameras = spec.cameraCount;
            total += spec.cameraCount;
        }
    }
    require(set.totalCameraCount() == total, "total of the counts");
    int local = 0;
    for (int camera = -1; camera <= total + 1; camera += total / 8 + 1) {
        const int host = set.hostIndexForCamera(camera, &local);
        const bool inside = camera >= 1 && camera <= total;
        require((host != BhIPHost::kNoHost) == inside, "cameras inside the range have a host");
        if (inside)
            require(local >= 1 && local <= set.hosts[host].cameraCount(), "local number within the host");
    }
    return 0;
}
