// BhCameraSettings: one camera of a host's settings reply, with its named number settings.
#pragma once

#include <cfloat>
#include <string>

#include "toolkit/BtDArray.h"
#include "toolkit/BtGlobImageRegion.h"
#include "toolkit/BtStr.h"
#include "toolkit/BtVec.h"

namespace BhDovraProtocol {

/// The most bytes of a camera or setting name that titles, labels and tables show. The name itself
/// is kept whole: it is how the host knows the camera or setting.
constexpr int kMaxNameBytes = 255;

/// The name as shown: its first kMaxNameBytes bytes, not cut inside a UTF-8 character (bytes that
/// are no UTF-8 are cut where the bound falls); a shorter name whole.
std::string shownName(const std::string& name);
BtStr shownName(const BtStr& name);
/// The name as a window or a message shows it: shownName, with its controls and the bytes that
/// are not UTF-8 escaped as BtStr::printable escapes them and nothing more cut. The null string
/// gives the null string.
BtStr printableName(const BtStr& name);
BtStr printableName(const std::string& name);

/// A named setting of a camera.
class CameraSetting {
public:
    virtual ~CameraSetting() = default;
    /// True when the names are equal byte for byte.
    virtual bool hasName(const std::string& other) const;

    std::string name;
};

/// A setting with a number value; copied by value. The defaults are those of a setting the host
/// describes without any member: empty name, value 0, precision 0 and no bounds.
class NumberSetting : public CameraSetting {
public:
    double value = 0;
    /// Decimals to show.
    int precision = 0;
    /// The most negative finite double when there is no lower bound.
    double minimum = -DBL_MAX;
    /// The largest finite double when there is no upper bound.
    double maximum = DBL_MAX;
};

}  // namespace BhDovraProtocol

/// One camera as its host describes it. The defaults are those of a camera described without any
/// member: null name, no settings, both regions all 0 (unset), not disabled.
struct BhCameraSettings {
    BtStr name;
    BtVec<BhDovraProtocol::NumberSetting> numberSettings;
    BtGlobImageRegion imageRegion;
    /// The region used while acquiring.
    BtGlobImageRegion acquireImageRegion;
    bool disabled = false;
};

/// The cameras' names, in their order.
BtDArray<BtStr> BhCameraNames(const BtDArray<BhCameraSettings>& cameras);
