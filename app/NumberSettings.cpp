// NumberSettings: finding a camera's number setting by its name, and the values a setting may be sent.
#include "app/NumberSettings.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "hostclient/BhDovraStreamMessages.h"

namespace {

// The number the host reads for value.
double asSent(float value) { return std::strtod(BhDovraProtocol::settingValueText(value).cStr(), nullptr); }

// The float nearest x, beyond the float range the float range's end.
float nearestFloat(double x) { return x < -FLT_MAX ? -FLT_MAX : (x > FLT_MAX ? FLT_MAX : static_cast<float>(x)); }

}  // namespace

BtNullable<int> findSettingByName(const BtVec<BhDovraProtocol::NumberSetting>& settings, const std::string& name) {
    for (size_t i = 0; i < settings.size(); ++i) {
        if (settings[i].hasName(name)) {
            return static_cast<int>(i);
        }
    }
    return BtNullable<int>();
}

BtNullable<float> sendableSettingValue(const BhDovraProtocol::NumberSetting& setting, float value) {
    if (std::isnan(value) || !(setting.minimum <= setting.maximum)) {
        return BtNullable<float>();
    }
    const float low = nearestFloat(setting.minimum);
    const float high = nearestFloat(setting.maximum);
    float sent = value < low ? low : (value > high ? high : value);
    // The nearest float to an end, or the digits it is sent with, may lie just beyond that end; the
    // next float inward then lies inside.
    constexpr int kMostSteps = 4;
    for (int step = 0; step < kMostSteps && asSent(sent) < setting.minimum; ++step) {
        sent = std::nextafter(sent, FLT_MAX);
    }
    for (int step = 0; step < kMostSteps && asSent(sent) > setting.maximum; ++step) {
        sent = std::nextafter(sent, -FLT_MAX);
    }
    if (asSent(sent) < setting.minimum || asSent(sent) > setting.maximum) {
        return BtNullable<float>();
    }
    return sent;
}
