// NumberSettings: finding a camera's number setting by its name.
#include "app/NumberSettings.h"

BtNullable<int> findSettingByName(const BtVec<BhDovraProtocol::NumberSetting>& settings, const std::string& name) {
    for (size_t i = 0; i < settings.size(); ++i) {
        if (settings[i].hasName(name)) {
            return static_cast<int>(i);
        }
    }
    return BtNullable<int>();
}
