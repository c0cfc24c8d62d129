// CameraSettingChangedHandlerInterface: the receiver of the threshold and setting changes that hosts report.
#pragma once

#include "toolkit/BtStr.h"

/// A new value of one camera's number setting, as a host reported it.
struct CameraSettingChange {
    /// The camera's index over all hosts, from 0.
    int camera = 0;
    /// The setting's name as the host sent it.
    BtStr name;
    double value = 0;
};

/// Told of every threshold or setting change that a host reports during a camera-system update.
class CameraSettingChangedHandlerInterface {
public:
    virtual void settingChanged(const CameraSettingChange& change) = 0;
    /// camera is the camera's index over all hosts, from 0.
    virtual void thresholdChanged(int camera, int value) = 0;

protected:
    ~CameraSettingChangedHandlerInterface() = default;
};
