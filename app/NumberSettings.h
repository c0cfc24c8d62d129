// NumberSettings: finding a camera's number setting by its name, and the values a setting may be sent.
#pragma once

#include <string>

#include "hostclient/BhCameraSettings.h"
#include "toolkit/BtNullable.h"
#include "toolkit/BtVec.h"

/// The index of the first setting whose name has the same bytes as name (case matters); null when
/// none has.
BtNullable<int> findSettingByName(const BtVec<BhDovraProtocol::NumberSetting>& settings, const std::string& name);

/// The value to send a host for setting: value held inside the setting's [minimum, maximum] as the
/// host reads the number sent (BhDovraProtocol::settingValueText); null when value is not a number
/// or no float sent lies within the range.
BtNullable<float> sendableSettingValue(const BhDovraProtocol::NumberSetting& setting, float value);
