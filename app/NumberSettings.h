// NumberSettings: finding a camera's number setting by its name.
#pragma once

#include <string>

#include "hostclient/BhCameraSettings.h"
#include "toolkit/BtNullable.h"
#include "toolkit/BtVec.h"

/// The index of the first setting whose name has the same bytes as name (case matters); null when
/// none has.
BtNullable<int> findSettingByName(const BtVec<BhDovraProtocol::NumberSetting>& settings, const std::string& name);
