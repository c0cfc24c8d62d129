// BhDovraCameraIndices: turns the camera names a client asks for into the host application's camera indices.
#include "hostclient/server/BhDovraCameraIndices.h"

#include <map>
#include <set>
#include <string>

namespace BhDovraProtocol {

namespace {

// Resolves requested camera names to the application's indices by filling a map from the
// application's cameras and then looking up the names in order.
std::string textOf(const BtStr& name) {
    return name.isNull() ? std::string() : std::string(name.cStr(), static_cast<size_t>(name.length()));
}

}  // namespace

CameraIndices cameraIndicesForNames(const BtDArray<BtStr>& names, AbstractConfig& application) {
    std::map<std::string, int> cameras;
    const int count = application.cameraCount();
    // emplace leaves an existing entry alone, so if cameras 0 and 2 share a name, it resolves to
    // 0.
    for (int i = 0; i < count; ++i)
        cameras.emplace(textOf(application.cameraName(i)), i);

    CameraIndices result;
    std::set<std::string> seen;
    // Filled apart from the result and assigned only after the last name, so an early return never
    // hands out a partly filled list.
    BtDArray<int> indices;
    indices.resize(names.size);
    for (int i = 0; i < names.size; ++i) {
        const std::string name = textOf(names[i]);
        if (!seen.insert(name).second) {
            result.error = ("Duplicate camera '" + name + "'").c_str();
            return result;
        }
        const auto found = cameras.find(name);
        if (found == cameras.end()) {
            result.error = ("Invalid camera '" + name + "'").c_str();
            return result;
        }
        indices[i] = found->second;
    }
    result.indices = indices;
    return result;
}

}  // namespace BhDovraProtocol
