// BhCameraSettings: one camera of a host's settings reply, with its named number settings.
#include "hostclient/BhCameraSettings.h"

namespace BhDovraProtocol {

std::string shownName(const std::string& name) {
    if (name.size() <= static_cast<size_t>(kMaxNameBytes))
        return name;
    // The first byte left out may continue a character begun before it: the character goes too.
    // A valid character has at most three continuation bytes.
    const auto continues = [&](size_t at) { return (static_cast<unsigned char>(name[at]) & 0xC0) == 0x80; };
    size_t end = static_cast<size_t>(kMaxNameBytes);
    for (int back = 0; back < 3 && end > 0 && continues(end); ++back)
        --end;
    return name.substr(0, continues(end) ? static_cast<size_t>(kMaxNameBytes) : end);
}

BtStr shownName(const BtStr& name) {
    if (name.isNull() || name.length() <= kMaxNameBytes)
        return name;
    return BtStr(shownName(std::string(name.cStr(), static_cast<size_t>(name.length()))).c_str());
}

BtStr printableName(const BtStr& name) {
    // Room for every byte of a shown name escaped.
    constexpr int kEscapedByteLength = 4;
    return shownName(name).printable(kEscapedByteLength * kMaxNameBytes);
}

BtStr printableName(const std::string& name) {
    return printableName(BtStr(name.c_str(), static_cast<int>(name.size())));
}

bool CameraSetting::hasName(const std::string& other) const { return name == other; }

}  // namespace BhDovraProtocol

BtDArray<BtStr> BhCameraNames(const BtDArray<BhCameraSettings>& cameras) {
    BtDArray<BtStr> names;
    names.resize(cameras.size);
    for (int i = 0; i < cameras.size; ++i)
        names[i] = cameras[i].name;
    return names;
}
