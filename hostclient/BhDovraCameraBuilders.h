// BhDovraCameraBuilders: the interfaces through which the camera-settings reader fills records, and their implementations.
#pragma once

#include <string>

#include "hostclient/BhCameraSettings.h"
#include "toolkit/BtDArray.h"
#include "toolkit/BtGlobImageRegion.h"
#include "toolkit/BtVec.h"

namespace BhDovraProtocol {

/// Receives the members of the camera being read.
class CameraBuilder {
public:
    virtual void setName(const std::string& name) = 0;
    virtual void setImageRegion(const BtGlobImageRegion& region) = 0;
    virtual void setAcquireImageRegion(const BtGlobImageRegion& region) = 0;
    virtual void setDisabled(bool disabled) = 0;
    /// Appends a copy of setting.
    virtual void addNumberSetting(const NumberSetting& setting) = 0;

protected:
    ~CameraBuilder() = default;
};

/// What of one camera the reader left out, or what is shown cut, to keep it within the bounds of a
/// camera-settings array.
struct CameraTrim {
    /// The camera's name as shown; empty when it has none.
    std::string name;
    /// The camera's name is longer than is shown.
    bool nameShownCut = false;
    /// Settings whose names are longer than is shown.
    int settingNamesShownCut = 0;
    /// Settings beyond the most a camera may have, left out.
    int settingsDropped = 0;

    /// Something was cut.
    bool any() const { return nameShownCut || settingNamesShownCut > 0 || settingsDropped > 0; }
};

/// Receives the cameras of a camera-settings array, one at a time.
class CameraArrayBuilder {
public:
    virtual ~CameraArrayBuilder() = default;
    /// Starts a new camera, which cameraBuilder() fills until endCamera().
    virtual void addCamera() = 0;
    virtual void endCamera() = 0;
    virtual CameraBuilder& cameraBuilder() = 0;
    /// The camera being read was trimmed; told before its endCamera(). Nothing by default.
    virtual void trimmed(const CameraTrim& trim) { static_cast<void>(trim); }
};

/// Fills the camera record it points to (not owned); while it points to none, every call does
/// nothing.
template <class Camera>
class BasicCameraWrapper final : public CameraBuilder {
public:
    /// The record filled from now on; null for none.
    void setCamera(Camera* target) { camera = target; }

    /// The name becomes a BtStr copy of the text.
    void setName(const std::string& name) override {
        if (camera)
            camera->name = BtStr(name.c_str());
    }
    void setImageRegion(const BtGlobImageRegion& region) override {
        if (camera)
            camera->imageRegion = region;
    }
    void setAcquireImageRegion(const BtGlobImageRegion& region) override {
        if (camera)
            camera->acquireImageRegion = region;
    }
    void setDisabled(bool disabled) override {
        if (camera)
            camera->disabled = disabled;
    }
    void addNumberSetting(const NumberSetting& setting) override {
        if (camera)
            camera->numberSettings.push_back(setting);
    }

private:
    Camera* camera = nullptr;
};

/// Appends a default camera to cameras and gives it.
inline BhCameraSettings& appendDefaultCamera(BtVec<BhCameraSettings>& cameras) {
    cameras.emplace_back();
    return cameras.back();
}

/// Grows cameras by one default camera and gives it.
inline BhCameraSettings& appendDefaultCamera(BtDArray<BhCameraSettings>& cameras) {
    cameras.resize(cameras.size + 1);
    return cameras[cameras.size - 1];
}

/// Appends each camera read to a container of BhCameraSettings (BtVec or BtDArray; not owned,
/// and left alone by the destructor). A camera whose reading fails stays in the container, partly
/// filled.
template <class Container>
class BasicCameraArrayBuilder final : public CameraArrayBuilder {
public:
    explicit BasicCameraArrayBuilder(Container& cameras) : cameras(&cameras) {}

    /// Appends a default camera and points the wrapper at it.
    void addCamera() override { wrapper.setCamera(&appendDefaultCamera(*cameras)); }
    /// The wrapper points at no camera.
    void endCamera() override { wrapper.setCamera(nullptr); }
    CameraBuilder& cameraBuilder() override { return wrapper; }

private:
    Container* cameras;
    BasicCameraWrapper<BhCameraSettings> wrapper;
};

}  // namespace BhDovraProtocol
